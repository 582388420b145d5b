// Full-screen pictures at 800 x 480 (JPEG, PNG, RGB565) and a 200 x 200
// needle turned about its pivot, each drawn from a loaded resource document
// (the item bytes are read per draw, as the driver always does). Encoding
// the fixtures is done before each timed loop.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "display/back_bmp_driver.h"
#include "writers/jpeg_writer.h"
#include "tests/support/picture_doc.h"
#include "writers/picture_items.h"
#include "writers/png_writer.h"

namespace {

using namespace tavi;
using namespace tavi::test;

// The screen size is also the Scene's frame size. The needle is a square kNeedle pixels on a side,
// so its pivot passed below is (100, 100).
constexpr uint16_t kW = 800, kH = 480, kNeedle = 200;

uint8_t Wave(uint32_t x, uint32_t y, uint32_t k)
{
    // The channel index k sets the weights: k = 0, 1, 2 weight x by 1, 2, 3 and y by 3, 2, 1, and
    // the product term makes rows differ. Masking keeps the low byte; for example x = 10, y = 0, k
    // = 0 gives 10.
    return uint8_t((x * (k + 1) + y * (3 - k) + (x * y >> 7)) & 0xFF);
}

TvrItem JpegScreen()
{
    std::vector<uint8_t> rgb;
    // Three bytes per pixel, rows top to bottom, make 800 * 480 * 3 = 1,152,000 bytes.
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            rgb.insert(rgb.end(), {Wave(x, y, 0), Wave(x, y, 1), Wave(x, y, 2)});
    return JpegItem(kW, kH, EncodeJpeg(kW, kH, 3, rgb, 90));
}

TvrItem PngScreen()
{
    // PNG colour type 6 at bit depth 8 is 8-bit RGBA.
    PngPixels p(kW, kH, 6, 8);
    // Each pixel packs red, green, blue and a fixed alpha of 0xC0 from the high byte down.
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            p.SetPixel(x, y, uint64_t(Wave(x, y, 0)) << 24 | Wave(x, y, 1) << 16 | Wave(x, y, 2) << 8 | 0xC0);
    return PngItem(kW, kH, EncodePng(p));
}

TvrItem Rgb565Screen()
{
    std::vector<uint16_t> px;
    // Channel 0 fills the high byte and channel 2 the low byte, so the 565 fields take bits from
    // both.
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            px.push_back(uint16_t(Wave(x, y, 0) << 8 | Wave(x, y, 2)));
    return Rgb565Item(kW, kH, px);
}

// A bar 20 pixels wide down the middle of a transparent square, pivot at its centre.
TvrItem NeedleBgra()
{
    std::vector<uint32_t> px(kNeedle * kNeedle, 0);
    // The bar covers x 90 to 109 and y 10 to 119, so it ends 20 rows past the pivot.
    for (uint32_t y = 10; y < kNeedle / 2 + 20; ++y)
        for (uint32_t x = kNeedle / 2 - 10; x < kNeedle / 2 + 10; ++x)
            px[y * kNeedle + x] = 0xFFE02010;
    return BgraItem(kNeedle, kNeedle, px);
}

TvrItem Needle565()
{
    std::vector<uint16_t> px(kNeedle * kNeedle, 0xF81F);
    // The same bounds as the BGRA needle, drawn on a distinct background value.
    for (uint32_t y = 10; y < kNeedle / 2 + 20; ++y)
        for (uint32_t x = kNeedle / 2 - 10; x < kNeedle / 2 + 10; ++x)
            px[y * kNeedle + x] = 0xF800;
    return Rgb565Item(kNeedle, kNeedle, px);
}

// A document holding one item at index 0, drawn into an 800 x 480 screen.
struct Scene {
    explicit Scene(TvrItem item)
    {
        TvrWriter writer;
        writer.header.width = kW;
        writer.header.height = kH;
        writer.AddItem(std::move(item));
        // The && short-circuits, so the screen is attached only if the document opened.
        ok = file.Open(writer) && driver.AttachScreen(kW, kH, screen);
        driver.SetDocument(&file.doc());
    }
    PictureDoc file;
    // The buffer is sized before the constructor body runs, and AttachScreen writes into it there.
    std::vector<uint8_t> screen = std::vector<uint8_t>(FrameBytes(kW, kH));
    CTavi_BackBMPDriver driver;
    bool ok = false;
};

void BM_DrawJpeg800x480(benchmark::State& state)
{
    Scene s(JpegScreen());
    for (auto _ : state)
        if (s.driver.DrawJpeg(0, 0, 0, {}, nullptr, nullptr) != 0)
            state.SkipWithError("not drawn");
}

void BM_DrawPng800x480(benchmark::State& state)
{
    Scene s(PngScreen());
    for (auto _ : state)
        if (s.driver.DrawPng(0, 0, 0, {}, nullptr, nullptr) != 0)
            state.SkipWithError("not drawn");
}

void BM_DrawRgb565_800x480(benchmark::State& state)
{
    Scene s(Rgb565Screen());
    for (auto _ : state)
        if (s.driver.DrawPicture(0, 0, 0, 0) != 0)
            state.SkipWithError("not drawn");
}

void BM_RotatedNeedleBgra200(benchmark::State& state)
{
    Scene s(NeedleBgra());
    uint16_t angle = 0;
    for (auto _ : state) {
        // The picture's pivot is placed at (400, 240), the middle of the screen.
        s.driver.DrawPngRotated(400, 240, kNeedle / 2, kNeedle / 2, 0, angle);
        // The angle wraps at 3600. For example, after 97 steps it is 3589, and the next step gives
        // 26, so runs cycle through many angles.
        angle = uint16_t((angle + 37) % 3600);
    }
}

void BM_RotatedNeedle565_200(benchmark::State& state)
{
    Scene s(Needle565());
    uint16_t angle = 0;
    for (auto _ : state) {
        s.driver.DrawPictureRotated(400, 240, kNeedle / 2, kNeedle / 2, 0, angle);
        angle = uint16_t((angle + 37) % 3600);
    }
}

// Full-screen draws are reported in milliseconds and needle draws in microseconds.
BENCHMARK(BM_DrawJpeg800x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPng800x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRgb565_800x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedNeedleBgra200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotatedNeedle565_200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
