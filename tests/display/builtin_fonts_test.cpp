// The built-in fonts' tables: sizes, blank space, ink in every printable
// glyph, and the 16 x 32 font as the 8 x 16 one doubled.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/builtin_fonts.h"

namespace tavi {
namespace {

// Glyph rows are padded to whole bytes, with the leftmost pixel in the top bit: at width 10,
// rowBytes is 2, and x = 9 reads bit 0x40 of the second byte.
bool Ink(const BuiltinFont& f, int code, int x, int y)
{
    const size_t rowBytes = (f.width + 7u) / 8u;
    const size_t at = size_t(code - kBuiltinFirstCode) * f.bytesPerGlyph + size_t(y) * rowBytes + size_t(x) / 8;
    return f.glyphs[at] & (0x80 >> (x % 8));
}

TEST(BuiltinFonts, LowNibbleChoosesSizeAndStoredId)
{
    struct Case {
        uint16_t id;
        uint16_t width, height, bytes, stored;
    };
    // Sizes come from the low nibble: 0x800F takes the 16 x 32 font stored as 0x8003, and 0xC001
    // the 8 x 16 one stored as 0x8001. Bytes a glyph are rowBytes x height, for example 2 x 20 =
    // 40.
    const Case cases[] = {{0x8000, 6, 10, 10, 0x8000}, {0x8001, 8, 16, 16, 0x8001}, {0x8002, 10, 20, 40, 0x8002},
                          {0x8003, 16, 32, 64, 0x8003}, {0x800F, 16, 32, 64, 0x8003}, {0xC001, 8, 16, 16, 0x8001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const BuiltinFont f = BuiltinFontFor(c.id);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.bytesPerGlyph, c.bytes);
        EXPECT_EQ(f.storedId, c.stored);
        // Every font holds kBuiltinGlyphCount glyphs.
        EXPECT_EQ(f.glyphs.size(), size_t{c.bytes} * kBuiltinGlyphCount);
    }
}

TEST(BuiltinFonts, SpaceIsBlankAndEveryPrintableGlyphHasInk)
{
    for (uint16_t id : {0x8000, 0x8001, 0x8002, 0x8003}) {
        const BuiltinFont f = BuiltinFontFor(id);
        // Codes 0x20 to 0x7E: only the space is blank.
        for (int code = 0x20; code < 0x7F; ++code) {
            const auto glyph = f.glyphs.subspan(size_t(code - 0x20) * f.bytesPerGlyph, f.bytesPerGlyph);
            const bool blank = std::all_of(glyph.begin(), glyph.end(), [](uint8_t b) { return b == 0; });
            EXPECT_EQ(blank, code == 0x20) << "font " << id << " code " << code;
        }
    }
}

TEST(BuiltinFonts, NoInkInTheRowPaddingBits)
{
    // Only widths that are not a multiple of 8 have padding bits: 6 and 10.
    for (uint16_t id : {0x8000, 0x8002}) {
        const BuiltinFont f = BuiltinFontFor(id);
        const size_t rowBytes = (f.width + 7u) / 8u;
        // Width 6 masks 0xFF >> 6 = 0x03; width 10 masks 0xFF >> 2 = 0x3F in the row's second
        // byte.
        const uint8_t padding = uint8_t(0xFF >> (f.width % 8));
        // All glyphs are walked as one stream of rows.
        for (size_t row = 0; row < f.glyphs.size() / rowBytes; ++row)
            EXPECT_EQ(f.glyphs[row * rowBytes + rowBytes - 1] & padding, 0) << "font " << id << " row " << row;
    }
}

TEST(BuiltinFonts, LargestFontIsTheEightBySixteenDoubled)
{
    const BuiltinFont small = BuiltinFontFor(0x8001);
    const BuiltinFont large = BuiltinFontFor(0x8003);
    // Each large pixel reads the small pixel at half its coordinates, for example large (5, 7)
    // against small (2, 3).
    for (int code = 0x20; code < 0x80; ++code)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(Ink(large, code, x, y), Ink(small, code, x / 2, y / 2)) << code << " " << x << "," << y;
}

} // namespace
} // namespace tavi
