/*
 * Checks the 3600-entry sine table, one entry per tenth of a degree scaled by 1024, against
 * hand-worked values and the library sine, and checks the CosineOf and SineOf helpers that read it
 * with wrapping angles.
 */
#include "display/sine_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavi {
namespace {

TEST(SineTable, ValuesAtKeyAngles)
{
    struct Case {
        int angle;
        int value;
    };
    // 1024 x sin + 0.5, truncated toward zero: negative halves round up.
    for (const Case& c : {Case{0, 0}, {1, 2}, {300, 512}, {450, 724}, {900, 1024}, {1800, 0}, {1801, -1},
                          {2100, -511}, {2700, -1023}, {3599, -1}})
        EXPECT_EQ(SineTable[c.angle], c.value) << c.angle;
}

TEST(SineTable, EveryEntryMatchesTheLibrarySine)
{
    // Angle 1801 traces as 1024 x sin(180.1 degrees) = -1.79, plus 0.5 gives -1.29, and the cast
    // to int16_t truncates that to -1.
    for (int i = 0; i < 3600; ++i)
        ASSERT_EQ(SineTable[i], static_cast<int16_t>(1024 * std::sin(i * 0.1 * M_PI / 180) + 0.5)) << i;
}

// CosineOf(1800) reads entry 2700, where -1024 + 0.5 truncates to -1023; 3600 and 4500 wrap back
// to entries 900 and 900.
TEST(SineTable, CosineIsTheEntryAQuarterTurnOnAndAnglesWrap)
{
    EXPECT_EQ(CosineOf(0), 1024);
    EXPECT_EQ(CosineOf(900), 0);
    EXPECT_EQ(CosineOf(1800), -1023);
    EXPECT_EQ(CosineOf(2700), 0);
    EXPECT_EQ(CosineOf(3600), 1024);
    EXPECT_EQ(SineOf(3600 + 900), 1024);
}

} // namespace
} // namespace tavi
