#pragma once
// The record of a dial (type 0x15): the fixed tail through the link; the
// report flag (LEN 39) and the transparent flag (LEN 40) only when set.

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct DialRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t needleKind = 0;
    uint16_t background = 0xFFFF;
    uint16_t centreX = 0, centreY = 0;
    uint16_t startAngle = 0;
    uint16_t endAngle = 1800;
    uint16_t maximum = 100;
    uint8_t needleWidth = 3;
    uint16_t needleLength = 60;
    uint16_t needleColor = 0x001F;
    uint16_t needlePicture = 0xFFFF;
    uint16_t pivotX = 0, pivotY = 0;
    uint16_t link = 0xFFFF;
    std::optional<uint8_t> reportToMcu;
    std::optional<uint8_t> transparent;
};

std::vector<uint8_t> DialRecordFrame(const DialRecord& r);

} // namespace tavi::test
