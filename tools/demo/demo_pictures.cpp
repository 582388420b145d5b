/*
 * Generates the demo's picture items in code. Most functions write the item's data directly in the
 * layout that the item's first field names: little-endian RGB565 words, a palette followed by
 * indices, or colour-and-count runs. The others hand samples to the PNG or JPEG encoder or draw on
 * a Canvas. The spinner, the button faces and the dial blend their edges into a given page colour,
 * so they show no fringe when placed on that page.
 */
#include "tools/demo/demo_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "writers/jpeg_writer.h"
#include "writers/picture_items.h"
#include "writers/png_writer.h"
#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_elements.h"

namespace tavi::demo {

using test::PutU16Le;
using test::TvrItem;

TvrItem Background()
{
    TvrItem item{0x10, kScreenWidth, kScreenHeight, 0, {}};
    for (uint32_t y = 0; y < kScreenHeight; ++y)
        for (uint32_t x = 0; x < kScreenWidth; ++x)
            PutU16Le(item.data, Rgb565(16 + x / 16, 40 + y / 8, 96 + y / 4));
    return item;
}

TvrItem Palette256Ramp()
{
    TvrItem item{8, kPictureW, kPictureH, 0, {}};
    for (uint32_t i = 0; i < 256; ++i)
        PutU16Le(item.data, Rgb565(i, 255 - i, 128));
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; ++x)
            item.data.push_back(uint8_t((x * 2 + y) & 0xFF));
    return item;
}

TvrItem Rgb565Checker(uint16_t width)
{
    TvrItem item{0x10, width, kPictureH, 0, {}};
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < width; ++x)
            PutU16Le(item.data, ((x / 10 + y / 10) % 2) ? Rgb565(240, 200, 40) : Rgb565(40, 40, 40));
    return item;
}

TvrItem RunLengthStripes()
{
    TvrItem item{0x11, kPictureW, kPictureH, 0, {}};
    const uint16_t colors[] = {0xF800, 0xFD20, 0xFFE0, 0x07E0, 0x001F, 0x781F};
    for (uint32_t stripe = 0; stripe < 6; ++stripe) {
        uint32_t rows = stripe < 5 ? 13 : kPictureH - 65;
        PutU16Le(item.data, colors[stripe]);
        // Each run is a colour followed by a pixel count. Five stripes of 13 rows hold 13 * 120 =
        // 1560 pixels each, and the last takes the remaining 80 - 65 = 15 rows, for 9600 pixels in
        // all.
        PutU16Le(item.data, uint16_t(rows * kPictureW));
    }
    return item;
}

TvrItem PngBadge()
{
    test::PngPixels pixels(kPictureW, kPictureH, 6, 8);
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; ++x) {
            int64_t dx = int64_t(x) - kPictureW / 2, dy = int64_t(y) - kPictureH / 2;
            // Scaling dx by 4/9 makes the region d2 <= 1600 an ellipse that reaches dx 60 and dy
            // 40, so it touches the picture's edges.
            int64_t d2 = dx * dx * 4 / 9 + dy * dy;
            // Alpha falls from 255 at the centre to 255 - 127 = 128 at the rim, and is 0 outside
            // the ellipse.
            uint64_t alpha = d2 > 1600 ? 0 : 255 - uint64_t(d2 * 255 / 1600) / 2;
            pixels.SetPixel(x, y, uint64_t(0x20) << 24 | uint64_t(0xC0 - y) << 16 | uint64_t(0xFF) << 8 | alpha);
        }
    TvrItem item{0x21, kPictureW, kPictureH, 0, {}};
    item.data = test::EncodePng(pixels);
    return item;
}

TvrItem Palette16Bars(uint16_t width)
{
    TvrItem item{4, width, kPictureH, 0, {}};
    for (uint32_t i = 0; i < 16; ++i)
        PutU16Le(item.data, Rgb565(i * 17, i * 17, 255 - i * 17));
    // 15 bars across the picture (8 pixels wide in the format picture); a
    // picture narrower than 15 pixels shows a bar a pixel.
    const uint32_t bar = std::max<uint32_t>(width / 15, 1);
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < width; x += 2) {
            // The high nibble is the left pixel. Width 120 gives 8-pixel bars and width 240 gives
            // 16-pixel bars; in both cases the last pixel falls in bar 14.
            uint8_t left = uint8_t((x / bar) & 15), right = uint8_t(((x + 1) / bar) & 15);
            item.data.push_back(uint8_t(left << 4 | right));
        }
    return item;
}

TvrItem JpegPhoto()
{
    std::vector<uint8_t> samples;
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; ++x) {
            // The sun is a disc of radius 14 centred at (84, 22). The hill lies below the curve 50
            // + x² / 900, which is 59 at x 90. The sun is drawn over the hill, and the hill over
            // the sky.
            bool sun = (int(x) - 84) * (int(x) - 84) + (int(y) - 22) * (int(y) - 22) < 196;
            bool hill = y > 50 + (x * x) / 900;
            samples.push_back(uint8_t(sun ? 255 : hill ? 40 : 90 + y));
            samples.push_back(uint8_t(sun ? 220 : hill ? 140 + y / 2 : 150 + y));
            samples.push_back(uint8_t(sun ? 60 : hill ? 50 : 230));
        }
    TvrItem item{0x20, kPictureW, kPictureH, 0, {}};
    item.data = test::EncodeJpeg(kPictureW, kPictureH, 3, samples, 90);
    return item;
}

TvrItem SpinnerFrame(uint32_t lit, uint32_t pageRgb)
{
    TvrItem item{0x10, kSpinnerSize, kSpinnerSize, 0, {}};
    const double pi = 3.14159265358979;
    for (uint32_t y = 0; y < kSpinnerSize; ++y)
        for (uint32_t x = 0; x < kSpinnerSize; ++x) {
            double cover = 0.0;
            uint32_t dot = 0;
            for (uint32_t i = 0; i < kSpinnerFrames; ++i) {
                double cx = 30 + 21 * std::cos(2 * pi * i / kSpinnerFrames);
                double cy = 30 + 21 * std::sin(2 * pi * i / kSpinnerFrames);
                // Eight dots of radius 6.5 sit on a ring of radius 21 around (30, 30). Each pixel
                // takes the dot that covers it most, with coverage running from 0 to 1 over the
                // last pixel of the edge.
                double c = std::clamp(6.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy), 0.0, 1.0);
                if (c > cover)
                    cover = c, dot = i;
            }
            uint32_t shade = (dot + kSpinnerFrames - lit) % kSpinnerFrames; // 0 lit, then fading
            // Shade counts the frames since the dot was lit, so brightness falls from 255 for the
            // lit dot to 255 - 7 * 28 = 59.
            uint32_t bright = 255 - shade * 28;
            uint32_t colour = bright << 16 | (bright * 3 / 4) << 8 | 0x40;
            uint32_t rgb[3];
            for (int c = 0; c < 3; ++c) {
                int shift = 16 - 8 * c;
                uint32_t page = (pageRgb >> shift) & 0xFF, v = (colour >> shift) & 0xFF;
                // Coverage blends the dot colour into the page colour, so a pixel with no coverage
                // is exactly the page colour.
                rgb[c] = uint32_t(page * (1.0 - cover) + v * cover);
            }
            PutU16Le(item.data, Rgb565(rgb[0], rgb[1], rgb[2]));
        }
    return item;
}

TvrItem ButtonFace(uint32_t top, uint32_t bottom, uint32_t pageRgb)
{
    Canvas canvas(kButtonW, kButtonH, pageRgb);
    // The canvas starts in the page colour, so the rounded corners show the page around the face.
    canvas.Face({0, 0, kButtonW - 1, kButtonH - 1}, top, bottom, 10.0);
    return test::Rgb565Item(kButtonW, kButtonH, canvas.Rgb565());
}

TvrItem PressedBackground()
{
    TvrItem item{0x10, kScreenWidth, kScreenHeight, 0, {}};
    for (uint32_t y = 0; y < kScreenHeight; ++y)
        for (uint32_t x = 0; x < kScreenWidth; ++x)
            PutU16Le(item.data, Rgb565((16 + x / 16) / 2, (40 + y / 8) / 2, 200 - y / 4));
    return item;
}

TvrItem DialFace()
{
    constexpr int kSide = 200, kMid = 100;
    std::vector<uint16_t> px(kSide * kSide, 0x0010);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            int d2 = (x - kMid) * (x - kMid) + (y - kMid) * (y - kMid);
            if (d2 <= 96 * 96)
                px[size_t(y * kSide + x)] = d2 >= 90 * 90 ? 0xFFFF : (y <= kMid ? kDialFaceUpper : kDialFaceLower);
        }
    return test::Rgb565Item(kSide, kSide, px);
}

// Tapered, opaque red, soft edges.
TvrItem BgraNeedle()
{
    std::vector<uint32_t> px(80 * 9, 0);
    for (int x = 0; x < 80; ++x) {
        // The half-width grows from 1 at x 0 to 4 at x 79. The rim rows differ from the core only
        // in the top byte, 0x80 against 0xFF.
        int half = 1 + x * 3 / 79;
        for (int y = 4 - half; y <= 4 + half; ++y)
            px[size_t(y * 80 + x)] = (y == 4 - half || y == 4 + half) ? 0x80FF2020u : 0xFFFF2020u;
    }
    return test::BgraItem(80, 9, px);
}

// Yellow on its key colour (its top-left pixel). The rotation blends the key
// into the needle's rim, so the key is a grey between the face's two halves:
// the rim then shades into the face instead of showing a fringe of the key.
TvrItem Rgb565Needle()
{
    std::vector<uint16_t> px(80 * 9, kRgb565NeedleKey);
    for (int x = 0; x < 80; ++x) {
        // The half-width runs from 0 to 3, so the tip at x 0 is the single row y 4.
        int half = x * 3 / 79;
        for (int y = 4 - half; y <= 4 + half; ++y)
            px[size_t(y * 80 + x)] = 0xFFE0;
    }
    return test::Rgb565Item(80, 9, px);
}

} // namespace tavi::demo
