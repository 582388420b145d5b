#pragma once
// The record of a picture animation (type 0x12): LEN 21 up to the loops,
// then the link, ReportToMcu, the transparent flag, merge mode, the file
// frames flag and the file name stem (its length byte, then its bytes), each
// making the record longer.

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct AnimationRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t mode = 0;
    uint8_t state = 0;
    uint16_t first = 0;
    uint16_t last = 0;
    uint16_t interval = 100;
    uint8_t loops = 0;
    std::optional<uint16_t> link;
    std::optional<uint8_t> reportToMcu;
    std::optional<uint8_t> transparent;
    std::optional<uint8_t> mergeMode;
    std::optional<uint8_t> fileFrames;
    // The stem's bytes; its length byte claims stemLength when that is set.
    std::optional<std::vector<uint8_t>> stem;
    std::optional<uint8_t> stemLength;
};

std::vector<uint8_t> AnimationRecordPayload(const AnimationRecord& record);
std::vector<uint8_t> AnimationRecordFrame(const AnimationRecord& record);

} // namespace tavi::test
