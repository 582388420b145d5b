#pragma once
// Slider records (type 0x16): the fixed tail runs to the link (LEN 53); the
// report flag follows when set (LEN 54). A colour slider (kind 0) takes its
// thumb size from bytes 13-16, the picture kinds from bytes 34-37.

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct SliderRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t orientation = 0; // 0 horizontal, else vertical
    uint8_t kind = 0;        // 0 colours, 1 pictures with a thumb, 2 picture level
    uint16_t colorThumbWidth = 10, colorThumbHeight = 10;
    uint16_t frameColor = 0, trackColor = 0, fillColor = 0, thumbColor = 0;
    uint8_t frameWidth = 0, trackBackOn = 0, bevel = 0;
    uint16_t trackPicture = 0, fillPicture = 0, thumbPicture = 0;
    uint16_t pictureThumbWidth = 0, pictureThumbHeight = 0;
    uint16_t startMargin = 0, endMargin = 0;
    uint16_t trackWidth = 0, trackHeight = 0;
    uint16_t max = 100;
    uint16_t link = 0xFFFF;
    std::optional<uint8_t> report;
};

std::vector<uint8_t> SliderRecordFrame(const SliderRecord& record);

} // namespace tavi::test
