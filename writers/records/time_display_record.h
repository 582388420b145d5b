#pragma once
// The record of a time display (type 0x13). The date display's record has the
// same fields (date_display_record.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct TimeDisplayRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t clockMode = 0;
    uint8_t format = 0;
    uint8_t frameKind = 16;
    uint8_t align = 0x11; // centred both ways
    uint16_t frameColor = 0;
    uint16_t backColor = 0;
    uint16_t secondFont = 0xFFFF;
    uint16_t font = 0x8001; // the built-in 8 x 16 font
    uint16_t textColor = 0xFFFF;
    // LEN 29: a nonzero flag makes the size the vector font's pixel size.
    std::optional<uint8_t> vectorFlag;
    std::optional<uint16_t> vectorSize;
};

std::vector<uint8_t> TimeDisplayRecordFrame(const TimeDisplayRecord& record);
// The same fields under another type code (the date display's).
std::vector<uint8_t> ClockDisplayRecordFrame(uint8_t type, const TimeDisplayRecord& record);

} // namespace tavi::test
