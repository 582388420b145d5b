#pragma once

#include <cstdint>
#include <span>

#include "simulator/report_queue.h"

namespace tavi {

// What the report pipeline's flush asks of the serial connection.
class ReportLine {
public:
    virtual ~ReportLine() = default;
    // Whether a report is logged and whether it is sent, by mode and port.
    virtual ReportRoute RouteNow() const = 0;
    virtual void SendReport(std::span<const uint8_t> payload) = 0;
};

} // namespace tavi
