#pragma once
// The record of a waveform (type 0x11): LEN 29 up to the four channel
// colours, then the step (LEN 30), then the columns' see-through flag,
// column width and column pitch (LEN 34), each making the record longer.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct WaveFormRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t style = 0;
    uint8_t hold = 0;
    uint8_t gridX = 0;
    uint8_t gridY = 0;
    uint8_t channels = 1;
    uint16_t backColor = 0;
    uint16_t gridColor = 0;
    std::array<uint16_t, 4> colors{};
    std::optional<uint8_t> step;
    std::optional<uint8_t> seeThrough;
    std::optional<uint8_t> columnWidth;
    std::optional<uint16_t> columnPitch;
};

std::vector<uint8_t> WaveFormRecordPayload(const WaveFormRecord& record);
std::vector<uint8_t> WaveFormRecordFrame(const WaveFormRecord& record);

} // namespace tavi::test
