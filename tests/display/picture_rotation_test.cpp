#include <gtest/gtest.h>

#include "tests/display/picture_fixture.h"
#include "writers/png_writer.h"

namespace tavi::test {
namespace {

// A distinct RGB565 colour for every pixel of a small picture.
uint16_t Tone(int x, int y)
{
    return uint16_t((x + 1) << 11 | (y + 1) << 5 | ((x * 3 + y) & 31));
}

std::vector<uint16_t> Tones(int w, int h)
{
    std::vector<uint16_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(Tone(x, y));
    return px;
}

Rgb Wide(uint16_t c)
{
    return Rgb{uint8_t((c & 31) << 3), uint8_t(((c >> 5) & 63) << 2), uint8_t((c >> 11) << 3)};
}

TEST(DrawPictureRotated, AngleZeroKeepsTheInteriorExact)
{
    PictureScreen s(16, 12);
    s.Load({Rgb565Item(7, 6, Tones(7, 6))});
    s.driver.DrawPictureRotated(3, 2, 0, 0, 0, 0);
    // Interior: columns 1 to w - 3, rows 1 to h - 3, sampled at whole pixels.
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 4; ++x)
            EXPECT_EQ(s.Px(3 + x, 2 + y), Wide(Tone(x, y))) << x << "," << y;
    EXPECT_EQ(s.Px(2, 2), kBlack);
    EXPECT_EQ(s.Px(3 + 7, 2), kBlack);
    EXPECT_EQ(s.Px(3, 2 + 6), kBlack);
}

TEST(DrawPictureRotated, BorderPixelsAverageTheirInPictureNeighbours)
{
    // Red fields at (0,0) 30, (1,0) 0, (0,1) 3: the corner averages three
    // pixels, 33 / 3 = 11, widened 88; the key colour is another one.
    std::vector<uint16_t> px(16, 0x0001);
    px[0] = 30 << 11 | 1;
    px[4] = 3 << 11 | 1;
    px[1] = 1;
    PictureScreen s(6, 6);
    s.Load({Rgb565Item(4, 4, px)});
    s.driver.DrawPictureRotated(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(s.Px(0, 0), (Rgb{8, 0, 88}));
}

TEST(DrawPictureRotated, QuarterTurnMapsPixelsExactly)
{
    // At 90 degrees source pixel (a, b) lands on picture-frame column
    // b + px - py and row px + py - a, drawn at x - px and y - py from there:
    // the right side goes above the pivot.
    PictureScreen s(20, 20);
    s.Load({Rgb565Item(6, 6, Tones(6, 6))});
    s.driver.DrawPictureRotated(10, 10, 2, 2, 0, 900);
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b)
            EXPECT_EQ(s.Px(10 + b - 2, 10 + 2 - a), Wide(Tone(a, b))) << a << "," << b;
    EXPECT_NE(s.Px(10, 10 + 2 - 5), kBlack); // column 5 of the picture, three rows above the pivot
    EXPECT_EQ(s.Px(10, 10 + 3), kBlack);     // nothing below the pivot's row + 2
}

TEST(DrawPictureRotated, FullTurnDrawsLikeNoTurn)
{
    PictureScreen a(16, 12), b(16, 12);
    a.Load({Rgb565Item(7, 6, Tones(7, 6))});
    b.Load({Rgb565Item(7, 6, Tones(7, 6))});
    a.driver.DrawPictureRotated(5, 4, 2, 1, 0, 0);
    b.driver.DrawPictureRotated(5, 4, 2, 1, 0, 3600);
    EXPECT_EQ(a.main, b.main);
}

TEST(DrawPictureRotated, TopLeftColourIsTransparentButItsRimsStay)
{
    constexpr uint16_t M = 0xF81F, G = 0x07E0;
    std::vector<uint16_t> px(10 * 10, M);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 7; ++x)
            px[y * 10 + x] = G;
    PictureScreen s(24, 24);
    s.Load({Rgb565Item(10, 10, px)});
    s.Fill(kGrey);
    s.driver.DrawPictureRotated(12, 12, 5, 5, 0, 300);
    EXPECT_EQ(s.Px(12, 12), kGreen);
    EXPECT_EQ(s.Px(8, 12), kGrey); // magenta area: left alone
    int rims = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            rims += s.Px(x, y) != kGrey && s.Px(x, y) != kGreen;
    EXPECT_GT(rims, 0); // blends of magenta and green are written
}

TEST(DrawPictureRotated, ReachesTheLastRowAndClipsEveryEdge)
{
    // Red with another top-left pixel, which is the key colour.
    std::vector<uint16_t> red(36, 0xF800);
    red[0] = 0x0001;
    PictureScreen s(10, 8);
    s.Load({Rgb565Item(6, 6, red)});
    s.driver.DrawPictureRotated(2, 4, 0, 0, 0, 0); // rows 4..9 of which 4..7 are on the screen
    const Rows shown = s.Picture(kRed);
    EXPECT_EQ(Rows(shown.begin() + 6, shown.end()), Rows(2, "..######.."));
    PictureScreen top(10, 8);
    top.Load({Rgb565Item(6, 6, Tones(6, 6))});
    top.driver.DrawPictureRotated(2, 0, 0, 2, 0, 0); // picture rows 0 and 1 above the screen
    EXPECT_EQ(top.Px(4, 0), Wide(Tone(2, 2)));
    EXPECT_EQ(top.Px(4, 4), kBlack);
    // A row whose first pixel lies left of the screen draws nothing.
    PictureScreen left(10, 8);
    left.Load({Rgb565Item(6, 6, red)});
    left.driver.DrawPictureRotated(0, 0, 1, 0, 0, 0);
    EXPECT_EQ(left.Picture(kRed), Rows(8, ".........."));
    EXPECT_EQ(left.main, std::vector<uint8_t>(left.main.size(), 0));
}

TEST(DrawPictureRotated, WrongTypeOrShortDataDrawsNothing)
{
    PictureScreen s(8, 8);
    TvrItem shortItem = Rgb565Item(4, 4, std::vector<uint16_t>(15, 0xF800));
    TvrItem shortBgra = BgraItem(2, 2, std::vector<uint32_t>(4, 0xFFFF0000));
    shortBgra.data.pop_back();
    s.Load({shortItem, BgraItem(2, 2, std::vector<uint32_t>(4, 0xFFFF0000)), Rgb565Item(2, 2, {1, 2, 3, 4}),
            shortBgra});
    s.driver.DrawPngRotated(2, 2, 0, 0, 3, 0);
    s.driver.DrawPictureRotated(2, 2, 0, 0, 0, 0);
    s.driver.DrawPictureRotated(2, 2, 0, 0, 1, 0);
    s.driver.DrawPngRotated(2, 2, 0, 0, 2, 0);
    s.driver.DrawPictureRotated(2, 2, 0, 0, 9, 0);
    EXPECT_EQ(s.Picture(kRed), Rows(8, "........"));
}

TEST(DrawPngRotated, BlendsWithoutRoundingAndBordersTakeTheMeanAlpha)
{
    // Alpha 128, red 201 over red 70: (201 x 128 + 70 x 128) >> 8 = 135.
    PictureScreen s(8, 8);
    std::vector<uint32_t> px(16, 0x80C90000);
    s.Load({BgraItem(4, 4, px)});
    s.Fill(Rgb{0, 0, 70});
    s.driver.DrawPngRotated(1, 1, 0, 0, 0, 0);
    EXPECT_EQ(s.Px(2, 2), (Rgb{0, 0, 135}));
    EXPECT_EQ(s.Px(1, 1), (Rgb{0, 0, 135}));
    // One opaque white pixel in a transparent picture: at its corner the
    // mean of four in-picture neighbours, alpha 63 and white 63, over black.
    PictureScreen t(8, 8);
    std::vector<uint32_t> one(16, 0);
    one[0] = 0xFFFFFFFF;
    t.Load({BgraItem(4, 4, one)});
    t.driver.DrawPngRotated(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(t.Px(0, 0), (Rgb{15, 15, 15})); // 63 x 63 >> 8
}

TEST(DrawPngRotated, DecodesPngItems)
{
    PngPixels pixels(5, 5, 6, 8);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            pixels.SetPixel(x, y, 0x00FF00FF); // green, opaque
    PictureScreen s(10, 10);
    s.Load({PngItem(5, 5, EncodePng(pixels))});
    s.driver.DrawPngRotated(4, 4, 2, 2, 0, 1800);
    EXPECT_EQ(s.Px(4, 4), (Rgb{0, 255, 0}));
    EXPECT_EQ(s.Px(2, 2), (Rgb{0, 255, 0}));
}

TEST(DrawPictureRotated, SweepOfAnglesAndPositionsStaysOnTheScreen)
{
    PictureScreen s(24, 16);
    s.Load({Rgb565Item(13, 7, Tones(13, 7)), BgraItem(9, 5, std::vector<uint32_t>(45, 0x80FF8000))});
    const uint16_t positions[][2] = {{0, 0}, {23, 15}, {5, 3}, {65535, 2}, {12, 65535}, {30, 30}, {12, 8}};
    const uint16_t pivots[][2] = {{0, 0}, {6, 3}, {12, 6}, {40, 40}, {65535, 0}};
    for (uint32_t angle = 0; angle < 3700; angle += 37)
        for (const auto& p : positions)
            for (const auto& v : pivots) {
                s.driver.DrawPictureRotated(p[0], p[1], v[0], v[1], 0, uint16_t(angle));
                s.driver.DrawPngRotated(p[0], p[1], v[0], v[1], 1, uint16_t(angle));
            }
    SUCCEED();
}

} // namespace
} // namespace tavi::test
