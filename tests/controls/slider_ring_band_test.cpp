// A bevel's rings gathered as a band: the band with the rings it did not
// take covers exactly the pixels of all the rings' strokes, wherever the
// thumb lies on the screen and however many rings run past it.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "controls/slider/ring_band.h"
#include "display/frame_strokes.h"

namespace tavi::test {
namespace {

struct Screen {
    uint32_t width, height;
};

void Paint(std::vector<char>& pixels, const Screen& s, const DrawnBox& b)
{
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x) {
            ASSERT_TRUE(x >= 0 && y >= 0 && x < int(s.width) && y < int(s.height));
            pixels[size_t(y) * s.width + size_t(x)] = 1;
        }
}

// The pixels every stroke sets, and those of the band and the rings it left; how many rings it took.
int Compare(const Screen& s, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t lines)
{
    std::vector<char> strokes(size_t(s.width) * s.height), gathered(strokes.size());
    RingBand band;
    std::array<DrawnBox, 4> ring{};
    size_t n = 0;
    int taken = 0;
    ForEachBevelStroke(x1, y1, x2, y2, lines, [&](const ThinStroke& stroke, bool) {
        ring[n] = ThinStrokeBox(stroke, s.width, s.height);
        Paint(strokes, s, ring[n]);
        if (++n < 4)
            return;
        n = 0;
        if (band.Take(ring))
            ++taken;
        else
            for (const DrawnBox& b : ring)
                Paint(gathered, s, b);
    });
    for (const DrawnBox& b : band.Boxes())
        Paint(gathered, s, b);
    EXPECT_EQ(gathered, strokes) << s.width << "x" << s.height << " ring box " << x1 << "," << y1 << "-" << x2
                                 << "," << y2 << " lines " << int(lines);
    return taken;
}

TEST(SliderRingBand, RingsOnTheScreenMakeOneBandAndRunOutwardsPastTheirBox)
{
    // 20 x 20, 40 rings: inwards to the middle, then outwards 30 pixels past the box.
    EXPECT_EQ(Compare({200, 150}, 80, 60, 99, 79, 40), 40);
    // One ring only, a box one pixel wide, one row high.
    EXPECT_EQ(Compare({50, 50}, 10, 10, 30, 20, 1), 1);
    // A box one pixel wide: its rings cross at once, and some are kept one by one.
    Compare({50, 50}, 10, 10, 10, 30, 3);
    Compare({50, 50}, 10, 10, 30, 10, 3);
    // 255 rings past the top and the bottom of an 800 x 480 screen.
    EXPECT_EQ(Compare({800, 480}, 512, 230, 531, 249, 255), 255);
}

TEST(SliderRingBand, RingsCutAtTheScreensEdgesKeepExactlyTheirPixels)
{
    std::mt19937 random(7);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 3000; ++i) {
        const Screen s{uint32_t(pick(1, 48)), uint32_t(pick(1, 40))};
        const int x1 = pick(0, 60), y1 = pick(0, 50);
        const int x2 = pick(0, 60), y2 = pick(0, 50);
        Compare(s, uint16_t(x1), uint16_t(y1), uint16_t(x2), uint16_t(y2), uint8_t(pick(0, 80)));
        if (HasFailure())
            return;
    }
    // Near the largest coordinates.
    Compare({60, 60}, 65530, 65530, 65535, 65535, 20);
    Compare({60, 60}, 65500, 20, 65535, 30, 255);
}

} // namespace
} // namespace tavi::test
