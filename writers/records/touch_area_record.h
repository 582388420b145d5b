#pragma once
// The record of a touch area (type 0x20). LEN follows from the fields set:
// the report byte after the caption, then the vector-font size and the
// corner radius, which a record carries together (either one writes both).

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct TouchAreaRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t reportFlags = 0x03;
    uint8_t pressedLook = 0x09;
    uint8_t faceStyle = 0;
    uint16_t frameColor = 0xFFFF;
    uint16_t fillColor = 0x001F;
    uint16_t secondFont = 0xFFFF;
    uint16_t firstFont = 0x8001;
    uint16_t textColor = 0xFFFF;
    std::vector<uint8_t> caption;
    std::optional<uint8_t> captionLength; // the length byte, when it should not be caption.size()
    std::optional<uint8_t> reportToMcu;
    std::optional<uint16_t> vectorSize;
    std::optional<uint8_t> cornerRadius;
};

std::vector<uint8_t> TouchAreaRecordPayload(const TouchAreaRecord& record);
std::vector<uint8_t> TouchAreaRecordFrame(const TouchAreaRecord& record);

} // namespace tavi::test
