#pragma once
// Progress bar records (type 0x10). The fixed tail runs to the maximum (LEN
// 23); then the link (LEN 25), the value box (LEN 27), `gap` spare bytes and
// the last byte, the report flag (and from LEN 29 the transparency flag), each
// written only when set, so every LEN from 23 up can be made:
//   LEN 24 = report; 25 = link; 26 = link, report; 27 = link, valueBox;
//   28 = link, valueBox, report; 29 = link, valueBox, gap 1, report.

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct ProgressBarRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t direction = 0; // 0 horizontal, else vertical
    uint8_t style = 1;     // 0-8 framed, 9-10 pictures, 11-15 background colour, 16+ page
    uint8_t margins = 0;   // high nibble along the bar, low nibble across
    uint16_t frameColor = 0;
    uint16_t background = 0; // colour, or picture item for styles 9 and 10
    uint16_t fill = 0;       // colour, or picture item for styles 9 and 10
    uint16_t max = 100;
    std::optional<uint16_t> link;
    std::optional<uint16_t> valueBox;
    uint8_t gap = 0;
    std::optional<uint8_t> report; // the byte at LEN - 2
};

std::vector<uint8_t> ProgressBarRecordFrame(const ProgressBarRecord& record);

} // namespace tavi::test
