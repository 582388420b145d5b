#pragma once
// What the input dispatcher (touch, keys and focus) asks of the other rooms
// of the simulated module, one narrow interface per room: the modes the view
// and the serial connection keep, the page engine's controls, the pop-up
// inputs and the report pipeline's after-event steps. The module's facts
// (touch, screen size) and the present come from the shared ViewContext.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/body_event.h"
#include "controls/body_glo.h"
#include "simulator/touch_key_steps.h"

namespace tavi {

class ViewContext;

// A run of the control list: [first, end).
struct BodyRun {
    size_t first = 0;
    size_t end = 0;
};

// The simulator mode (soft simulation or an on-line one) and the number-key mode.
class InputModes {
public:
    virtual ~InputModes() = default;
    virtual uint8_t SimulatorMode() const = 0;
    virtual bool NumberKeyMode() const = 0;
};

class InputPages {
public:
    virtual ~InputPages() = default;
    // A page is shown on a frame buffer.
    virtual bool PageShown() const = 0;
    // The shown page's run of the control list; empty while no page shows.
    virtual BodyRun ShownRun() const = 0;
    virtual CTavi_BodyGlo& BodyAt(size_t index) = 0;
    virtual CTavi_BodyGlo* FindBody(uint16_t id) = 0;
    // A merge-mode control whose background changed is drawn again with what lies on it.
    virtual void RedrawChangedMerge(CTavi_BodyGlo& body) = 0;
    // kNoBody: every control of the shown page.
    virtual void UpdatePageBodies(uint16_t exceptId) = 0;
};

class InputPopups {
public:
    virtual ~InputPopups() = default;
    // The soft keyboard's answer to a touch: 0 when it is not on it.
    virtual uint8_t KeyboardTouch(const TouchEvent& touch) = 0;
    // The number keypad's answer: 0 when it is not on it.
    virtual uint8_t OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y) = 0;
    // What a placed keypad asks of the key routing, in order.
    virtual std::vector<TouchKeyStep> TakeTouchKeySteps() = 0;
    // The control that owns the open pop-up; none when no pop-up is open.
    virtual CTavi_BodyGlo* PopupOwnerBody() = 0;
    virtual bool IsCovered(const CTavi_BodyGlo& body) const = 0;
    virtual void ClosePopupInput() = 0;
};

class InputReports {
public:
    virtual ~InputReports() = default;
    virtual void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) = 0;
    virtual void RunPageActions() = 0;
    virtual void FlushReports() = 0;
    // The page actions, the flush, then the update pass but exceptId.
    virtual void FollowUp(uint16_t exceptId) = 0;
};

struct InputRooms {
    ViewContext& ctx;
    InputModes& modes;
    InputPages& pages;
    InputPopups& popups;
    InputReports& reports;
};

} // namespace tavi
