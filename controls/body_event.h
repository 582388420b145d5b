#pragma once
// BodyEvent: what a control asks of the view after one of its events (a
// touch, a key, a timer step, a value write or operation). The view handles
// every event with the same after-event step, in this order: the report is
// queued, the pop-up opened or forgotten, the frame presented, the
// control-data page refreshed, the control's timer started or stopped, the
// value handed on to the linked controls, the soft keyboard opened for it
// (openKeyboard), and with followUp the page actions, the report flush and the
// update pass run. A control that asks for its pop-up (number keypad, its own
// list) says so with openPopup: the view closes any open pop-up and opens this
// one for it. A control that closed its own pop-up itself (a list's choice) says so with
// popupClosed. A default BodyEvent asks for nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "controls/body_report.h"
#include "controls/body_value.h"

namespace tavi {

// A string box asks for the soft keyboard: the view closes the open pop-ups,
// loads the box's own keyboard when it names one, hands the keyboard the text
// and opens it at (x, y) for the box, which owns the pop-up until it closes.
struct KeyboardRequest {
    std::vector<uint8_t> text;      // GBK bytes without the NUL
    uint8_t inputType = 0;          // the keyboard's pages and checks
    uint8_t maxLength = 0;          // at most 128
    uint16_t x = 0, y = 0;
    uint16_t keyboardElement = 0xFFFF; // the box's own keyboard element; 0xFFFF none
};

enum class BodyTimer : uint8_t { Keep, Start, Stop };

struct BodyEvent {
    // False: the control takes no such event (a write it refuses); nothing follows.
    bool taken = true;
    bool drew = false;                 // present the frame
    bool refresh = false;              // the control-data page shows the new value
    std::optional<BodyReport> report;  // queued for the MCU when the control's ReportToMcu is 1
    bool reportLocal = false;          // the report is for the page actions only, never sent
    BodyTimer timer = BodyTimer::Keep; // the control's own timer (id = BodyID)
    uint32_t timerPeriodMs = 0;        // with BodyTimer::Start
    std::optional<BodyValue> passOn;   // the value the linked controls take
    bool followUp = false;             // page actions, report flush and update pass
    bool openPopup = false;            // open the control's pop-up input for it
    std::optional<KeyboardRequest> openKeyboard; // open the soft keyboard for the control
    bool popupClosed = false;          // the control closed its own pop-up: the view forgets it
    // With taken false, for a value write: the write ends at the control, and
    // not even the steps that follow every other write run (a push button's).
    // A write refused without it leaves the control as it was, and the view
    // still refreshes the data page and runs the follow-up steps.
    bool ignored = false;

    static BodyEvent Refused()
    {
        BodyEvent e;
        e.taken = false;
        return e;
    }
    static BodyEvent Ignored()
    {
        BodyEvent e = Refused();
        e.ignored = true;
        return e;
    }
};

} // namespace tavi
