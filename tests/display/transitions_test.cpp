#include <gtest/gtest.h>

#include <set>

#include "tests/display/driver_test_screen.h"

namespace tavi::test {
namespace {

constexpr Rgb kOld{0, 0, 0};
constexpr Rgb kNew{128, 128, 128};

// The old page on the screen and in buffer 1, the new page in buffer 2, and a
// marker in the row padding that no frame may touch.
void PreparePages(TestScreen& s)
{
    s.Fill(kOld, kBufferOldPage);
    s.Fill(kOld);
    s.Fill(kNew, kBufferNewPage);
    for (int row = 0; row < s.height; ++row)
        for (size_t i = s.width * 3u; i < s.stride; ++i)
            s.main[row * s.stride + i] = 0x5A;
    s.driver.SelectBuffer(kBufferBackup); // effects write the main buffer whatever the target
}

bool PaddingIntact(const TestScreen& s)
{
    for (int row = 0; row < s.height; ++row)
        for (size_t i = s.width * 3u; i < s.stride; ++i)
            if (s.main[row * s.stride + i] != 0x5A)
                return false;
    return true;
}

std::string RevealedColumns(TestScreen& s)
{
    std::string row;
    for (int x = 0; x < s.width; ++x)
        row += s.Px(x, 0) == kNew ? '#' : '.';
    return row;
}

void ExpectFinishedOnNewPage(TestScreen& s)
{
    EXPECT_TRUE(std::ranges::equal(s.main, s.Bytes(kBufferNewPage)));
    EXPECT_EQ(s.driver.CurrentBuffer(), kBufferMain);
}

TEST(Fade, BlendsFortyToOneHundredTwentyPartsThenCopies)
{
    TestScreen s(7, 3);
    PreparePages(s);
    s.driver.FadeBegin();
    EXPECT_EQ(s.Px(3, 1), (Rgb{40, 40, 40})); // (0 x 88 + 128 x 40) >> 7
    for (int level = 50; level <= 120; level += 10) {
        EXPECT_TRUE(s.driver.FadeStep());
        const auto v = static_cast<uint8_t>(level);
        EXPECT_EQ(s.Px(6, 2), (Rgb{v, v, v}));
        EXPECT_EQ(s.driver.CurrentBuffer(), kBufferBackup);
    }
    EXPECT_TRUE(PaddingIntact(s));
    EXPECT_FALSE(s.driver.FadeStep()); // the tenth call
    ExpectFinishedOnNewPage(s);
}

TEST(Fade, MixesBothPages)
{
    TestScreen s(2, 2);
    s.Fill(Rgb{200, 100, 0}, kBufferOldPage);
    s.Fill(Rgb{0, 100, 200}, kBufferNewPage);
    s.driver.FadeBegin();
    // (200 x 88) >> 7 = 137, (100 x 128) >> 7 = 100, (200 x 40) >> 7 = 62.
    EXPECT_EQ(s.Px(0, 0), (Rgb{137, 100, 62}));
}

TEST(ColumnBlinds, StripsGrowOneColumnPerFrame)
{
    TestScreen s(7, 3);
    PreparePages(s);
    s.driver.VBlindsBegin(3); // strips of 7 / 3 = 2 columns, and one of 1
    EXPECT_EQ(RevealedColumns(s), "#.#.#.#");
    EXPECT_EQ(s.Px(2, 2), kNew);
    EXPECT_TRUE(s.driver.VBlindsStep());
    EXPECT_EQ(RevealedColumns(s), "#######");
    EXPECT_TRUE(PaddingIntact(s));
    EXPECT_FALSE(s.driver.VBlindsStep());
    ExpectFinishedOnNewPage(s);
}

TEST(ColumnBlinds, OneStripEndsOnTheFirstStep)
{
    TestScreen s(7, 3);
    PreparePages(s);
    s.driver.VBlindsBegin(1);
    EXPECT_EQ(RevealedColumns(s), "#......");
    EXPECT_FALSE(s.driver.VBlindsStep());
    ExpectFinishedOnNewPage(s);
}

TEST(ColumnBlinds, MoreStripsThanColumnsRevealOneColumnPerCall)
{
    TestScreen s(7, 3);
    PreparePages(s);
    s.driver.VBlindsBegin(10); // strip width 0
    EXPECT_EQ(RevealedColumns(s), "#......");
    EXPECT_TRUE(s.driver.VBlindsStep());
    EXPECT_EQ(RevealedColumns(s), "##.....");
    int calls = 2;
    while (s.driver.VBlindsStep())
        ++calls;
    EXPECT_EQ(calls + 1, 10); // the final copy comes with the tenth call
    ExpectFinishedOnNewPage(s);
}

TEST(ColumnBlinds, NoStripsShowTheNewPageAtOnce)
{
    TestScreen s(7, 3);
    PreparePages(s);
    s.driver.VBlindsBegin(0);
    ExpectFinishedOnNewPage(s);
    EXPECT_FALSE(s.driver.VBlindsStep());
}

TEST(RowBlinds, ShorterLastStripGrowsLikeTheOthers)
{
    TestScreen s(3, 7);
    PreparePages(s);
    const auto rows = [&] {
        std::string r;
        for (int y = 0; y < 7; ++y)
            r += s.Px(1, y) == kNew ? '#' : '.';
        return r;
    };
    s.driver.HBlindsBegin(3);
    EXPECT_EQ(rows(), "#.#.#.#");
    EXPECT_EQ(s.Px(2, 4), kNew); // whole rows
    EXPECT_TRUE(s.driver.HBlindsStep());
    EXPECT_EQ(rows(), "#######");
    EXPECT_TRUE(PaddingIntact(s));
    EXPECT_FALSE(s.driver.HBlindsStep());
    ExpectFinishedOnNewPage(s);

    TestScreen none(3, 7);
    PreparePages(none);
    none.driver.HBlindsBegin(0);
    ExpectFinishedOnNewPage(none);
}

int DissolveCalls(TestScreen& s, uint16_t blockSize)
{
    s.driver.DissolveBegin(blockSize);
    int calls = 1;
    while (s.driver.DissolveStep())
        ++calls;
    return calls + 1;
}

TEST(Dissolve, CallCountFollowsTheBlockGrid)
{
    struct Case {
        uint16_t w, h, p;
        int calls;
    };
    const Case cases[] = {
        {40, 20, 5, 8},     // blocks of at least 10: 4 x 2
        {400, 200, 255, 2}, // at most 200: 2 x 1
        {800, 480, 100, 40},
        {2100, 10, 10, 191}, // raised to 11 so that 200 columns suffice: 191 columns
        {5, 5, 10, 2},       // one block: begin shows it, the first step ends
    };
    for (const Case& c : cases) {
        TestScreen s(c.w, c.h);
        PreparePages(s);
        EXPECT_EQ(DissolveCalls(s, c.p), c.calls) << c.w << "x" << c.h << " p " << c.p;
        ExpectFinishedOnNewPage(s);
    }
}

// Centre pixels of the 3 x 2 blocks of 10 on a 30 x 20 screen.
std::string RevealedBlocks(TestScreen& s)
{
    std::string blocks;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            blocks += s.Px(c * 10 + 5, r * 10 + 5) == kNew ? '#' : '.';
    return blocks;
}

TEST(Dissolve, ShownBlockPassesToItsFirstHiddenNeighbour)
{
    auto random = std::make_unique<ScriptedRandom>(std::vector<uint32_t>{0}); // always block (0, 0)
    ScriptedRandom* script = random.get();
    TestScreen s(30, 20, std::move(random));
    PreparePages(s);
    s.driver.DissolveBegin(10);
    EXPECT_EQ(script->restarts, 1);
    // Blocks listed row 0 then row 1. Order from (0, 0): below (0, 1),
    // right-below (1, 1), left-below (2, 1) (wrapping), right (1, 0), left (2, 0).
    EXPECT_EQ(RevealedBlocks(s), "#.." "...");
    // Blocks copy one pixel more on the right and bottom: their shared border.
    EXPECT_EQ(s.Px(10, 10), kNew);
    EXPECT_EQ(s.Px(11, 10), kOld);
    const char* expected[] = {"#.." "#..", "#.." "##.", "#.." "###", "##." "###"};
    for (const char* blocks : expected) {
        EXPECT_TRUE(s.driver.DissolveStep());
        EXPECT_EQ(RevealedBlocks(s), blocks);
    }
    EXPECT_FALSE(s.driver.DissolveStep());
    ExpectFinishedOnNewPage(s);
}

TEST(Dissolve, AStuckGeneratorStillReachesEveryBlock)
{
    // Block (0, 0) and its neighbours are shown after three calls; the
    // generator never leaves (0, 0), so the remaining blocks are found in grid order.
    TestScreen s(50, 10, std::make_unique<ScriptedRandom>(std::vector<uint32_t>{0}));
    PreparePages(s);
    EXPECT_EQ(DissolveCalls(s, 10), 5);
    ExpectFinishedOnNewPage(s);
}

TEST(Dissolve, NoScreenEndsAtOnce)
{
    CTavi_BackBMPDriver d;
    d.DissolveBegin(10);
    EXPECT_FALSE(d.DissolveStep());
    EXPECT_EQ(d.CurrentBuffer(), kBufferMain);
}

TEST(Dissolve, SameSecondSameSequence)
{
    const auto run = [] {
        TestScreen s(60, 40, std::make_unique<ClockSeededRandom>([] { return int64_t{1700000000}; }));
        PreparePages(s);
        std::vector<std::vector<uint8_t>> frames;
        s.driver.DissolveBegin(10);
        frames.push_back(s.main);
        while (s.driver.DissolveStep())
            frames.push_back(s.main);
        return frames;
    };
    const auto first = run();
    EXPECT_EQ(first.size(), 23u); // 24 blocks: begin and 22 steps draw, the 23rd step ends
    EXPECT_EQ(run(), first);
}

} // namespace
} // namespace tavi::test
