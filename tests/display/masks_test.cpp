#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/display/driver_test_screen.h"

namespace tavi::test {
namespace {

using Mask = std::vector<std::vector<int>>;

Mask BuildMask(uint16_t w, uint16_t h, uint16_t radius, uint16_t frame, bool* built = nullptr)
{
    CTavi_BackBMPDriver d;
    std::vector<uint8_t> bytes(w * h, 0xAA);
    const bool ok = d.DrawRoundRect(10, 20, 10 + w - 1, 20 + h - 1, radius, frame, bytes, false);
    if (built)
        *built = ok;
    Mask rows(h, std::vector<int>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = bytes[y * w + x];
    return rows;
}

TEST(RoundRectMask, FilledRadiusTwo)
{
    EXPECT_EQ(BuildMask(6, 5, 2, 0), (Mask{
                                         {0, 255, 255, 255, 255, 0},
                                         {255, 255, 255, 255, 255, 255},
                                         {255, 255, 255, 255, 255, 255},
                                         {255, 255, 255, 255, 255, 255},
                                         {0, 255, 255, 255, 255, 0},
                                     }));
}

TEST(RoundRectMask, OutlineOfWidthOneHasATransparentInside)
{
    EXPECT_EQ(BuildMask(6, 6, 2, 1), (Mask{
                                         {0, 255, 255, 255, 255, 0},
                                         {255, 1, 1, 1, 1, 255},
                                         {255, 1, 1, 1, 1, 255},
                                         {255, 1, 1, 1, 1, 255},
                                         {255, 1, 1, 1, 1, 255},
                                         {0, 255, 255, 255, 255, 0},
                                     }));
}

TEST(RoundRectMask, FrameOfWidthTwoMarksItsInnerEdge)
{
    // Outer pass filled with 255, inner pass (radius 0) traced with 254; the
    // inner side edges start one row above the inner top.
    EXPECT_EQ(BuildMask(8, 8, 2, 2), (Mask{
                                         {0, 254, 255, 255, 255, 255, 254, 0},
                                         {255, 254, 254, 254, 254, 254, 254, 255},
                                         {255, 254, 1, 1, 1, 1, 254, 255},
                                         {255, 254, 1, 1, 1, 1, 254, 255},
                                         {255, 254, 1, 1, 1, 1, 254, 255},
                                         {255, 254, 1, 1, 1, 1, 254, 255},
                                         {255, 254, 254, 254, 254, 254, 254, 255},
                                         {0, 255, 255, 255, 255, 255, 255, 0},
                                     }));
}

TEST(RoundRectMask, InnerTopAndBottomEdgesTakeInTheirArcPixels)
{
    // Radius 3, frame 2: the inner pass (radius 1) puts 190 at its arc points,
    // then its top and bottom edges scan over them and overwrite them with 254.
    EXPECT_EQ(BuildMask(10, 10, 3, 2), (Mask{
                                           {0, 0, 255, 255, 255, 255, 255, 255, 0, 0},
                                           {0, 254, 254, 254, 254, 254, 254, 254, 254, 0},
                                           {255, 254, 1, 1, 1, 1, 1, 1, 254, 255},
                                           {255, 254, 1, 1, 1, 1, 1, 1, 254, 255},
                                           {255, 254, 1, 1, 1, 1, 1, 1, 254, 255},
                                           {255, 254, 1, 1, 1, 1, 1, 1, 254, 255},
                                           {255, 254, 1, 1, 1, 1, 1, 1, 254, 255},
                                           {255, 254, 1, 1, 1, 1, 1, 1, 254, 255},
                                           {0, 254, 254, 254, 254, 254, 254, 254, 255, 0},
                                           {0, 0, 255, 255, 255, 255, 255, 255, 0, 0},
                                       }));
}

// A wide mask's middle row: filled whole, or its frame edges around a
// transparent inside, however long the runs.
TEST(RoundRectMask, MiddleRowsOfWideMasks)
{
    auto row = [](std::vector<int> left, int inside) {
        std::vector<int> r = left;
        r.resize(37 - left.size(), inside);
        r.insert(r.end(), left.rbegin(), left.rend());
        return r;
    };
    EXPECT_EQ(BuildMask(37, 12, 3, 0)[6], row({255}, 255));
    EXPECT_EQ(BuildMask(37, 12, 3, 1)[6], row({255}, 1));
    EXPECT_EQ(BuildMask(37, 12, 3, 2)[6], row({255, 254}, 1));
}

TEST(RoundRectMask, WiderFramesCarrySofterInnerArcs)
{
    struct Case {
        uint16_t frame;
        int arc;
    };
    for (const Case c : {Case{2, 190}, Case{3, 160}, Case{4, 128}, Case{7, 128}}) {
        const Mask mask = BuildMask(40, 40, 10, c.frame);
        int arcs = 0;
        for (const auto& row : mask)
            for (int v : row) {
                arcs += v == c.arc;
                EXPECT_TRUE(v == 0 || v == 1 || v == 254 || v == 255 || v == c.arc) << v;
            }
        EXPECT_GT(arcs, 0) << "frame " << c.frame;
    }
}

TEST(RoundRectMask, BuiltExactlyWhenTwiceRadiusPlusFrameFits)
{
    bool built = false;
    BuildMask(6, 6, 2, 1, &built); // 2 x (2 + 1) = 6
    EXPECT_TRUE(built);
    const Mask refused = BuildMask(5, 6, 2, 1, &built);
    EXPECT_FALSE(built);
    EXPECT_EQ(refused, Mask(6, std::vector<int>(5, 0))); // the caller's mask is cleared
    BuildMask(6, 5, 2, 1, &built);
    EXPECT_FALSE(built);
}

TEST(RoundRectMask, RefusesAShortMaskWithoutWritingPastIt)
{
    CTavi_BackBMPDriver d;
    std::vector<uint8_t> storage(40, 0xAA);
    const std::span<uint8_t> mask(storage.data(), 35); // 6 x 6 needs 36
    EXPECT_FALSE(d.DrawRoundRect(0, 0, 5, 5, 1, 0, mask, false));
    EXPECT_EQ(std::count(storage.begin(), storage.begin() + 35, 0), 35);
    EXPECT_EQ(storage[35], 0xAA);
}

TEST(RoundRectMask, LargeRadiiAndFramesStayInsideTheMask)
{
    CTavi_BackBMPDriver d;
    for (uint16_t radius : {0, 1, 3, 7, 10})
        for (uint16_t frame : {0, 1, 2, 3, 4, 6, 10}) {
            std::vector<uint8_t> mask(21 * 21);
            d.DrawRoundRect(0, 0, 20, 20, radius, frame, mask, true); // ASan watches the bounds
        }
}

TEST(RoundRectMask, DrawnWithItsOwnMaskInTheDrawColour)
{
    TestScreen s(8, 7);
    s.driver.SetDrawMode(1, 0xFFFF);
    EXPECT_TRUE(s.driver.DrawRoundRect(1, 1, 6, 5, 2, 0, false));
    EXPECT_EQ(s.Picture(Rgb{248, 252, 248}), (Rows{
                                                 "........",
                                                 "..####..",
                                                 ".######.",
                                                 ".######.",
                                                 ".######.",
                                                 "..####..",
                                                 "........",
                                             }));
    EXPECT_FALSE(s.driver.DrawRoundRect(1, 1, 6, 5, 3, 0, false));
}

TEST(SmoothMask, SoftensEdgesReadingItsOwnWrites)
{
    CTavi_BackBMPDriver d;
    // Leaving the shape in row 1: the row below shows 100 where the row above is 0.
    std::vector<uint8_t> leaving{0, 0, 0, 255, 0, 0, 0, 100, 100};
    d.SmoothMask(3, 3, 1, leaving);
    EXPECT_EQ(leaving, (std::vector<uint8_t>{0, 0, 0, 255, 50, 25, 0, 100, 100}));

    // Entering the shape in row 0, reach 3 for width 3: halved once more each step back.
    std::vector<uint8_t> entering{0, 0, 255, 80, 80, 80};
    d.SmoothMask(3, 2, 3, entering);
    EXPECT_EQ(entering, (std::vector<uint8_t>{10, 20, 40, 80, 80, 80}));
}

// Edges after long runs of one byte, where whole words are passed over.
TEST(SmoothMask, EdgesAfterLongRuns)
{
    CTavi_BackBMPDriver d;
    std::vector<uint8_t> mask(90, 0);
    std::fill_n(mask.begin() + 30 + 12, 10, uint8_t{255});
    std::fill_n(mask.begin() + 60, 30, uint8_t{255});
    d.SmoothMask(30, 3, 1, mask);
    std::vector<uint8_t> middle(30, 0);
    middle[11] = 63, middle[12] = 127; // entering, halved once more one step back
    std::fill_n(middle.begin() + 13, 9, uint8_t{255});
    middle[22] = 127, middle[23] = 63; // leaving
    EXPECT_EQ(std::vector<uint8_t>(mask.begin() + 30, mask.begin() + 60), middle);
    EXPECT_EQ(std::vector<uint8_t>(mask.begin(), mask.begin() + 30), std::vector<uint8_t>(30, 0));
    EXPECT_EQ(std::vector<uint8_t>(mask.begin() + 60, mask.end()), std::vector<uint8_t>(30, 255));
}

TEST(SmoothMask, IgnoresAShortMask)
{
    CTavi_BackBMPDriver d;
    std::vector<uint8_t> mask{0, 0, 255, 80, 80};
    d.SmoothMask(3, 2, 3, mask);
    EXPECT_EQ(mask, (std::vector<uint8_t>{0, 0, 255, 80, 80}));
}

TEST(BlendAlphaMask, ModesAsOneTable)
{
    // Old pixel blue 100, green 50, red 200; colour blue 20, green 220, red 10.
    const Rgb old{100, 50, 200};
    const uint32_t color = 0x0014DC0A;
    struct Case {
        uint8_t mode, percent, t;
        Rgb expected;
    };
    const Case cases[] = {
        {0, 100, 255, {20, 220, 10}},
        {0, 0, 255, {20, 220, 10}}, // mode 0 ignores the percentage
        {0, 50, 254, {20, 220, 10}},
        {0, 50, 253, {20, 218, 12}},
        {0, 50, 128, {60, 135, 105}},
        {0, 50, 5, {98, 53, 196}},
        {0, 50, 4, old},
        {1, 0, 5, {155, 205, 55}}, // inverted
        {1, 0, 4, old},
        {2, 50, 255, {60, 134, 105}}, // g = 128, v = 127
        {2, 100, 254, {20, 220, 10}}, // g x t = 65024 writes the colour
        {2, 100, 253, {20, 218, 12}},
        {2, 200, 254, {20, 220, 10}}, // g is capped at 256
        {2, 3, 255, {98, 53, 195}},   // g = 7, v = 6
        {2, 2, 255, old},             // g x t = 1275 is below 1280
        {2, 100, 4, old},
        {3, 100, 255, old}, // no such mode
    };
    for (const Case& c : cases) {
        TestScreen s(2, 2);
        s.Set(1, 1, old);
        const uint8_t t = c.t;
        s.driver.BlendAlphaMask(1, 1, 1, 1, c.mode, color, c.percent, std::span(&t, 1));
        EXPECT_EQ(s.Px(1, 1), c.expected) << "mode " << int(c.mode) << " p " << int(c.percent) << " t " << int(c.t);
        // A run of one mask byte, long enough for the whole-chunk loops,
        // between runs of other bytes: every pixel of it alike.
        TestScreen wide(60, 1);
        for (int x = 0; x < 60; ++x)
            wide.Set(x, 0, old);
        std::vector<uint8_t> run(60, c.t);
        std::fill_n(run.begin(), 7, uint8_t(c.t == 0 ? 1 : 0));
        std::fill_n(run.end() - 5, 5, uint8_t(c.t == 0 ? 1 : 0));
        wide.driver.BlendAlphaMask(0, 0, 60, 1, c.mode, color, c.percent, run);
        for (int x = 7; x < 55; ++x)
            ASSERT_EQ(wide.Px(x, 0), c.expected) << "mode " << int(c.mode) << " p " << int(c.percent) << " t "
                                                 << int(c.t) << " at " << x;
        EXPECT_EQ(wide.Px(6, 0), old);
        EXPECT_EQ(wide.Px(55, 0), old);
    }
}

TEST(BlendAlphaMask, ColumnsPileOnTheLastColumnAndRowsStopAtTheBottom)
{
    TestScreen s(3, 2);
    // Three mask columns from x = 1: the third lands on column 2 again, so the
    // invert there happens twice.
    const std::vector<uint8_t> mask{255, 255, 255, 255, 255, 255, 255, 255, 255};
    s.driver.BlendAlphaMask(1, 0, 3, 3, 1, 0, 0, mask);
    EXPECT_EQ(s.Px(1, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(s.Px(2, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(s.Px(1, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(s.Px(0, 1), (Rgb{0, 0, 0}));

    s.driver.BlendAlphaMask(0, 0, 2, 2, 0, 0x00FFFFFF, 100, std::span(mask).first(3)); // too short: ignored
    EXPECT_EQ(s.Px(0, 0), (Rgb{0, 0, 0}));
}

TEST(FillTranslucent, BlendsByPercentageCappedAtAHundred)
{
    // Red 0xF800 widens to 248; old blue 100, green 50, red 200.
    struct Case {
        uint8_t percent;
        Rgb expected;
    };
    const Case cases[] = {{0, {100, 50, 200}}, {50, {50, 25, 224}}, {100, {0, 0, 248}}, {150, {0, 0, 248}}};
    for (const Case& c : cases) {
        TestScreen s(4, 3);
        s.Fill(Rgb{100, 50, 200});
        s.driver.FillTranslucent(2, 2, 1, 1, 0xF800, c.percent);
        EXPECT_EQ(s.Px(1, 1), c.expected) << int(c.percent);
        EXPECT_EQ(s.Px(2, 2), c.expected) << int(c.percent);
        EXPECT_EQ(s.Px(0, 0), (Rgb{100, 50, 200}));
        EXPECT_EQ(s.Px(3, 1), (Rgb{100, 50, 200}));
    }
}

TEST(FillTranslucent, OffScreenColumnsBlendTheLastColumnAgain)
{
    TestScreen s(8, 2);
    s.Fill(Rgb{100, 50, 200});
    s.driver.FillTranslucent(6, 0, 9, 0, 0xF800, 50); // x 7, 8 and 9 all land on column 7
    EXPECT_EQ(s.Px(6, 0), (Rgb{50, 25, 224}));
    EXPECT_EQ(s.Px(7, 0), (Rgb{13, 7, 242}));
    EXPECT_EQ(s.Px(5, 0), (Rgb{100, 50, 200}));
    EXPECT_EQ(s.Px(7, 1), (Rgb{100, 50, 200}));
}

TEST(FillTranslucent, AWholeCoordinateRangeFinishesAtItsFixedPoint)
{
    TestScreen s(8, 4);
    s.Fill(Rgb{100, 50, 200});
    s.driver.FillTranslucent(0, 0, 0xFFFF, 0xFFFF, 0xF800, 50);
    EXPECT_EQ(s.Px(0, 0), (Rgb{50, 25, 224}));
    // The corner pixel is blended billions of times over: it settles where one
    // more blend changes nothing, (v x 64 + c x 64 + 64) >> 7 = v.
    const Rgb corner = s.Px(7, 3);
    EXPECT_EQ(corner, (Rgb{1, 1, 248}));
}

} // namespace
} // namespace tavi::test
