#include <gtest/gtest.h>

#include "display/painter.h"
#include "tests/display/driver_test_screen.h"

namespace tavi::test {
namespace {

TEST(Colors, WideningShiftsWithoutReplicatingHighBits)
{
    TestScreen s(4, 2);
    s.driver.PutPixel565(0, 0, 0xFFFF);
    s.driver.PutPixel565(1, 0, 0x0841); // the lowest bit of every channel
    s.driver.PutPixel565(2, 0, 0xF800);
    EXPECT_EQ(s.Px(0, 0), (Rgb{248, 252, 248}));
    EXPECT_EQ(s.Px(1, 0), (Rgb{8, 8, 8}));
    EXPECT_EQ(s.Px(2, 0), (Rgb{0, 0, 248}));
    EXPECT_EQ(Widen565To32(0xFFFF), 0x00F8FCF8u);
}

TEST(Colors, ConstructionColourDiffersBetweenPixelAndFill)
{
    // 32-bit 0x00FF0000 (blue 255) for pixels, RGB565 0x001F (blue 248) for fills.
    TestScreen s(4, 2);
    s.driver.PutPixel(0, 0);
    s.driver.DrawRectangle(1, 1, 2, 1, true);
    EXPECT_EQ(s.Px(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(s.Px(1, 1), (Rgb{248, 0, 0}));
    EXPECT_EQ(s.Px(2, 1), (Rgb{248, 0, 0}));
}

TEST(Colors, AdjustColor565)
{
    struct Case {
        uint16_t color;
        int factor;
        uint16_t expected;
    };
    const Case cases[] = {
        {0x0000, -3, 0x0821}, // every channel at most 3: 1
        {0xFFFF, 3, 0xFFFF},  // saturates at 31, 63, 31
        {0x1234, 0, 0x1234},
        {0x8410, -3, 0x2945}, // 16, 32, 16 -> 5, 10, 5
        {0x0841, -3, 0x0821}, // 1, 2, 1 -> 1, 1, 1
        {0x4208, 3, 0xC618},  // 8, 16, 8 -> 24, 48, 24
        {0x0000, 3, 0x1863},  // a product of 0 becomes the factor
        {0xF800, 3, 0xFE18},  // pure red starts from 31, 16, 8
        {0x07E0, 3, 0xC7F8},  // pure green from 8, 63, 8
        {0x001F, 3, 0xC61F},  // pure blue from 8, 16, 31
        {0x0000, 100, 0xFFFF}, // the factor itself is cut to the channel's range
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdjustColor565(c.color, c.factor), c.expected)
            << std::hex << c.color << " x " << std::dec << c.factor;
}

TEST(DrawState, SetDrawModeCapsTheLineWidth)
{
    CTavi_BackBMPDriver d;
    EXPECT_EQ(d.LineWidth(), 1);
    d.SetDrawMode(9, 0xFFFF);
    EXPECT_EQ(d.LineWidth(), 8);
    EXPECT_EQ(d.DrawColor565(), 0xFFFF);
    EXPECT_EQ(d.DrawColor32(), 0x00F8FCF8u);
    d.SetDrawMode(0, 0x001F);
    EXPECT_EQ(d.LineWidth(), 0);
}

TEST(DrawState, OneLevelOfSavedStateSecondPushOverwrites)
{
    CTavi_BackBMPDriver d;
    d.SetDrawMode(3, 0xF800);
    d.PushDrawState();
    d.SetDrawMode(5, 0x07E0);
    d.PushDrawState();
    d.SetDrawMode(7, 0x001F);
    d.PopDrawState();
    EXPECT_EQ(d.LineWidth(), 5);
    EXPECT_EQ(d.DrawColor565(), 0x07E0);
    d.SetDrawMode(2, 0x0000);
    d.PopDrawState(); // the first push is gone
    EXPECT_EQ(d.LineWidth(), 5);
    EXPECT_EQ(d.DrawColor32(), 0x0000FC00u);
}

} // namespace
} // namespace tavi::test
