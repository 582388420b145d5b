// Progress bar and slider on an 800 x 480 screen: build and full draw of the
// busiest looks (a bar of pictures with a translucent PNG fill, a picture
// slider with a PNG thumb), one value write with its update, and the show of
// a page full of bars and sliders. Then colour sliders that draw past their
// rectangles, which keep where they drew: a full draw after their page was
// released, a full draw over the last (a merge-mode redraw), an update
// between two places, and a sweep over the whole travel.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/control_bench_rig.h"
#include "controls/progress_bar/progress_bar.h"
#include "controls/slider/slider.h"
#include "writers/picture_items.h"
#include "writers/png_writer.h"
#include "writers/records/progress_bar_record.h"
#include "writers/records/slider_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

// An anti-aliased disc on a gradient, half translucent at its edge.
TvrItem Badge(uint16_t w, uint16_t h)
{
    PngPixels pixels(w, h, 6, 8);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            int64_t dx = int64_t(x) * 2 - w, dy = int64_t(y) * 2 - h;
            int64_t d = dx * dx * h * h + dy * dy * w * w, r = int64_t(w) * w * h * h;
            uint64_t alpha = d >= r ? 0 : std::min<int64_t>(255, (r - d) * 255 / (r / 8));
            pixels.SetPixel(x, y, uint64_t(x * 255 / w) << 24 | uint64_t(y * 255 / h) << 16 | 0x8000 | alpha);
        }
    return PngItem(w, h, EncodePng(pixels));
}

TvrItem Gradient565(uint16_t w, uint16_t h)
{
    std::vector<uint16_t> px;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            px.push_back(uint16_t((x * 31 / w) << 11 | (y * 63 / h) << 5 | 0x0F));
    return Rgb565Item(w, h, px);
}

// Items: 0 a 600 x 60 gradient, 1 a 600 x 60 PNG, 2 a 40 x 40 PNG thumb.
struct Screen : ControlScreen {
    Screen() : ControlScreen(Layers::kAllocated)
    {
        TvrWriter w;
        w.AddItem(Gradient565(600, 60));
        w.AddItem(Badge(600, 60));
        w.AddItem(Badge(40, 40));
        OpenPictures(w);
    }
};

const std::vector<uint8_t> kBarFrame = ProgressBarRecordFrame(
    {.id = 100, .rect = {100, 200, 699, 259}, .style = 10, .background = 0, .fill = 1, .max = 1000});
const std::vector<uint8_t> kSliderFrame = SliderRecordFrame(
    {.id = 101, .rect = {100, 300, 699, 359}, .kind = 1, .trackPicture = 0, .fillPicture = 0, .thumbPicture = 2,
     .pictureThumbWidth = 40, .pictureThumbHeight = 40, .startMargin = 20, .endMargin = 20, .trackHeight = 60,
     .max = 1000});

// A bar or slider built and drawn at 700 each time.
template <class T>
void BuildAndDraw(benchmark::State& state, const std::vector<uint8_t>& frame, const BodyClass& cls)
{
    Screen s;
    for (auto _ : state) {
        auto control = s.Build<T>(cls, frame);
        control->SetValue(700);
        control->Draw();
        benchmark::DoNotOptimize(s.memory.data());
    }
}

// A drawn bar or slider moved between 300 and 700, each move drawn by its update.
template <class T>
void WriteAndUpdate(benchmark::State& state, const std::vector<uint8_t>& frame, const BodyClass& cls)
{
    Screen s;
    auto control = s.Build<T>(cls, frame);
    control->Draw();
    uint32_t v = 0;
    for (auto _ : state) {
        v = v == 300 ? 700 : 300;
        control->SetValue(v);
        benchmark::DoNotOptimize(control->Update());
    }
}

void BM_ProgressBarBuildAndDraw(benchmark::State& state)
{
    BuildAndDraw<CTavi_BodyProcess>(state, kBarFrame, ProgressBarClass());
}
BENCHMARK(BM_ProgressBarBuildAndDraw)->Unit(benchmark::kMicrosecond);

void BM_ProgressBarWriteAndUpdate(benchmark::State& state)
{
    WriteAndUpdate<CTavi_BodyProcess>(state, kBarFrame, ProgressBarClass());
}
BENCHMARK(BM_ProgressBarWriteAndUpdate)->Unit(benchmark::kMicrosecond);

void BM_SliderBuildAndDraw(benchmark::State& state)
{
    BuildAndDraw<CTavi_BodySliderCtrl>(state, kSliderFrame, SliderClass());
}
BENCHMARK(BM_SliderBuildAndDraw)->Unit(benchmark::kMicrosecond);

void BM_SliderWriteAndUpdate(benchmark::State& state)
{
    WriteAndUpdate<CTavi_BodySliderCtrl>(state, kSliderFrame, SliderClass());
}
BENCHMARK(BM_SliderWriteAndUpdate)->Unit(benchmark::kMicrosecond);

// Colour sliders whose faces reach past their rectangles.
const SliderRecord kThickTrack{.id = 102, .rect = {100, 300, 699, 339}, .colorThumbWidth = 24,
                               .colorThumbHeight = 70, .frameColor = 0xFFFF, .trackColor = 0x0010,
                               .fillColor = 0x07E0, .thumbColor = 0xBDF7, .trackBackOn = 1, .startMargin = 20,
                               .endMargin = 20, .trackHeight = 80, .max = 1000};
// An unfilled track 62 rows thick on a rectangle of 17, framed 6 wide.
const SliderRecord kUnfilledFramed{.id = 103, .rect = {121, 190, 307, 206}, .colorThumbWidth = 41,
                                   .colorThumbHeight = 15, .frameColor = 0xF81F, .trackColor = 0x07FF,
                                   .fillColor = 0x07E0, .thumbColor = 0xF800, .frameWidth = 6, .trackBackOn = 0,
                                   .startMargin = 19, .endMargin = 10, .trackWidth = 49, .trackHeight = 62,
                                   .max = 36};
// Standing, its track and thumb wider than its rectangle, framed.
const SliderRecord kStandingWide{.id = 104, .rect = {380, 60, 419, 419}, .orientation = 1,
                                 .colorThumbWidth = 120, .colorThumbHeight = 24, .frameColor = 0xFFFF,
                                 .trackColor = 0x0010, .fillColor = 0x07E0, .thumbColor = 0xBDF7,
                                 .frameWidth = 3, .trackBackOn = 1, .bevel = 3, .startMargin = 12,
                                 .endMargin = 12, .trackWidth = 80, .max = 1000};
// A 20 x 20 thumb with a raised frame of 255 rings, far past it.
const SliderRecord kDeepBevel{.id = 105, .rect = {100, 220, 699, 259}, .colorThumbWidth = 20,
                              .colorThumbHeight = 20, .frameColor = 0xFFFF, .trackColor = 0x0010,
                              .fillColor = 0x07E0, .thumbColor = 0xBDF7, .frameWidth = 1, .trackBackOn = 1,
                              .bevel = 255, .startMargin = 20, .endMargin = 20, .trackHeight = 10, .max = 1000};

struct ReachLayout {
    const char* name;
    const SliderRecord* record;
};
const ReachLayout kReachLayouts[] = {{"thick_track", &kThickTrack},
                                     {"unfilled_framed", &kUnfilledFramed},
                                     {"standing_wide", &kStandingWide},
                                     {"bevel_255", &kDeepBevel}};

// The values a layout's slider is drawn at: 30% and 70% of its maximum.
uint32_t Share(const SliderRecord& record, uint32_t percent)
{
    return record.max * percent / 100;
}

// Full draws at 70%, each after the page's release (a page shown again).
void SliderShownAgain(benchmark::State& state, const SliderRecord* record)
{
    ControlScreen s;
    auto slider = s.Build<CTavi_BodySliderCtrl>(SliderClass(), SliderRecordFrame(*record));
    slider->SetValue(Share(*record, 70));
    for (auto _ : state) {
        slider->FreeBackground();
        slider->Draw();
        benchmark::DoNotOptimize(s.memory.data());
    }
}

// Full draws at 70% over the last one (the redraw of a merge-mode control around it).
void SliderRedrawn(benchmark::State& state, const SliderRecord* record)
{
    ControlScreen s;
    auto slider = s.Build<CTavi_BodySliderCtrl>(SliderClass(), SliderRecordFrame(*record));
    slider->SetValue(Share(*record, 70));
    for (auto _ : state) {
        slider->Draw();
        benchmark::DoNotOptimize(s.memory.data());
    }
}

// Moved between 30% and 70%, each move drawn by its update.
void SliderMoved(benchmark::State& state, const SliderRecord* record)
{
    ControlScreen s;
    auto slider = s.Build<CTavi_BodySliderCtrl>(SliderClass(), SliderRecordFrame(*record));
    slider->Draw();
    const uint32_t low = Share(*record, 30), high = Share(*record, 70);
    uint32_t v = low;
    for (auto _ : state) {
        v = v == low ? high : low;
        slider->SetValue(v);
        benchmark::DoNotOptimize(slider->Update());
    }
}

// Shown again at 0, then moved by its update to 2%, 4% and so on to the
// maximum: a drag over the whole travel, every place a new one.
void SliderSwept(benchmark::State& state, const SliderRecord* record)
{
    ControlScreen s;
    auto slider = s.Build<CTavi_BodySliderCtrl>(SliderClass(), SliderRecordFrame(*record));
    for (auto _ : state) {
        slider->FreeBackground();
        slider->SetValue(0);
        slider->Draw();
        for (uint32_t percent = 2; percent <= 100; percent += 2) {
            slider->SetValue(Share(*record, percent));
            benchmark::DoNotOptimize(slider->Update());
        }
    }
}

[[maybe_unused]] const bool kReachBenchmarks = [] {
    for (const ReachLayout& l : kReachLayouts) {
        const std::string name = l.name;
        benchmark::RegisterBenchmark(("BM_SliderReachShownAgain/" + name).c_str(), SliderShownAgain, l.record)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_SliderReachRedrawn/" + name).c_str(), SliderRedrawn, l.record)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_SliderReachMoved/" + name).c_str(), SliderMoved, l.record)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_SliderReachSwept/" + name).c_str(), SliderSwept, l.record)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

// 16 bars (framed, colour, page background, pictures with a PNG fill) and 16
// sliders (colour with a bevel, picture with a PNG thumb, level) on one page.
TvrWriter FullPageWriter()
{
    TvrWriter w;
    w.header.startPage = 0;
    w.AddItem(Gradient565(180, 40));
    w.AddItem(Badge(180, 40));
    w.AddItem(Badge(30, 40));
    TvrPage page = FilledPage(0x2104);
    const uint8_t styles[] = {2, 12, 20, 10};
    for (uint16_t i = 0; i < 16; ++i) {
        uint16_t x = uint16_t(10 + (i % 4) * 196), y = uint16_t(10 + (i / 4) * 60);
        uint8_t style = styles[i % 4];
        page.frames.push_back(ProgressBarRecordFrame({.id = uint16_t(100 + i), .rect = {x, y, uint16_t(x + 179),
                                                      uint16_t(y + 39)}, .direction = uint8_t(i / 4 % 2),
                                                      .style = style, .margins = 0x22, .frameColor = 0xFFFF,
                                                      .background = uint16_t(style == 10 ? 0 : 0x4208),
                                                      .fill = uint16_t(style == 10 ? 1 : 0x07E0), .max = 100}));
    }
    for (uint16_t i = 0; i < 16; ++i) {
        uint16_t x = uint16_t(10 + (i % 4) * 196), y = uint16_t(250 + (i / 4) * 55);
        uint8_t kind = uint8_t(i % 3);
        page.frames.push_back(SliderRecordFrame({.id = uint16_t(200 + i), .rect = {x, y, uint16_t(x + 179),
                                                 uint16_t(y + 39)}, .kind = kind, .colorThumbWidth = 14,
                                                 .colorThumbHeight = 36, .frameColor = 0xFFFF, .trackColor = 0x0010,
                                                 .fillColor = 0x07E0, .thumbColor = 0xBDF7, .frameWidth = 1,
                                                 .trackBackOn = 1, .bevel = 2, .trackPicture = 0,
                                                 .fillPicture = 0, .thumbPicture = 2, .pictureThumbWidth = 30,
                                                 .pictureThumbHeight = 40, .startMargin = 15, .endMargin = 15,
                                                 .trackHeight = uint16_t(kind ? 40 : 8), .max = 100}));
    }
    w.AddPage(page);
    return w;
}

void BM_PageFullOfBarsAndSliders(benchmark::State& state)
{
    OpenedView shown(FullPageWriter(), ViewOptions{}); // the program's own control classes
    if (!OpenedOrSkipped(state, shown.rig.opened))
        return;
    TimePageSwitch(state, shown.View());
    state.counters["controls"] = shown.View().BodyCount();
}
BENCHMARK(BM_PageFullOfBarsAndSliders)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
