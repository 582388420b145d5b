/*
 * Checks DrawPng and DrawPngCrop on PNG items, raw BGRA items and PNG files. The cases cover
 * result codes, failure messages sent through a PngMessageSink, alpha blending with rounding,
 * clipping with the drawn size reported, and restoring an earlier rectangle from the backup buffer
 * or from saved pixels. One case makes a second draw from inside the message sink while another
 * draw is failing. PNG colours are drawn at 8 bits, so a full channel reads 255 where RGB565 items
 * give 248.
 */
#include <gtest/gtest.h>

#include "display/png/png_image.h"
#include "tests/display/picture_fixture.h"
#include "writers/png_writer.h"

namespace tavi::test {
namespace {

const std::map<Rgb, char> kLegend{{kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}};

class RecordingSink final : public PngMessageSink {
public:
    // Keeps each message shown, in order.
    void ShowPngMessage(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

// A 3 x 2 RGBA PNG: red, green, blue / opaque white, half-transparent black, transparent.
std::vector<uint8_t> SmallPng()
{
    // Colour type 6 is 8-bit RGBA, so each value below is 0xRRGGBBAA.
    PngPixels p(3, 2, 6, 8);
    const uint64_t rgba[] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0x00000080, 0x12345600};
    for (uint32_t i = 0; i < 6; ++i)
        p.SetPixel(i % 3, i / 3, rgba[i]);
    return EncodePng(p);
}

TEST(DrawPng, ResultsByPositionIndexAndType)
{
    PictureScreen s(4, 4);
    s.Load({JpegItem(2, 2, {1, 2}), PngItem(3, 2, {0x89, 'P', 'N', 'G'}), BgraItem(1, 1, {0xFF000000})});
    RecordingSink sink;
    s.driver.SetPngMessageSink(&sink);
    // A position past the right or bottom edge, or index 3 past the three items, gives
    // kPngRefused.
    EXPECT_EQ(s.driver.DrawPng(4, 0, 2, {}, nullptr, nullptr), kPngRefused);
    EXPECT_EQ(s.driver.DrawPng(0, 4, 2, {}, nullptr, nullptr), kPngRefused);
    EXPECT_EQ(s.driver.DrawPng(0, 0, 3, {}, nullptr, nullptr), kPngRefused);
    // The JPEG item and the PNG item with a broken body both give kPngNotDrawn, and only one
    // message is shown across the two calls.
    EXPECT_EQ(s.driver.DrawPng(0, 0, 0, {}, nullptr, nullptr), kPngNotDrawn);
    EXPECT_EQ(s.driver.DrawPng(0, 0, 1, {}, nullptr, nullptr), kPngNotDrawn);
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(s.driver.DrawPng(0, 0, 0, s.file.folder() + "missing.png", nullptr, nullptr), kPngNotDrawn);
    // Item 2 is raw BGRA and draws.
    EXPECT_EQ(s.driver.DrawPng(0, 0, 2, {}, nullptr, nullptr), kPictureDrawn);
}

TEST(DrawPng, DecodesAndBlendsWithRounding)
{
    PictureScreen s(4, 3);
    s.Load({PngItem(3, 2, SmallPng())});
    s.Fill(Rgb{255, 255, 255});
    uint16_t w = 0, h = 0;
    EXPECT_EQ(s.driver.DrawPng(1, 1, 0, {}, &w, &h), 0);
    // Blue comes first in Rgb, so this is full red.
    EXPECT_EQ(s.Px(1, 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(s.Px(2, 1), (Rgb{0, 255, 0}));
    EXPECT_EQ(s.Px(3, 1), (Rgb{255, 0, 0}));
    EXPECT_EQ(s.Px(1, 2), (Rgb{255, 255, 255}));
    // The blend is (background x (256 - alpha) + colour x alpha + 128) >> 8. With alpha 0x80 both
    // weights are 128.
    EXPECT_EQ(s.Px(2, 2), (Rgb{128, 128, 128})); // (255 x 128 + 0 x 128 + 128) >> 8
    EXPECT_EQ(s.Px(3, 2), (Rgb{255, 255, 255})); // alpha 0 leaves the pixel
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
}

TEST(DrawPng, RawBgraBlendPerChannel)
{
    // Alpha 77 of (10, 200, 90) over (250, 4, 100):
    // blue (250 x 179 + 90 x 77 + 128) >> 8 = 202, green (4 x 179 + 200 x 77 + 128) >> 8 = 63,
    // red (100 x 179 + 10 x 77 + 128) >> 8 = 73.
    PictureScreen s(2, 1);
    // 0x4D0AC85A reads as alpha 0x4D = 77, red 10, green 200, blue 90, so 0xFFF80000 elsewhere is
    // opaque red 248.
    s.Load({BgraItem(1, 1, {0x4D0AC85A})});
    s.Set(0, 0, Rgb{250, 4, 100});
    s.driver.DrawPng(0, 0, 0, {}, nullptr, nullptr);
    EXPECT_EQ(s.Px(0, 0), (Rgb{202, 63, 73}));
}

TEST(DrawPng, ClipsAndReportsTheDrawnSize)
{
    PictureScreen s(4, 3);
    s.Load({BgraItem(3, 2, std::vector<uint32_t>(6, 0xFFF80000))});
    uint16_t w = 0, h = 0;
    // A 3 x 2 item at (2, 2) on a 4 x 3 screen keeps a 2 x 1 part, and that drawn size is what
    // comes back.
    s.driver.DrawPng(2, 2, 0, {}, &w, &h);
    EXPECT_EQ(s.Picture(kRed), (Rows{"....", "....", "..##"}));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
}

TEST(DrawPng, RestoresThePreviousRectangleFirst)
{
    PictureScreen s(6, 3);
    s.Load({BgraItem(1, 1, {0xFFF80000})});
    s.Fill(kGreen, kBufferBackup);
    s.Fill(kBlue);
    uint16_t w = 0, h = 0;
    s.driver.DrawPng(1, 0, 0, {}, &w, &h); // in values 0: nothing restored
    EXPECT_EQ(s.Picture(kLegend), (Rows{"brbbbb", "bbbbbb", "bbbbbb"}));
    w = 3;
    h = 1;
    // The in values act as inclusive right and bottom edges, so columns 1 to 3 of rows 0 and 1
    // turn green, and then the red pixel is drawn at (1, 0).
    s.driver.DrawPng(1, 0, 0, {}, &w, &h); // restores (1, 0)-(3, 1) from the backup
    EXPECT_EQ(s.Picture(kLegend), (Rows{"brggbb", "bgggbb", "bbbbbb"}));
    // With saved pixels: they are written instead of the backup.
    std::vector<uint8_t> saved(3 * 2 * 3, 0);
    w = 3;
    h = 1;
    s.driver.DrawPng(1, 0, 0, {}, &w, &h, saved);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"br..bb", "b...bb", "bbbbbb"}));
}

// A message box runs the event loop, where another picture may be drawn
// through the same item block before the failed draw returns.
class DrawingSink final : public PngMessageSink {
public:
    explicit DrawingSink(CTavi_BackBMPDriver& driver) : driver_(driver) {}
    // Draws item 1 while the failure message for another draw is being shown.
    void ShowPngMessage(std::string_view) override { driver_.DrawPng(0, 0, 1, {}, nullptr, nullptr); }

private:
    CTavi_BackBMPDriver& driver_;
};

TEST(DrawPng, ADrawWhileTheFailureIsShownLeavesTheFailedDrawHarmless)
{
    PictureScreen s(4, 2);
    // Item 1 is a 64 x 64 red BGRA picture that covers the whole screen.
    s.Load({PngItem(3, 2, {0x89, 'P', 'N', 'G'}), BgraItem(64, 64, std::vector<uint32_t>(64 * 64, 0xFFF80000))});
    DrawingSink sink(s.driver);
    s.driver.SetPngMessageSink(&sink);
    EXPECT_EQ(s.driver.DrawPng(0, 0, 0, {}, nullptr, nullptr), kPngNotDrawn);
    // The nested red draw is still whole after the failed draw returns.
    EXPECT_EQ(s.Picture(kRed), (Rows{"####", "####"}));
}

TEST(DrawPngCrop, DrawsPartOfPngAndBgraItems)
{
    PictureScreen s(4, 2);
    s.Load({PngItem(3, 2, SmallPng()), BgraItem(2, 1, {0xFFF80000, 0xFF00FC00}), JpegItem(1, 1, {0})});
    s.Fill(kGrey);
    // From source x 1 of the PNG item: green, then blue.
    s.driver.DrawPngCrop(0, 0, 2, 5, 1, 0, 0, 1);
    // Source x 1 of the BGRA item is 0xFF00FC00, opaque green 252, which matches kGreen.
    s.driver.DrawPngCrop(3, 0, 5, 5, 1, 0, 1, 0);
    s.driver.DrawPngCrop(3, 1, 5, 5, 0, 0, 2, 0); // not a PNG or BGRA item
    // Source x 2 equals the BGRA item's width, so nothing is drawn.
    s.driver.DrawPngCrop(2, 1, 5, 5, 2, 0, 1, 0); // source x at the width
    EXPECT_EQ(s.Px(0, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(s.Px(1, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(s.Px(3, 0), kGreen);
    EXPECT_EQ(s.Px(3, 1), kGrey);
    EXPECT_EQ(s.Px(2, 1), kGrey);
}

} // namespace
} // namespace tavi::test
