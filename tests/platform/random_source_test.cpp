/*
 * Checks that SeededRandom follows a fixed rand sequence. ClockSeededRandom, given a clock in
 * seconds, reseeds on each Restart, so the same second repeats the sequence; every value stays
 * within 0 to 32767.
 */
#include <gtest/gtest.h>

#include "platform/random_source.h"

namespace tavi {
namespace {

TEST(SeededRandom, FollowsTheClassicRandSequence)
{
    SeededRandom r(1);
    EXPECT_EQ(r.Next(), 41u);
    EXPECT_EQ(r.Next(), 18467u);
    EXPECT_EQ(r.Next(), 6334u);
    EXPECT_EQ(r.Next(), 26500u);
}

TEST(ClockSeededRandom, RestartSeedsFromTheClockInSeconds)
{
    int64_t now = 1000;
    ClockSeededRandom r([&] { return now; });
    r.Restart();
    const uint32_t a = r.Next();
    const uint32_t b = r.Next();
    r.Restart(); // same second: same sequence
    EXPECT_EQ(r.Next(), a);
    EXPECT_EQ(r.Next(), b);
    now = 1001;
    r.Restart();
    EXPECT_NE(std::pair(r.Next(), r.Next()), std::pair(a, b));
    for (int i = 0; i < 1000; ++i)
        EXPECT_LE(r.Next(), 32767u);
}

} // namespace
} // namespace tavi
