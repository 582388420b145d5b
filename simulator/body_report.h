#pragma once
// The event report of the simulated module to the MCU: command 0xEB with the
// control's id (big-endian), its type (0xFF a page switch) and four data bytes.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavi {

inline constexpr uint8_t kReportCommand = 0xEB;
inline constexpr uint8_t kReportPageSwitch = 0xFF;
inline constexpr size_t kReportDataSize = 7;

struct BodyReport {
    uint16_t bodyId = 0;
    uint8_t type = 0;
    std::array<uint8_t, 4> d{};

    std::array<uint8_t, kReportDataSize> Payload() const;
};

// Where a flush takes the reports in a simulator mode: the log unless on-line
// over the UART (2), the line only in soft simulation (0) with the port open.
struct ReportRoute {
    bool log = false;
    bool send = false;
};
ReportRoute RouteReports(uint8_t simulatorMode, bool portOpen);

} // namespace tavi
