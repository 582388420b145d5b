#pragma once
// The record of a picture button (type 0x21): LEN 19 up to the toggle state,
// then the link (toggle kinds), ReportToMcu, the disabled picture, the
// transparent flag and merge mode, each making the record longer.

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct PictureButtonRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t kind = 0x03;
    uint8_t look = 0;
    uint16_t upPicture = 0;
    uint16_t downPicture = 1;
    uint8_t toggleState = 0;
    std::optional<uint16_t> link;
    std::optional<uint8_t> reportToMcu;
    std::optional<uint16_t> disabledPicture;
    std::optional<uint8_t> transparent;
    std::optional<uint8_t> mergeMode;
};

std::vector<uint8_t> PictureButtonRecordPayload(const PictureButtonRecord& record);
std::vector<uint8_t> PictureButtonRecordFrame(const PictureButtonRecord& record);

} // namespace tavi::test
