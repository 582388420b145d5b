#pragma once
// The view's side of the input dispatcher: what the dispatcher asks of the
// simulated module, answered by CTavi_SimulateView. The view keeps one
// ViewInputRoom and forwards its touch, key and focus calls to it.

#include "simulator/input_dispatcher.h"
#include "simulator/input_room_host.h"

namespace tavi {

class CTavi_SimulateView;

class ViewInputPort final : public InputRoomHost {
public:
    explicit ViewInputPort(CTavi_SimulateView& view) : view_(view) {}

    uint8_t SimulatorMode() const override;
    uint8_t TouchEnabled() const override;
    uint8_t NumberKeyMode() const override;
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
    CTavi_SimulateView& view_;
};

struct ViewInputRoom {
    explicit ViewInputRoom(CTavi_SimulateView& view) : port(view), dispatcher(port) {}
    ViewInputPort port;
    InputDispatcher dispatcher;
};

} // namespace tavi
