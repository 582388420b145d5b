#pragma once
// Soft keyboard definitions (resource items of type 0xE2) for the .tvr
// writer: the 161-byte header, the key lists of pages 0-5, then the base
// picture and the page pictures (RGB565: drawn ones, or solid colours), the
// pages' blocks written in the item's order 0, 1, 2, 4, 3, 5.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "writers/tvr_writer.h"

namespace tavi::test {

struct KeyDef {
    uint8_t code = 0;
    uint16_t left = 0, top = 0, right = 0, bottom = 0; // relative, edges included
};

struct KeyPageDef {
    uint16_t width = 0, height = 0;
    uint16_t color = 0;
    std::vector<KeyDef> keys;
    // width x height RGB565 pixels, row by row; empty: filled with color.
    std::vector<uint16_t> picture;
};

struct KeyboardDef {
    uint16_t width = 300, height = 160;
    uint16_t baseColor = 0x4208;
    std::array<uint16_t, 4> editLine{4, 4, 295, 27};      // left, top, right, bottom
    uint16_t editBackground = 0xFFFF;
    std::array<uint16_t, 4> candidateLine{4, 30, 295, 49};
    uint16_t candidateBackground = 0xC618;
    std::array<KeyDef, 2> paging{{{149, 250, 52, 271, 59}, {150, 274, 52, 295, 59}}};
    uint16_t originX = 0, originY = 60;
    std::array<std::optional<KeyPageDef>, 6> pages; // by page number
    // width x height RGB565 pixels; empty: filled with baseColor.
    std::vector<uint16_t> basePicture;
};

TvrItem SoftKeyboardItem(const KeyboardDef& def);

} // namespace tavi::test
