// Touch areas and picture buttons at 800 x 480: the build and draw of each
// one's busiest look (a rounded, translucent touch area with a caption; a
// merge-mode button of an anti-aliased PNG face, which saves the page under
// it and copies itself into the page buffer), a toggle's value write with
// its update, and a page full of both shown by a page switch.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/control_bench_rig.h"
#include "controls/picture_button/picture_button.h"
#include "controls/touch_area/touch_area.h"
#include "writers/png_writer.h"
#include "writers/records/picture_button_record.h"
#include "writers/records/touch_area_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

constexpr uint16_t kFaceW = 120, kFaceH = 44;

// A rounded button face with a vertical gradient and anti-aliased corners.
TvrItem PngFace(uint32_t shade)
{
    PngPixels pixels(kFaceW, kFaceH, 6, 8);
    for (uint32_t y = 0; y < kFaceH; ++y)
        for (uint32_t x = 0; x < kFaceW; ++x) {
            double dx = std::max({10.0 - x - 0.5, x + 0.5 - (kFaceW - 10.0), 0.0});
            double dy = std::max({10.0 - y - 0.5, y + 0.5 - (kFaceH - 10.0), 0.0});
            double cover = std::clamp(10.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            uint64_t g = 0x40 + y * 3 + shade;
            pixels.SetPixel(x, y, uint64_t(0x30) << 24 | (g & 0xFF) << 16 | uint64_t(0xE0) << 8 | uint64_t(cover * 255));
        }
    TvrItem item{0x21, kFaceW, kFaceH, 0, EncodePng(pixels)};
    return item;
}

TvrWriter FaceItems()
{
    TvrWriter w;
    w.AddItem(PngFace(0));
    w.AddItem(PngFace(40));
    return w;
}

// The screen painted with the page colour.
struct Screen : ControlScreen {
    Screen() { PaintPage(0x2104); }
};

TouchAreaRecord BusiestArea(uint16_t id, RecordRect rect)
{
    return {.id = id, .rect = rect, .pressedLook = 0x09, .faceStyle = 60, .fillColor = 0x3A9F,
            .firstFont = 0x8001, .textColor = 0xFFFF,
            .caption = {'S', 't', 'a', 'r', 't', ' ', 'm', 'o', 't', 'o', 'r'}, .cornerRadius = 10};
}

PictureButtonRecord BusiestButton(uint16_t id, RecordRect rect)
{
    return {.id = id, .rect = rect, .kind = 0, .upPicture = 0, .downPicture = 1, .mergeMode = 1};
}

void BM_TouchAreaBuildDraw(benchmark::State& state)
{
    Screen s;
    const BodyClass cls = TouchAreaClass();
    std::vector<uint8_t> frame = TouchAreaRecordFrame(BusiestArea(100, {300, 200, 499, 259}));
    for (auto _ : state) {
        s.Build(cls, frame)->Draw();
        benchmark::DoNotOptimize(s.memory.data());
    }
}
BENCHMARK(BM_TouchAreaBuildDraw)->Unit(benchmark::kMicrosecond);

// The screen with the two faces' document.
struct ButtonScreen : Screen {
    ButtonScreen() { opened = OpenPictures(FaceItems()); }
    std::unique_ptr<CTavi_BodyGlo> Build() { return ControlScreen::Build(cls, frame); }
    bool opened = false;
    const BodyClass cls = PictureButtonClass();
    std::vector<uint8_t> frame = PictureButtonRecordFrame(BusiestButton(100, {300, 200, 419, 243}));
};

void BM_PictureButtonBuildDraw(benchmark::State& state)
{
    ButtonScreen s;
    if (!OpenedOrSkipped(state, s.opened, "cannot write the picture file"))
        return;
    for (auto _ : state) {
        s.Build()->Draw();
        benchmark::DoNotOptimize(s.memory.data());
    }
}
BENCHMARK(BM_PictureButtonBuildDraw)->Unit(benchmark::kMicrosecond);

// A toggle's state written over the line, then its update redraws it.
void BM_PictureButtonWriteUpdate(benchmark::State& state)
{
    ButtonScreen s;
    if (!OpenedOrSkipped(state, s.opened, "cannot write the picture file"))
        return;
    auto body = s.Build();
    body->Draw();
    uint8_t value = 0;
    for (auto _ : state) {
        value ^= 1;
        body->WriteValue(BodyWrite{std::span(&value, 1)});
        benchmark::DoNotOptimize(body->Update());
    }
}
BENCHMARK(BM_PictureButtonWriteUpdate)->Unit(benchmark::kMicrosecond);

// 24 merge-mode PNG buttons and 24 rounded touch areas with captions fill the
// page; the switch draws the page, then every control.
void BM_PageFullOfButtons(benchmark::State& state)
{
    TvrWriter w = FaceItems();
    TvrPage page = FilledPage(0x2104);
    for (uint16_t i = 0; i < 24; ++i) {
        uint16_t x = uint16_t(10 + (i % 6) * 130), y = uint16_t(20 + (i / 6) * 110);
        page.frames.push_back(PictureButtonRecordFrame(
            BusiestButton(uint16_t(100 + i), {x, y, uint16_t(x + kFaceW - 1), uint16_t(y + kFaceH - 1)})));
        page.frames.push_back(TouchAreaRecordFrame(
            BusiestArea(uint16_t(200 + i), {x, uint16_t(y + 50), uint16_t(x + 119), uint16_t(y + 99)})));
    }
    w.AddPage(page);
    static const BodyClass classes[] = {TouchAreaClass(), PictureButtonClass()};
    OpenedView shown(std::move(w), ClassOptions(classes));
    if (OpenedOrSkipped(state, shown.rig.opened))
        TimePageSwitch(state, shown.View());
}
BENCHMARK(BM_PageFullOfButtons)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
