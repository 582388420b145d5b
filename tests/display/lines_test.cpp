#include <gtest/gtest.h>

#include "tests/display/driver_test_screen.h"

namespace tavi::test {
namespace {

constexpr Rgb kWhite{248, 252, 248};

class Lines : public ::testing::Test {
protected:
    Lines() : s(8, 6) { s.driver.SetDrawMode(1, 0xFFFF); }
    Rows Picture() { return s.Picture(kWhite); }
    TestScreen s;
};

TEST_F(Lines, ShallowThinLineStepsDiagonallyFirst)
{
    s.driver.DrawThinLine(0, 0, 4, 2);
    EXPECT_EQ(Picture(), (Rows{
                             "#.......",
                             ".##.....",
                             "...##...",
                             "........",
                             "........",
                             "........",
                         }));
}

TEST_F(Lines, ThinLineDrawnUpwardsEqualsDrawnDownwards)
{
    s.driver.DrawThinLine(4, 2, 0, 0);
    EXPECT_EQ(Picture()[1], ".##.....");
    EXPECT_EQ(Picture()[2], "...##...");
}

TEST_F(Lines, SteepAndLeftwardThinLines)
{
    s.driver.DrawThinLine(1, 0, 2, 4); // steep: the first step moves right at once
    s.driver.DrawThinLine(7, 0, 4, 2); // leftwards
    EXPECT_EQ(Picture(), (Rows{
                             ".#.....#",
                             "..#...#.",
                             "..#.##..",
                             "..#.....",
                             "..#.....",
                             "........",
                         }));
}

TEST_F(Lines, LinesStopAtTheScreenEdge)
{
    // Leftwards from beyond the right edge: only the clamped start pixel.
    s.driver.DrawThinLine(20, 2, 3, 2);
    // Downwards past the bottom: stops at the last row.
    s.driver.DrawThinLine(1, 3, 1, 500);
    // A negative x (large unsigned) counts as beyond the edge.
    s.driver.DrawThinLine(0xFFFF, 0, 0xFFFF, 0);
    EXPECT_EQ(Picture(), (Rows{
                             ".......#",
                             "........",
                             ".......#",
                             ".#......",
                             ".#......",
                             ".#......",
                         }));
}

// A straight line whose fixed coordinate lies beyond the screen is moved onto
// the last row or column, as a single pixel is.
TEST_F(Lines, StraightLinesBeyondAnEdgeLandOnTheLastRowOrColumn)
{
    s.driver.DrawThinLine(2, 500, 4, 500);
    s.driver.DrawThinLine(900, 1, 900, 3);
    s.driver.DrawThinLine(5, 0xFFFF, 1, 0xFFFF);
    EXPECT_EQ(Picture(), (Rows{
                             "........",
                             ".......#",
                             ".......#",
                             ".......#",
                             "........",
                             ".#####..",
                         }));
}

TEST_F(Lines, WideStraightLinesSpreadAroundTheCentre)
{
    struct Case {
        uint8_t width;
        const char* row; // columns covered by a vertical line at x = 4
    };
    // Width w covers x - w / 2 to x + (w - w / 2 - 1), at least one column;
    // 9 is taken as 8, and columns left of 0 are dropped.
    const Case cases[] = {{0, "....#..."}, {1, "....#..."}, {2, "...##..."}, {3, "...###.."},
                          {8, "########"}, {9, "########"}};
    for (const Case& c : cases) {
        TestScreen t(8, 3);
        t.driver.SetDrawMode(c.width, 0xFFFF);
        t.driver.DrawLine(4, 0, 4, 1);
        EXPECT_EQ(t.Picture(kWhite)[0], c.row) << "width " << int(c.width);
        EXPECT_EQ(t.Picture(kWhite)[2], "........");
    }
}

TEST_F(Lines, WideHorizontalLineCoversRowsAroundTheCentre)
{
    s.driver.SetDrawMode(3, 0xFFFF);
    s.driver.DrawLine(1, 0, 3, 0); // rows -1 to 1: row -1 is dropped
    EXPECT_EQ(Picture(), (Rows{
                             ".###....",
                             ".###....",
                             "........",
                             "........",
                             "........",
                             "........",
                         }));
}

TEST_F(Lines, SlantedLineWidthsZeroAndOne)
{
    s.driver.SetDrawMode(1, 0xFFFF);
    s.driver.DrawLine(1, 2, 3, 3);
    s.driver.SetDrawMode(0, 0xFFFF); // width 0: two pixels across on a slant
    s.driver.DrawLine(1, 4, 3, 5);
    EXPECT_EQ(Picture(), (Rows{
                             "........",
                             "........",
                             ".#......",
                             ".###....",
                             ".###....",
                             "..##....",
                         }));
}

TEST_F(Lines, ZeroWidthSlantAtTheTopEdgeStaysOnTheScreen)
{
    // The stroke (1, 0)-(1, -1) is cut at row 0 instead of wrapping to the bottom.
    s.driver.SetDrawMode(0, 0xFFFF);
    s.driver.DrawLine(1, 0, 3, 1);
    EXPECT_EQ(Picture(), (Rows{
                             ".###....",
                             "..##....",
                             "........",
                             "........",
                             "........",
                             "........",
                         }));
}

TEST_F(Lines, WideSteepLine)
{
    s.driver.SetDrawMode(2, 0xFFFF);
    s.driver.DrawLine(2, 0, 3, 3);
    // ay > ax: strokes x - 1 to x across each row; x moves at the second row.
    EXPECT_EQ(Picture(), (Rows{
                             ".##.....",
                             ".##.....",
                             "..##....",
                             "..##....",
                             "........",
                             "........",
                         }));
}

TEST_F(Lines, HugeOffScreenLinesFinish)
{
    s.driver.SetDrawMode(8, 0xFFFF);
    s.driver.DrawLine(0, 0, 0xFFFF, 0xFFFE);
    s.driver.DrawLine(0xFFFF, 0, 0, 0xFFFF);
    EXPECT_EQ(s.Px(0, 0), kWhite);
}

} // namespace
} // namespace tavi::test
