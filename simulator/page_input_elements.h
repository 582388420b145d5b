#pragma once
// What a page's keypad (0x50) and keyboard (0x70) elements give the pop-up
// inputs: the definition item, the fonts and the keypad's placement. The page
// engine keeps them for the shown page; the pop-ups load from them.

#include <array>
#include <cstdint>

namespace tavi {

struct KeypadElement {
    uint16_t item = 0;
    uint8_t mode = 0;
    uint16_t font = 0xFFFF;
    uint16_t color = 0;
    uint16_t vectorSize = 0;  // 0 unless a vector font is usable
    bool hasPlacement = false; // LEN 15 or more
    uint8_t placed = 0;
    uint16_t x = 0;
    uint16_t y = 0;
};

struct KeyboardElement {
    uint16_t item = 0;
    std::array<uint16_t, 3> editLine{};      // data 2-7
    std::array<uint16_t, 3> candidateLine{}; // data 8-13
    uint8_t vectorFlag = 0;                  // data 14
    uint16_t editSize = 0;                   // 0 unless a vector font is usable
    uint16_t candidateSize = 0;
};

} // namespace tavi
