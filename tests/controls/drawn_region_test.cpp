// The slider's record of where it drew: the boxes it gives back cover
// exactly the pixels added, each once, with rows of the same runs stacked,
// however many boxes were added and merged on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "controls/slider/drawn_region.h"

namespace tavi::test {
namespace {

constexpr int kWidth = 40, kHeight = 30;

// How many of the boxes cover each pixel of a kWidth x kHeight grid.
std::vector<int> Coverage(const std::vector<DrawnBox>& boxes)
{
    std::vector<int> count(kWidth * kHeight, 0);
    for (const DrawnBox& b : boxes)
        for (int y = b.y1; y <= b.y2; ++y)
            for (int x = b.x1; x <= b.x2; ++x)
                ++count[y * kWidth + x];
    return count;
}

TEST(DrawnRegion, RowsOfTheSameRunsStackIntoOneBox)
{
    DrawnRegion region;
    EXPECT_TRUE(region.Boxes().empty());
    region.Add({2, 3, 5, 4});
    region.Add({6, 5, 9, 6}); // touches the first's columns one row lower: a box of its own
    region.Add({2, 5, 5, 6}); // under the first, then beside the second: one run 2-9 in rows 5-6
    region.Add({7, 1, 3, 8});   // corners the wrong way round: nothing
    region.Add({0, -4, 9, -1}); // above row 0: nothing
    EXPECT_EQ(region.Boxes(), (std::vector<DrawnBox>{{2, 3, 5, 4}, {2, 5, 9, 6}}));
    region.Add({12, -2, 13, 0}); // from row 0 on
    EXPECT_EQ(region.Boxes(), (std::vector<DrawnBox>{{12, 0, 13, 0}, {2, 3, 5, 4}, {2, 5, 9, 6}}));
    region.Clear();
    EXPECT_TRUE(region.empty());
    EXPECT_TRUE(region.Boxes().empty());
}

TEST(DrawnRegion, AddOutsideLeavesTheHole)
{
    DrawnRegion region;
    region.AddOutside({0, 0, 9, 9}, {3, 2, 6, 7});
    region.AddOutside({4, 4, 5, 5}, {3, 2, 6, 7}); // wholly inside: nothing
    EXPECT_EQ(region.Boxes(), (std::vector<DrawnBox>{{0, 0, 9, 1}, {0, 2, 2, 7}, {7, 2, 9, 7}, {0, 8, 9, 9}}));
}

// Random boxes, some added around a hole: every pixel added is covered by
// exactly one box given back, and no other pixel.
TEST(DrawnRegion, BoxesCoverWhatWasAddedOnce)
{
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); };
    for (int round = 0; round < 200; ++round) {
        DrawnRegion region;
        std::vector<int> added(kWidth * kHeight, 0);
        const DrawnBox hole{pick(0, 20), pick(0, 15), pick(20, kWidth - 1), pick(15, kHeight - 1)};
        for (int n = pick(1, 12); n > 0; --n) {
            const int x1 = pick(0, kWidth - 1), y1 = pick(0, kHeight - 1);
            const DrawnBox box{x1, y1, std::min(kWidth - 1, x1 + pick(0, 15)), std::min(kHeight - 1, y1 + pick(0, 10))};
            const bool around = random() % 2;
            for (int y = box.y1; y <= box.y2; ++y)
                for (int x = box.x1; x <= box.x2; ++x)
                    if (!around || x < hole.x1 || x > hole.x2 || y < hole.y1 || y > hole.y2)
                        added[y * kWidth + x] = 1;
            if (around)
                region.AddOutside(box, hole);
            else
                region.Add(box);
        }
        ASSERT_EQ(Coverage(region.Boxes()), added) << "round " << round;
    }
}

// Far more boxes than are noted before a merge, most of them drawn again
// and again, strokes side by side around one hole: the merges keep every
// pixel.
TEST(DrawnRegion, ManyBoxesAreMergedWithoutLosingAPixel)
{
    std::mt19937 random(11);
    auto pick = [&](int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); };
    DrawnRegion region;
    std::vector<int> added(kWidth * kHeight, 0);
    const DrawnBox hole{10, 8, 29, 21};
    const size_t count = 3 * DrawnRegion::kMergeAt + 17;
    for (size_t n = 0; n < count; ++n) {
        const bool stroke = n % 3 != 0;
        const int x1 = pick(0, kWidth - 1), y1 = pick(0, kHeight - 1);
        const DrawnBox box = stroke ? DrawnBox{x1, 0, x1, pick(0, kHeight - 1)}
                                    : DrawnBox{x1, y1, std::min(kWidth - 1, x1 + pick(0, 3)), y1};
        for (int y = box.y1; y <= box.y2; ++y)
            for (int x = box.x1; x <= box.x2; ++x)
                if (!stroke || x < hole.x1 || x > hole.x2 || y < hole.y1 || y > hole.y2)
                    added[y * kWidth + x] = 1;
        if (stroke)
            region.AddOutside(box, hole);
        else
            region.Add(box);
        if (n % 5000 == 0 || n + 1 == count) {
            ASSERT_EQ(Coverage(region.Boxes()), added) << "after " << n + 1;
        }
    }
}

} // namespace
} // namespace tavi::test
