// Glyph bitmaps of every pixel mode and pitch become coverage bytes.
#include <gtest/gtest.h>

#include "display/glyph_coverage.h"

namespace tavi {
namespace {

TEST(GlyphCoverage, GreyRowsSkipTheirPadding)
{
    const std::vector<uint8_t> memory = {1, 2, 3, 9, 4, 5, 6, 9};
    std::vector<uint8_t> out;
    // Two rows of three grey pixels at a pitch of four: the fourth byte of each row is padding and
    // is dropped.
    ASSERT_TRUE(CoverageFromBitmap({2, 3, 4, GlyphPixelMode::Gray, memory}, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(GlyphCoverage, MonoBitsBecomeFullCoverage)
{
    // 10 pixels a row: two bytes, pitch 4.
    const std::vector<uint8_t> memory = {0xA0, 0x40, 0xFF, 0xFF, 0x01, 0x80, 0, 0};
    std::vector<uint8_t> out;
    // Bits are read most significant first, so 0xA0 sets pixels 0 and 2 and 0x40 sets pixel 9; the
    // last two bytes of each row are padding.
    ASSERT_TRUE(CoverageFromBitmap({2, 10, 4, GlyphPixelMode::Mono, memory}, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{255, 0, 255, 0, 0, 0, 0, 0, 0, 255,   //
                                         0, 0, 0, 0, 0, 0, 0, 255, 255, 0}));
}

TEST(GlyphCoverage, NegativePitchStoresTheBottomRowFirst)
{
    const std::vector<uint8_t> memory = {7, 8, 1, 2};
    std::vector<uint8_t> out;
    // With a pitch of -2 the top row is the last one in memory, so the rows come out reversed.
    ASSERT_TRUE(CoverageFromBitmap({2, 2, -2, GlyphPixelMode::Gray, memory}, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 7, 8}));
}

TEST(GlyphCoverage, ColourGlyphsTakeTheirAlpha)
{
    const std::vector<uint8_t> memory = {10, 20, 30, 40, 50, 60, 70, 80};
    std::vector<uint8_t> out;
    // One row of two four-byte pixels: the fourth byte of each pixel, its alpha, becomes its
    // coverage.
    ASSERT_TRUE(CoverageFromBitmap({1, 2, 8, GlyphPixelMode::Bgra, memory}, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{40, 80}));
}

TEST(GlyphCoverage, ShortMemoryAndUnknownModesAreRefused)
{
    const std::vector<uint8_t> memory(5, 0);
    std::vector<uint8_t> out{1};
    // Two rows at a pitch of 3 need 6 bytes but only 5 are given; the refusal also clears the
    // output.
    EXPECT_FALSE(CoverageFromBitmap({2, 3, 3, GlyphPixelMode::Gray, memory}, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(CoverageFromBitmap({1, 3, 2, GlyphPixelMode::Gray, memory}, out)); // pitch below the row
    EXPECT_FALSE(CoverageFromBitmap({1, 1, 1, GlyphPixelMode::Other, memory}, out));
    // A zero-size bitmap with no memory succeeds and leaves the output empty.
    EXPECT_TRUE(CoverageFromBitmap({0, 0, 0, GlyphPixelMode::Gray, {}}, out)); // a space
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace tavi
