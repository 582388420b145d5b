#pragma once
// The input room: the dispatcher and its side of the simulated module, which
// answers what the dispatcher asks from the other rooms (the module's facts,
// the page engine's controls and pop-ups, the report pipeline's after-event
// steps, the serial connection's mode) and the view's number-key mode. The
// view keeps one ViewInputRoom and forwards its touch, key and focus calls.

#include "simulator/input_dispatcher.h"
#include "simulator/input_room_host.h"

namespace tavi {

class PageEngine;
class ReportPipeline;
class SerialConnection;
class ViewContext;

// The rooms the input reaches, and the number-key mode the view keeps.
struct InputRooms {
    ViewContext& ctx;
    PageEngine& pages;
    ReportPipeline& reports;
    const SerialConnection& serial;
    const bool& numberKeyMode;
};

class ViewInputPort final : public InputRoomHost {
public:
    explicit ViewInputPort(InputRooms rooms) : rooms_(rooms) {}

    uint8_t SimulatorMode() const override;
    bool TouchEnabled() const override;
    bool NumberKeyMode() const override;
    uint16_t Width() const override;
    uint16_t Height() const override;
    bool PageShown() const override;
    InputBodyRange ShownBodyRange() const override;
    CTavi_BodyGlo& BodyAt(size_t index) override;
    CTavi_BodyGlo* FindBody(uint16_t id) override;
    uint8_t KeyboardTouch(const TouchEvent& touch) override;
    uint8_t OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y) override;
    std::vector<TouchKeyStep> TakeTouchKeySteps() override;
    CTavi_BodyGlo* PopupOwnerBody() override;
    bool IsCovered(const CTavi_BodyGlo& body) const override;
    void ClosePopupInput() override;
    void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) override;
    void RedrawChangedMerge(CTavi_BodyGlo& body) override;
    void RunPageActions() override;
    void FlushReports() override;
    void UpdatePageBodies(uint16_t exceptId) override;
    void PresentFrame() override;

private:
    InputRooms rooms_;
};

struct ViewInputRoom {
    explicit ViewInputRoom(InputRooms rooms) : port(rooms), dispatcher(port) {}
    ViewInputPort port;
    InputDispatcher dispatcher;
};

} // namespace tavi
