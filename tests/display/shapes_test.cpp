#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "display/frame_canvas.h"
#include "display/frame_strokes.h"
#include "tests/display/driver_test_screen.h"

namespace tavi::test {
namespace {

constexpr Rgb kWhite{248, 252, 248};

bool Inside(const DrawnBox& b, int32_t x, int32_t y)
{
    return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

TEST(Clipping, RectanglesAreOrderedThenClampedToTheLastColumnAndRow)
{
    struct Case {
        uint16_t x1, y1, x2, y2;
        Rows expected;
    };
    const Case cases[] = {
        {1, 1, 3, 2, {"......", ".###..", ".###..", "......"}},
        {3, 2, 1, 1, {"......", ".###..", ".###..", "......"}},         // corners swapped
        {9, 0, 20, 1, {".....#", ".....#", "......", "......"}},        // wholly beyond the right edge
        {4, 2, 0xFFFF, 0xFFFF, {"......", "......", "....##", "....##"}}, // negative: beyond the edge
        {0xFFFF, 3, 0xFFFF, 3, {"......", "......", "......", ".....#"}},
    };
    for (const Case& c : cases) {
        TestScreen s(6, 4);
        s.driver.FillRect565(c.x1, c.y1, c.x2, c.y2, 0xFFFF);
        EXPECT_EQ(s.Picture(kWhite), c.expected) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST(Shapes, FillLeavesRowPaddingAlone)
{
    TestScreen s(5, 3); // 15 bytes a row, 1 of padding
    std::fill(s.main.begin(), s.main.end(), uint8_t{0x5A});
    s.driver.FillRect565(0, 0, 4, 2, 0x0000);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(s.main[row * 16 + 14], 0) << row;
        EXPECT_EQ(s.main[row * 16 + 15], 0x5A) << row;
    }
}

// Every width from one pixel to past the short-row path, at an odd column:
// the rectangle's pixels take the colour and no byte around them changes.
TEST(Shapes, FillOfEveryWidthTouchesOnlyItsPixels)
{
    for (uint16_t w = 1; w <= 40; ++w) {
        TestScreen s(45, 4);
        s.Scramble();
        auto expected = s.main;
        for (uint32_t y = 1; y <= 2; ++y)
            for (uint32_t x = 3; x < 3u + w; ++x)
                for (int k = 0; k < 3; ++k)
                    expected[s.Offset(x, y) + k] = std::array<uint8_t, 3>{0x98, 0x1C, 0xE8}[k]; // 0xE8F3 widened
        s.driver.FillRect565(3, 1, uint16_t(3 + w - 1), 2, 0xE8F3);
        ASSERT_EQ(s.main, expected) << "width " << w;
    }
}

TEST(Shapes, XorTwiceRestores)
{
    TestScreen s(6, 4);
    s.Scramble();
    const auto before = s.main;
    s.driver.XorRect(1, 1, 4, 2, 0x1234);
    EXPECT_NE(s.main, before);
    EXPECT_EQ(s.Px(0, 0), (Rgb{before[s.Offset(0, 0)], before[s.Offset(0, 0) + 1], before[s.Offset(0, 0) + 2]}));
    s.driver.XorRect(4, 2, 1, 1, 0x1234);
    EXPECT_EQ(s.main, before);
}

TEST(Shapes, ThinRectangleOutline)
{
    TestScreen s(6, 5);
    s.driver.SetDrawMode(1, 0xFFFF);
    s.driver.DrawRectangle(4, 3, 1, 1, false);
    EXPECT_EQ(s.Picture(kWhite), (Rows{"......", ".####.", ".#..#.", ".####.", "......"}));
}

TEST(Shapes, WideFrameAtTheTopLeftKeepsAllFourSides)
{
    TestScreen s(8, 6);
    s.driver.SetDrawMode(3, 0xFFFF);
    s.driver.DrawRectangle(0, 0, 5, 4, false);
    EXPECT_EQ(s.Picture(kWhite), (Rows{
                                     "#######.",
                                     "#######.",
                                     "##..###.",
                                     "#######.",
                                     "#######.",
                                     "#######.",
                                 }));
}

TEST(Shapes, EvenWidthFrameIsOnePixelNarrowerOnTheRight)
{
    TestScreen s(8, 6);
    s.driver.SetDrawMode(2, 0xFFFF);
    s.driver.DrawRectangle(1, 1, 5, 4, false);
    EXPECT_EQ(s.Picture(kWhite), (Rows{
                                     "######..",
                                     "######..",
                                     "##..##..",
                                     "######..",
                                     "######..",
                                     "........",
                                 }));
}

// Where a thin stroke along a row or a column lands on a 16 x 14 screen, by
// hand: between its ends, moved onto the screen, but a leftward one from
// beyond the last column stops at once.
TEST(Shapes, ThinStrokeBoxIsWhereTheStrokeDraws)
{
    struct Case {
        ThinStroke stroke;
        DrawnBox box;
    };
    const Case cases[] = {
        {{3, 2, 9, 2}, {3, 2, 9, 2}},
        {{9, 2, 3, 2}, {3, 2, 9, 2}},
        {{4, 9, 4, 1}, {4, 1, 4, 9}},
        {{-3, 5, 2, 5}, {0, 5, 2, 5}},     // from column 0
        {{12, 3, 20, 3}, {12, 3, 15, 3}},  // rightward past the edge: up to it
        {{16, 3, 5, 3}, {5, 3, 15, 3}},    // leftward from just past it: the whole row
        {{20, 3, 5, 3}, {15, 3, 15, 3}},   // leftward from further out: the last column alone
        {{18, 20, 18, 25}, {15, 13, 15, 13}},
        {{7, 25, 7, 10}, {7, 10, 7, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stroke.x1 << "," << c.stroke.y1 << " to " << c.stroke.x2 << ","
                                        << c.stroke.y2);
        EXPECT_EQ(ThinStrokeBox(c.stroke, 16, 14), c.box);
        TestScreen s(16, 14);
        s.driver.SetDrawMode(1, 0xFFFF);
        s.driver.DrawLine(ToCoord(c.stroke.x1), ToCoord(c.stroke.y1), ToCoord(c.stroke.x2), ToCoord(c.stroke.y2));
        for (int32_t y = 0; y < 14; ++y)
            for (int32_t x = 0; x < 16; ++x)
                ASSERT_EQ(s.Px(x, y) == kWhite, Inside(c.box, x, y)) << x << "," << y;
    }
}

// The boxes of a frame's or a bevel's strokes are the pixels it sets, as the
// controls ask them before they hide: every line width (thin, odd, even,
// capped) and ring count, on rectangles in order, upside down, one pixel
// thick and running past the screen's edges.
TEST(Shapes, StrokeBoxesAreWhereFramesAndBevelsDraw)
{
    const uint16_t columns[] = {0, 2, 6, 14, 15, 17, 0xFFFF};
    const uint16_t rows[] = {0, 3, 12, 13, 16};
    TestScreen s(16, 14);
    // The pixels drawn that no box covers and those covered but not drawn.
    const auto disagreeing = [&](const std::vector<DrawnBox>& boxes) {
        int wrong = 0;
        for (int32_t y = 0; y < 14; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const bool covered = std::any_of(boxes.begin(), boxes.end(),
                                                 [&](const DrawnBox& b) { return Inside(b, x, y); });
                wrong += (s.Px(x, y) != Rgb{0, 0, 0}) != covered;
            }
        return wrong;
    };
    for (uint16_t x1 : columns)
        for (uint16_t x2 : columns)
            for (uint16_t y1 : rows)
                for (uint16_t y2 : rows) {
                    SCOPED_TRACE(testing::Message() << x1 << "," << y1 << "," << x2 << "," << y2);
                    for (uint8_t width = 1; width <= 9; ++width) {
                        SCOPED_TRACE(testing::Message() << "frame " << int(width));
                        std::fill(s.main.begin(), s.main.end(), uint8_t{0});
                        s.driver.SetDrawMode(width, 0xFFFF);
                        s.driver.DrawRectangle(x1, y1, x2, y2, false);
                        std::vector<DrawnBox> boxes;
                        ForEachFrameStroke(x1, y1, x2, y2, s.driver.LineWidth(),
                                           [&](const ThinStroke& t) { boxes.push_back(ThinStrokeBox(t, 16, 14)); });
                        EXPECT_EQ(disagreeing(boxes), 0);
                    }
                    for (uint8_t lines = 1; lines <= 12; ++lines) {
                        SCOPED_TRACE(testing::Message() << "bevel " << int(lines));
                        std::fill(s.main.begin(), s.main.end(), uint8_t{0});
                        s.driver.DrawBevelFrame(x1, y1, x2, y2, lines, 0, 0x4208);
                        std::vector<DrawnBox> boxes;
                        ForEachBevelStroke(x1, y1, x2, y2, lines, [&](const ThinStroke& t, bool) {
                            boxes.push_back(ThinStrokeBox(t, 16, 14));
                        });
                        EXPECT_EQ(disagreeing(boxes), 0);
                    }
                }
}

TEST(Shapes, SelectFrameBandsAndXorIdentity)
{
    TestScreen s(10, 8);
    s.driver.DrawSelectFrame(3, 3, 5, 4, 1);
    const Rgb yellow{0, 252, 248}; // 0xFFE0 XORed onto black
    EXPECT_EQ(s.Picture(yellow), (Rows{
                                     "..........",
                                     "..........",
                                     "..#####...",
                                     "..#...#...",
                                     "..#...#...",
                                     "..#####...",
                                     "..........",
                                     "..........",
                                 }));
    s.Scramble();
    const auto before = s.main;
    for (int i = 0; i < 2; ++i) {
        s.driver.DrawSelectFrame(0, 1, 9, 5, 3); // cut at the left, top and right edges
        s.driver.DrawSelectFrame(2, 2, 4, 4, 2);
    }
    EXPECT_EQ(s.main, before);
}

TEST(Shapes, SelectFrameOfWidthZeroDrawsNothing)
{
    TestScreen s(6, 5);
    s.driver.DrawSelectFrame(1, 1, 3, 3, 0);
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0));
}

TEST(Shapes, SelectFrameBottomReachingTheScreenHeightLosesARow)
{
    // y2 + s equal to H is not cut to H - 1, so the bottom band starts one row
    // lower and the rectangle clip drops its off-screen row.
    TestScreen s(6, 6);
    s.driver.DrawSelectFrame(2, 2, 3, 4, 2);
    const Rgb yellow{0, 252, 248};
    EXPECT_EQ(s.Picture(yellow), (Rows{
                                     "######",
                                     "######",
                                     "##..##",
                                     "##..##",
                                     "##..##",
                                     "######",
                                 }));
}

TEST(Shapes, BevelFrameDrawsNestedRingsAndKeepsTheDrawState)
{
    // 0x4208 lightened x3: 24, 48, 24 -> 192 each; darkened /3: 2, 5, 2 -> 16, 20, 16.
    const Rgb light{192, 192, 192};
    const Rgb dark{16, 20, 16};
    TestScreen s(6, 5);
    s.driver.SetDrawMode(4, 0x1234);
    s.driver.DrawBevelFrame(0, 0, 5, 4, 2, 0, 0x4208);
    EXPECT_EQ(s.Picture({{light, 'L'}, {dark, 'D'}}), (Rows{
                                                          "LLLLLL",
                                                          "LLLLLD",
                                                          "LL..DD",
                                                          "LLDDDD",
                                                          "LDDDDD",
                                                      }));
    EXPECT_EQ(s.driver.LineWidth(), 4);
    EXPECT_EQ(s.driver.DrawColor565(), 0x1234);

    TestScreen sunken(6, 5);
    sunken.driver.DrawBevelFrame(0, 0, 5, 4, 1, 1, 0x4208);
    EXPECT_EQ(sunken.Picture({{light, 'L'}, {dark, 'D'}}), (Rows{
                                                               "DDDDDD",
                                                               "D....L",
                                                               "D....L",
                                                               "D....L",
                                                               "DLLLLL",
                                                           }));
}

TEST(Shapes, BevelFrameWithNoLinesDrawsNothing)
{
    TestScreen s(6, 5);
    s.driver.SetDrawMode(2, 0x07E0);
    s.driver.DrawBevelFrame(0, 0, 5, 4, 0, 0, 0x4208);
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0));
    EXPECT_EQ(s.driver.LineWidth(), 2);
    EXPECT_EQ(s.driver.DrawColor565(), 0x07E0);
}

TEST(Shapes, BevelFrameTakesTheSavedDrawStateSlot)
{
    CTavi_BackBMPDriver d;
    d.SetDrawMode(3, 0xF800);
    d.PushDrawState();
    d.SetDrawMode(6, 0x07E0);
    d.DrawBevelFrame(0, 0, 5, 5, 1, 0, 0x4208); // pushes over the saved state
    d.SetDrawMode(1, 0x0000);
    d.PopDrawState();
    EXPECT_EQ(d.LineWidth(), 6);
    EXPECT_EQ(d.DrawColor565(), 0x07E0);
}

} // namespace
} // namespace tavi::test
