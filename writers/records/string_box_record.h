#pragma once
// The string box's record (type 0x23): the fixed tail (LEN 27), then the
// report flag (LEN 28), the link (LEN 30), the keyboard element (LEN 32) and
// the vector-size flag with the size (LEN 35).

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct StringBoxRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t inputType = 2;
    uint8_t touchLook = 1;
    uint8_t frameKind = 0;
    uint16_t frameColor = 0x0000;
    uint16_t backColor = 0xFFFF;
    uint16_t secondFont = 0xFFFF;
    uint16_t textFont = 0x8002;
    uint16_t textColor = 0x0000;
    uint8_t maxLength = 128;
    uint8_t align = 0x10;
    std::optional<uint8_t> reportToMcu;
    std::optional<uint16_t> link;
    std::optional<uint16_t> keyboardElement;
    std::optional<uint8_t> sizeFlag;
    std::optional<uint16_t> textSize;
};

std::vector<uint8_t> StringBoxRecordFrame(const StringBoxRecord& r);

} // namespace tavi::test
