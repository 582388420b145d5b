#pragma once
// A control for view tests: it fills its rectangle with the RGB565 colour of
// record bytes 11-12 and counts its draws. A small table gives it four types:
//   0x10 names a value box (bytes 13-14),
//   0x12 runs a timer of bytes 13-14 ms while shown,
//   0x20 shows a focused look when byte 15 is set and has a frame of byte 16 pixels,
//   0x22 is a value box.
// Other types have no row and build nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "controls/body_glo.h"
#include "simulator/body_factory.h"

namespace tavi::test {

class FakeBody : public CTavi_BodyGlo {
public:
    void Init() override { ++inits; }
    void Draw() override;

    uint16_t color = 0;
    uint16_t tail16 = 0;
    uint8_t flag = 0;
    uint8_t frame = 0;
    uint16_t linkedBar = kNoBody;
    int inits = 0;
    int draws = 0;
    int valueTextDraws = 0;
};

std::span<const BodyTypeRow> FakeBodyTable();

// The record payload bytes of a fake control, ready for EncodeFrame(0xE0, ...).
std::vector<uint8_t> FakeBodyPayload(uint8_t type, uint16_t id, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                                     uint16_t color, uint16_t tail16 = 0, uint8_t flag = 0, uint8_t frame = 0);
std::vector<uint8_t> FakeBodyFrame(uint8_t type, uint16_t id, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                                   uint16_t color, uint16_t tail16 = 0, uint8_t flag = 0, uint8_t frame = 0);

} // namespace tavi::test
