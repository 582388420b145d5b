#pragma once
// The record of a drop-down list (type 0x25): the fixed tail, the item count
// and the items (each ended by a NUL), then by LEN the link (LEN U + 34), the
// report flag (U + 35), the vector-font flag and size (U + 38) and the
// initial index with the pitch-from-height flag (U + 40), U being the bytes
// of all items.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct DropDownListRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t touchLook = 1;
    uint8_t frameKind = 0;
    uint16_t frameColor = 0;
    uint16_t backColor = 0;
    uint16_t secondFont = 0xFFFF;
    uint16_t font = 0x8001; // the built-in 8 x 16 font
    uint16_t textColor = 0xFFFF;
    uint16_t listFrameColor = 0;
    uint16_t listBackColor = 0xFFFF;
    uint16_t itemBackColor = 0xC618;
    uint8_t align = 0x11;
    std::vector<std::string> items;        // GBK bytes
    std::optional<uint8_t> itemCount;      // the count byte, when it is not the number of items
    bool lastItemEnded = true;             // false: the last item has no NUL (and the record ends there)
    std::optional<uint16_t> link;
    std::optional<uint8_t> report;
    std::optional<uint8_t> vectorFlag;
    std::optional<uint16_t> vectorSize;
    std::optional<uint8_t> initialIndex;
    std::optional<uint8_t> pitchFromHeight;
};

std::vector<uint8_t> DropDownListRecordFrame(const DropDownListRecord& record);

} // namespace tavi::test
