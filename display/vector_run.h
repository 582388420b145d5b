#pragma once
// One vector string while it is drawn: the kept characters with their
// rendered bitmaps and advances, and where the run lies.

#include <cstdint>
#include <vector>

#include "display/vector_font.h"

namespace tavi {

struct VectorRunChar {
    bool rendered = false; // a character the face could not render takes no room
    uint16_t advance = 0;
    VectorGlyphRecord glyph;
};

struct VectorRun {
    std::vector<VectorRunChar> chars;
    uint32_t x = 0;      // left edge after alignment
    uint32_t y = 0;      // top of the line after alignment
    uint32_t width = 0;  // the sum of the kept advances
    uint16_t lineHeight = 0;
};

} // namespace tavi
