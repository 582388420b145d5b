#pragma once
// The record of a number box (type 0x22): the fixed tail, then by LEN the
// report flag alone (LEN 34), or the link (35), the report flag (36) and the
// font kind with the vector-font size (39).

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct NumberBoxRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t format = 0;
    uint8_t touchLook = 0;
    uint8_t frameKind = 0;
    uint16_t frameColor = 0;
    uint16_t backColor = 0;
    uint16_t textFont = 0x8001; // the built-in 8 x 16 font
    uint16_t textColor = 0xFFFF;
    int32_t minValue = 0;
    uint32_t maxValue = 0;
    uint8_t decimals = 0;
    uint8_t align = 0;
    // LEN 34: the report flag in byte 32, and nothing after it.
    std::optional<uint8_t> reportOnly;
    std::optional<uint16_t> link;
    std::optional<uint8_t> report;
    std::optional<uint8_t> fontKind; // 2: a vector font of vectorSize pixels
    std::optional<uint16_t> vectorSize;
};

std::vector<uint8_t> NumberBoxRecordFrame(const NumberBoxRecord& record);

} // namespace tavi::test
