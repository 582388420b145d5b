// Decoded PNG pictures kept between draws: what is drawn always follows the
// bytes drawn from, failures are told every time, and the budget holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/png_picture_cache.h"
#include "tests/display/picture_fixture.h"
#include "writers/png_writer.h"

namespace tavi::test {
namespace {

std::vector<uint8_t> OnePixelPng(uint64_t rgba)
{
    PngPixels p(1, 1, 6, 8);
    p.SetPixel(0, 0, rgba);
    return EncodePng(p);
}

class CountingSink final : public PngMessageSink {
public:
    void ShowPngMessage(std::string_view) override { ++messages; }
    int messages = 0;
};

TEST(PngPictureCache, DrawsFollowTheBytesOfFilesAndItems)
{
    PictureScreen s(2, 1);
    s.Load({PngItem(1, 1, OnePixelPng(0xFF0000FF))});
    const std::string path = s.file.folder() + "face.png";
    ASSERT_TRUE(s.file.WriteFile("face.png", OnePixelPng(0x00FF00FF)));
    EXPECT_EQ(s.driver.DrawPng(0, 0, 0, {}, nullptr, nullptr), kPictureDrawn);
    EXPECT_EQ(s.driver.DrawPng(1, 0, 0, path, nullptr, nullptr), kPictureDrawn);
    EXPECT_EQ(s.Px(0, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(s.Px(1, 0), (Rgb{0, 255, 0}));

    // The file changes under the same name, the document is reopened with another item 0.
    ASSERT_TRUE(s.file.WriteFile("face.png", OnePixelPng(0x0000FFFF)));
    s.Load({PngItem(1, 1, OnePixelPng(0xFFFFFFFF))});
    EXPECT_EQ(s.driver.DrawPng(0, 0, 0, {}, nullptr, nullptr), kPictureDrawn);
    EXPECT_EQ(s.driver.DrawPng(1, 0, 0, path, nullptr, nullptr), kPictureDrawn);
    EXPECT_EQ(s.Px(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(s.Px(1, 0), (Rgb{255, 0, 0}));
}

TEST(PngPictureCache, ABrokenPictureIsToldEveryTime)
{
    PictureScreen s(2, 1);
    std::vector<uint8_t> broken = OnePixelPng(0xFF0000FF);
    broken.resize(broken.size() - 20);
    s.Load({PngItem(1, 1, broken)});
    CountingSink sink;
    s.driver.SetPngMessageSink(&sink);
    EXPECT_EQ(s.driver.DrawPng(0, 0, 0, {}, nullptr, nullptr), kPngNotDrawn);
    EXPECT_EQ(s.driver.DrawPng(0, 0, 0, {}, nullptr, nullptr), kPngNotDrawn);
    EXPECT_EQ(sink.messages, 2);
}

TEST(PngPictureCache, KeepsWithinItsBudgetTheLeastRecentlyUsedGoingFirst)
{
    PngPictureCache cache;
    // Three pictures of a third of the budget each (encoded bytes included): the third pushes out the oldest.
    const size_t third = PngPictureCache::kBudget / 3 - 16;
    std::vector<std::vector<uint8_t>> pixels;
    for (uint8_t k = 0; k < 4; ++k)
        pixels.emplace_back(third, uint8_t(k + 1));
    const std::vector<std::vector<uint8_t>> encoded{{1, 2, 3}, {1, 2, 4}, {9}, {1, 2}};
    auto keep = [&](size_t k) {
        return cache.Keep(encoded[k], ArgbPicture{pixels[k], uint32_t(third / 4), 1});
    };
    EXPECT_EQ(keep(0).bgra[0], 1);
    keep(1);
    ASSERT_TRUE(cache.Find(encoded[0])); // now the most recent
    keep(2);
    keep(3);
    EXPECT_FALSE(cache.Find(encoded[1]));
    const std::optional<ArgbPicture> first = cache.Find(encoded[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bgra.size(), third);
    EXPECT_EQ(first->bgra[third - 1], 1);
    EXPECT_EQ(first->width, third / 4);
    EXPECT_FALSE(cache.Find(std::vector<uint8_t>{1, 2, 3, 4})); // a prefix of the bytes is not a match
    EXPECT_FALSE(cache.Find(std::vector<uint8_t>{1}));

    // One larger than the budget is handed back as it came, and nothing is pushed out.
    const std::vector<uint8_t> huge(PngPictureCache::kBudget, 7);
    const ArgbPicture passed = cache.Keep(encoded[2], ArgbPicture{huge, 1, 1});
    EXPECT_EQ(passed.bgra.data(), huge.data());
    EXPECT_TRUE(cache.Find(encoded[0]));
}

} // namespace
} // namespace tavi::test
