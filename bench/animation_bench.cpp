// Picture animations and waveforms at 800 x 480: the build and draw of each
// one's busiest look (a merge-mode animation of anti-aliased PNG frames,
// which saves the page under it and copies itself into the page buffer; a
// four-channel line chart with a grid, full of samples), a timer step and a
// value write with its update, a sample that scrolls a full chart, and a
// page full of both shown by a page switch.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/control_bench_rig.h"
#include "controls/animation/animation.h"
#include "controls/waveform/waveform.h"
#include "writers/png_writer.h"
#include "writers/records/animation_record.h"
#include "writers/records/waveform_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

constexpr uint16_t kFrameSize = 64;
constexpr uint16_t kFrames = 8;

// A spinner frame: eight anti-aliased dots on a ring, the lit one opaque.
TvrItem PngSpinner(uint32_t lit)
{
    PngPixels pixels(kFrameSize, kFrameSize, 6, 8);
    for (uint32_t y = 0; y < kFrameSize; ++y)
        for (uint32_t x = 0; x < kFrameSize; ++x) {
            double cover = 0.0;
            uint32_t dot = 0;
            for (uint32_t i = 0; i < kFrames; ++i) {
                double a = 2 * 3.14159265358979 * i / kFrames;
                double c = std::clamp(7.5 - std::hypot(x + 0.5 - 32 - 22 * std::cos(a), y + 0.5 - 32 - 22 * std::sin(a)),
                                      0.0, 1.0);
                if (c > cover)
                    cover = c, dot = i;
            }
            uint32_t shade = 255 - ((dot + kFrames - lit) % kFrames) * 28;
            pixels.SetPixel(x, y, uint64_t(shade) << 24 | uint64_t(shade * 3 / 4) << 16 | uint64_t(0x40) << 8 |
                                      uint64_t(cover * 255));
        }
    return TvrItem{0x21, kFrameSize, kFrameSize, 0, EncodePng(pixels)};
}

TvrWriter SpinnerItems()
{
    TvrWriter w;
    for (uint16_t i = 0; i < kFrames; ++i)
        w.AddItem(PngSpinner(i));
    return w;
}

AnimationRecord BusiestAnimation(uint16_t id, uint16_t x, uint16_t y)
{
    return {.id = id, .rect = {x, y, uint16_t(x + kFrameSize - 1), uint16_t(y + kFrameSize - 1)}, .mode = 0,
            .first = 0, .last = kFrames - 1, .interval = 100, .mergeMode = 1};
}

WaveFormRecord BusiestChart(uint16_t id, RecordRect rect)
{
    return {.id = id, .rect = rect, .style = 0, .gridX = 20, .gridY = 20, .channels = 4, .backColor = 0x0000,
            .gridColor = 0x2945, .colors = {0xF800, 0x07E0, 0xFFE0, 0x07FF}, .step = 2};
}

// A sample of each channel: sine waves of different periods.
WaveSample SampleAt(uint32_t k, uint16_t height)
{
    WaveSample s{};
    for (uint32_t ch = 0; ch < 4; ++ch)
        s[ch] = uint16_t((height - 1) * (0.5 + 0.45 * std::sin(k * (0.05 + 0.03 * ch))));
    return s;
}

// The screen with the spinner's frames; every control built on it is shown.
struct Screen : ControlScreen {
    Screen()
    {
        PaintPage(0x2104);
        opened = OpenPictures(SpinnerItems());
    }
    template <class T>
    std::unique_ptr<T> Build(const BodyClass& cls, const std::vector<uint8_t>& frame)
    {
        auto body = ControlScreen::Build<T>(cls, frame);
        body->OnScreen = 1;
        return body;
    }
    bool opened = false;
};

void BM_AnimationBuildDraw(benchmark::State& state)
{
    Screen s;
    if (!OpenedOrSkipped(state, s.opened, "cannot write the picture file"))
        return;
    const BodyClass cls = AnimationClass();
    std::vector<uint8_t> frame = AnimationRecordFrame(BusiestAnimation(100, 300, 200));
    for (auto _ : state) {
        s.Build<CTavi_BodyGif>(cls, frame)->Draw();
        benchmark::DoNotOptimize(s.memory.data());
    }
}
BENCHMARK(BM_AnimationBuildDraw)->Unit(benchmark::kMicrosecond);

// One timer step: the page is put back and the next PNG frame blended over it.
void BM_AnimationTimerStep(benchmark::State& state)
{
    Screen s;
    if (!OpenedOrSkipped(state, s.opened, "cannot write the picture file"))
        return;
    auto body = s.Build<CTavi_BodyGif>(AnimationClass(), AnimationRecordFrame(BusiestAnimation(100, 300, 200)));
    body->Draw();
    for (auto _ : state)
        benchmark::DoNotOptimize(body->TimerStep(false).drew);
}
BENCHMARK(BM_AnimationTimerStep)->Unit(benchmark::kMicrosecond);

// The frame chosen over the line (mode 2), then its update draws it.
void BM_AnimationWriteUpdate(benchmark::State& state)
{
    Screen s;
    if (!OpenedOrSkipped(state, s.opened, "cannot write the picture file"))
        return;
    AnimationRecord r = BusiestAnimation(100, 300, 200);
    r.mode = 2;
    auto body = s.Build<CTavi_BodyGif>(AnimationClass(), AnimationRecordFrame(r));
    body->Draw();
    uint8_t value = 0;
    for (auto _ : state) {
        value = uint8_t((value + 1) % kFrames);
        body->WriteValue(BodyWrite{std::span(&value, 1)});
        benchmark::DoNotOptimize(body->Update());
    }
}
BENCHMARK(BM_AnimationWriteUpdate)->Unit(benchmark::kMicrosecond);

std::unique_ptr<CTavi_BodyWaveForm> FullChart(Screen& s)
{
    auto body = s.Build<CTavi_BodyWaveForm>(WaveFormClass(), WaveFormRecordFrame(BusiestChart(100, {0, 0, 799, 479})));
    body->OnScreen = 0;
    for (uint32_t k = 0; k < body->GetCapacity(); ++k)
        body->AddSamples(SampleAt(k, 480), false);
    body->OnScreen = 1;
    return body;
}

// A whole-screen, four-channel chart with its 400 samples per channel.
void BM_WaveFormBuildDraw(benchmark::State& state)
{
    Screen s;
    for (auto _ : state) {
        FullChart(s)->Draw();
        benchmark::DoNotOptimize(s.memory.data());
    }
}
BENCHMARK(BM_WaveFormBuildDraw)->Unit(benchmark::kMillisecond);

// One sample written to the full chart: every line moves one step.
void BM_WaveFormScrollWrite(benchmark::State& state)
{
    Screen s;
    auto body = FullChart(s);
    body->Draw();
    uint32_t k = body->GetCapacity();
    std::vector<uint8_t> value(8);
    for (auto _ : state) {
        WaveSample sample = SampleAt(k++, 480);
        for (size_t ch = 0; ch < 4; ++ch)
            value[2 * ch] = uint8_t(sample[ch] >> 8), value[2 * ch + 1] = uint8_t(sample[ch]);
        benchmark::DoNotOptimize(body->WriteValue(BodyWrite{value}).drew);
    }
}
BENCHMARK(BM_WaveFormScrollWrite)->Unit(benchmark::kMicrosecond);

// 24 merge-mode PNG animations and 6 four-channel charts fill the page; the
// switch draws the page, then every control.
void BM_PageFullOfAnimations(benchmark::State& state)
{
    TvrWriter w = SpinnerItems();
    TvrPage page = FilledPage(0x2104);
    for (uint16_t i = 0; i < 24; ++i)
        page.frames.push_back(AnimationRecordFrame(
            BusiestAnimation(uint16_t(100 + i), uint16_t(10 + (i % 12) * 66), uint16_t(10 + (i / 12) * 70))));
    for (uint16_t i = 0; i < 6; ++i) {
        uint16_t x = uint16_t(10 + (i % 3) * 262), y = uint16_t(160 + (i / 3) * 160);
        page.frames.push_back(
            WaveFormRecordFrame(BusiestChart(uint16_t(200 + i), {x, y, uint16_t(x + 251), uint16_t(y + 149)})));
    }
    w.AddPage(page);
    static const BodyClass classes[] = {AnimationClass(), WaveFormClass()};
    OpenedView shown(std::move(w), ClassOptions(classes));
    if (!OpenedOrSkipped(state, shown.rig.opened))
        return;
    for (uint16_t i = 0; i < 6; ++i) {
        for (uint32_t k = 0; k < 126; ++k) {
            WaveSample sample = SampleAt(k, 150);
            std::vector<uint8_t> data{0, uint8_t(200 + i)};
            for (uint16_t v : sample)
                data.push_back(uint8_t(v >> 8)), data.push_back(uint8_t(v));
            shown.View().SetBodyData(data, false);
        }
    }
    TimePageSwitch(state, shown.View());
}
BENCHMARK(BM_PageFullOfAnimations)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
