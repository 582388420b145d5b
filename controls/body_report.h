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

// The report of a control's event: its id and type, then the data bytes.
BodyReport ReportOf(uint16_t bodyId, uint8_t type, uint8_t d0, uint8_t d1 = 0, uint8_t d2 = 0, uint8_t d3 = 0);

} // namespace tavi
