#pragma once
// What the serial connection, and the module commands it runs, ask of the
// other rooms of the simulated module, one narrow interface per room: the
// page engine's pages and controls, the pop-up inputs' cover, the report
// pipeline's reports, the input dispatcher's keys and focus, and the view's
// module steps. The on-line connection declares its own side of the edge
// (SerialOnline, online/online_connection.h).

#include <cstdint>

#include "controls/body_event.h"
#include "controls/body_glo.h"

namespace tavi {

class SerialPages {
public:
    virtual ~SerialPages() = default;
    virtual uint16_t CurrentPage() const = 0;
    // The first control with that id among all pages; none.
    virtual CTavi_BodyGlo* FindBody(uint16_t id) = 0;
    virtual void GuiSwitch(uint16_t page) = 0;
    // 1 show and enable, 2 hide, anything else disable.
    virtual void SetBodyState(uint16_t id, uint8_t state) = 0;
};

// How a control's corners, kept in 32 bits, become the pop-up test's 16-bit
// coordinates: clamped to the 16-bit range, or cut to their low 16 bits as
// the control-value commands compare them.
enum class CornerRule : uint8_t { Clamp, Wrap };

class SerialPopups {
public:
    virtual ~SerialPopups() = default;
    // Whether the open pop-up covers the control, its corners taken by the rule.
    virtual bool IsCovered(const CTavi_BodyGlo& body, CornerRule rule) const = 0;
};

class SerialReports {
public:
    virtual ~SerialReports() = default;
    // send 1 sends the report to the MCU, any other value keeps it for the page actions.
    virtual void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3,
                             uint8_t send) = 0;
    // The page actions, the flush, then the update pass but exceptId (kNoBody: all).
    virtual void FollowUp(uint16_t exceptId) = 0;
    virtual void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) = 0;
};

class SerialInput {
public:
    virtual ~SerialInput() = default;
    // fromTouch 0: the MCU's or the panel's, which change nothing on a touch module.
    virtual uint8_t SelectBody(uint16_t id, uint8_t fromTouch) = 0;
    virtual uint8_t OnKeyMsg(uint8_t key, uint8_t event, uint8_t fromTouch) = 0;
};

// What the module's commands ask of the view beyond the rooms: the reset
// (the initial update) and the number-key mode of the key input.
class ModuleSteps {
public:
    virtual ~ModuleSteps() = default;
    virtual void ResetModule() = 0;
    virtual void SetNumberKeyMode(bool on) = 0;
};

} // namespace tavi
