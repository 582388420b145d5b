#pragma once
// What the page engine and the pop-up inputs ask of the report pipeline.

#include <cstdint>

#include "controls/body_event.h"
#include "controls/body_glo.h"

namespace tavi {

// What the page engine asks of the report pipeline: a page switch's report
// and flush, a keyboard commit's report, a keypad commit's after-event step.
class PageReports {
public:
    virtual ~PageReports() = default;
    // send 1 sends the report to the MCU, any other value keeps it for the page actions.
    virtual void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3,
                             uint8_t send) = 0;
    virtual void FlushReports() = 0;
    virtual void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) = 0;
};

} // namespace tavi
