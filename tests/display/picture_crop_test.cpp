#include <gtest/gtest.h>

#include "resource/resource_format.h"
#include "tests/display/picture_fixture.h"

namespace tavi::test {
namespace {

constexpr uint16_t R = 0xF800, G = 0x07E0, B = 0x001F, Wh = 0xFFFF;
const std::map<Rgb, char> kLegend{{kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}, {kWhite, 'w'}, {kGrey, '-'}};

// 4 x 3:  r g b w / g b w r / b w r g
const std::vector<uint16_t> kTiles{R, G, B, Wh, G, B, Wh, R, B, Wh, R, G};

TEST(DrawPictureCrop, DrawsThePartFromTheSourceStart)
{
    struct Case {
        uint16_t x, y, w, h, sx, sy;
        Rows expected;
    };
    const Case cases[] = {
        {0, 0, 2, 2, 1, 1, {"bw...", "wr...", "....."}},
        {1, 1, 100, 100, 2, 0, {".....", ".bw..", ".wr.."}}, // limited by picture and screen
        {3, 0, 100, 1, 0, 0, {"...rg", ".....", "....."}},    // width 100 near the right edge
        {0, 0, 5, 5, 4, 0, {".....", ".....", "....."}},      // source x at the picture's width
        {0, 0, 5, 5, 0, 3, {".....", ".....", "....."}},      // source y at its height
        {0, 0, 5, 5, 65535, 0, {".....", ".....", "....."}},
        {5, 0, 5, 5, 0, 0, {".....", ".....", "....."}},      // target beyond the screen
        {0, 65535, 5, 5, 0, 0, {".....", ".....", "....."}},
        {0, 0, 0, 5, 0, 0, {".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        PictureScreen s(5, 3);
        s.Load({Rgb565Item(4, 3, kTiles)});
        s.driver.DrawPictureCrop(c.x, c.y, c.w, c.h, c.sx, c.sy, 0, 0);
        EXPECT_EQ(s.Picture(kLegend), c.expected) << c.x << " " << c.y << " " << c.sx << " " << c.sy;
    }
}

TEST(DrawPictureCrop, KeepsTheCornerRuleAndDrawsOnlyRgb565)
{
    PictureScreen s(4, 2);
    s.Load({Rgb565Item(3, 2, {R, G, R, R, B, R}, B), PaletteItem(8, 2, 1, {G}, {0, 0})});
    s.Fill(kGrey);
    s.driver.DrawPictureCrop(0, 0, 3, 2, 0, 0, 0, 1);
    s.driver.DrawPictureCrop(3, 0, 1, 1, 0, 0, 1, 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"-g--", "-b--"}));
}

TEST(BlitRgb24, CopiesPartOfPackedPixels)
{
    // 3 x 2 pixels, blue, green, red bytes: red green blue / white red green.
    const std::vector<uint8_t> packed{0, 0, 248, 0, 252, 0, 248, 0, 0, 248, 252, 248, 0, 0, 248, 0, 252, 0};
    PictureScreen s(4, 3);
    s.driver.BlitRgb24(2, 1, 5, 5, 1, 0, 3, 2, packed);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"....", "..gb", "..rg"}));
    s.driver.BlitRgb24(0, 0, 5, 5, 3, 0, 3, 2, packed);  // source x at the source width
    s.driver.BlitRgb24(4, 0, 5, 5, 0, 0, 3, 2, packed);  // target beyond the screen
    s.driver.BlitRgb24(0, 0, 5, 5, 0, 0, 3, 2, std::span(packed).first(8));  // not even one row
    EXPECT_EQ(s.Picture(kLegend), (Rows{"....", "..gb", "..rg"}));
    s.driver.BlitRgb24(0, 0, 5, 5, 0, 0, 3, 2, std::span(packed).first(9));  // the first row only
    EXPECT_EQ(s.Picture(kLegend), (Rows{"rgb.", "..gb", "..rg"}));
}

TEST(DrawRawPicture, ReadsAtAnOffsetOfTheDataArea)
{
    TvrItem first = Rgb565Item(1, 1, {0});
    TvrItem carrier{0xE1, 0, 0, 0, {}};
    // Format 8: palette of 256 then 2 x 1 indexes; format 16 right after; format 17 last.
    std::vector<uint16_t> palette(256, 0);
    palette[5] = G;
    const TvrItem pal = PaletteItem(8, 2, 1, palette, {5, 0});
    carrier.data = pal.data;
    const std::vector<uint8_t> rgb = Rgb565Bytes({B, Wh});
    carrier.data.insert(carrier.data.end(), rgb.begin(), rgb.end());
    const TvrItem runs = RunLengthItem(2, 1, {{R, 2}});
    carrier.data.insert(carrier.data.end(), runs.data.begin(), runs.data.end());
    PictureScreen s(6, 2);
    s.Load({first, carrier});
    const uint32_t at = 2; // item 1 follows item 0's two bytes in the data area
    s.driver.DrawRawPicture(0, 0, 2, 1, at, 514, 8);
    s.driver.DrawRawPicture(2, 0, 2, 1, at + 514, 4, 16);
    s.driver.DrawRawPicture(4, 0, 2, 1, at + 518, 4, 17);
    s.driver.DrawRawPicture(0, 1, 2, 1, at, 514, 4);            // format 4 is not drawn here
    s.driver.DrawRawPicture(0, 1, 2, 1, 0xFFFFFFF0u, 0x20, 16); // would wrap in 32 bits
    s.driver.DrawRawPicture(0, 1, 2, 1, at, 0xFFFFFFFFu, 16);   // beyond the data
    EXPECT_EQ(s.Picture(kLegend), (Rows{"g.bwrr", "......"}));
}

} // namespace
} // namespace tavi::test
