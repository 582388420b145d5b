#pragma once
// Bitmap font items for the .tvr writer: ASCII fonts (type 0xF1, glyphs of
// the codes 0-127) and GB2312 fonts (type 0xF0, glyphs in the 94 x 94 order
// from 0xA1A1). Glyphs are drawn as text rows, '#' for ink.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "writers/tvr_writer.h"

namespace tavi::test {

using GlyphRows = std::vector<std::string>;

// One glyph in the 1-bpp layout: h rows of (w + 7) / 8 bytes, most
// significant bit leftmost. Missing rows and columns are clear.
std::vector<uint8_t> GlyphBits(uint16_t width, uint16_t height, const GlyphRows& rows);

// 128 glyphs; the codes not in the map are empty.
TvrItem AsciiFontItem(uint16_t width, uint16_t height, const std::map<uint8_t, GlyphRows>& glyphs);

// glyphCount glyphs; the glyph indexes not in the map are empty.
TvrItem Gb2312FontItem(uint16_t width, uint16_t height, uint32_t glyphCount,
                       const std::map<uint32_t, GlyphRows>& glyphs);

// The glyph index of a GB2312 code (both bytes 0xA1-0xFE).
constexpr uint32_t Gb2312GlyphIndex(uint8_t hi, uint8_t lo)
{
    return (hi - 0xA1u) * 94u + (lo - 0xA1u);
}

} // namespace tavi::test
