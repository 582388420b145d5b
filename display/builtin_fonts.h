#pragma once
// The four built-in ASCII fonts: 96 glyphs each for the codes 0x20-0x7F in
// code order. A glyph is `height` rows of (width + 7) / 8 bytes, rows from the
// top, the most significant bit of a byte the leftmost pixel, a set bit ink.

#include <array>
#include <cstdint>
#include <span>

namespace tavi {

inline constexpr uint8_t kBuiltinFirstCode = 0x20;
inline constexpr uint16_t kBuiltinGlyphCount = 96;

struct BuiltinFont {
    uint16_t width;
    uint16_t height;
    uint16_t bytesPerGlyph;
    uint16_t storedId; // the font id a selection stores: 0x8000-0x8003
    std::span<const uint8_t> glyphs;
};

// The font that the low nibble of a built-in font id chooses: 0 6 x 10,
// 1 8 x 16, 2 10 x 20, 3-15 16 x 32.
BuiltinFont BuiltinFontFor(uint16_t fontId);

// The tables (builtin_font_tables.cpp, made by tools/gen_builtin_fonts.py).
extern const std::array<uint8_t, 960> kBuiltinFont6x10;
extern const std::array<uint8_t, 1536> kBuiltinFont8x16;
extern const std::array<uint8_t, 3840> kBuiltinFont10x20;
extern const std::array<uint8_t, 6144> kBuiltinFont16x32;

} // namespace tavi
