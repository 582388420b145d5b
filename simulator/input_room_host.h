#pragma once
// What the input dispatcher (touch, keys and focus) needs of the rest of the
// simulated module: the module's facts, the shown page's controls, the pop-up
// inputs and the after-event steps. The view implements it
// (simulator/view_input_port.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/body_event.h"
#include "controls/body_glo.h"
#include "simulator/touch_key_steps.h"

namespace tavi {

// A run of the control list: [first, end).
struct InputBodyRange {
    size_t first = 0;
    size_t end = 0;
};

class InputRoomHost {
public:
    virtual ~InputRoomHost() = default;

    // ---- The module
    virtual uint8_t SimulatorMode() const = 0;
    virtual bool TouchEnabled() const = 0;
    virtual bool NumberKeyMode() const = 0;
    virtual uint16_t Width() const = 0;
    virtual uint16_t Height() const = 0;
    virtual bool PageShown() const = 0;

    // ---- Controls: the shown page's run of the list, and a control by id
    virtual InputBodyRange ShownBodyRange() const = 0;
    virtual CTavi_BodyGlo& BodyAt(size_t index) = 0;
    virtual CTavi_BodyGlo* FindBody(uint16_t id) = 0;

    // ---- Pop-up inputs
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

    // ---- After an event
    virtual void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) = 0;
    // A merge-mode control whose background changed is drawn again with what lies on it.
    virtual void RedrawChangedMerge(CTavi_BodyGlo& body) = 0;
    virtual void RunPageActions() = 0;
    virtual void FlushReports() = 0;
    // kNoBody: every control of the shown page.
    virtual void UpdatePageBodies(uint16_t exceptId) = 0;
    virtual void PresentFrame() = 0;
};

} // namespace tavi
