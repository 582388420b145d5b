// The dial at 800 x 480: a full draw of its busiest look (a BGRA needle
// picture turned over an RGB565 face), one value write and its update, and
// showing a page of eight dials.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/control_bench_rig.h"
#include "controls/dial/dial.h"
#include "writers/picture_items.h"
#include "writers/records/dial_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

const BodyClass kClasses[] = {DialClass()};

TvrItem Needle()
{
    std::vector<uint32_t> px(80 * 9, 0);
    for (int x = 0; x < 80; ++x)
        for (int y = 4 - x / 27; y <= 4 + x / 27; ++y)
            px[size_t(y * 80 + x)] = 0xFFFF2020u;
    return BgraItem(80, 9, px);
}

// Two pages of eight dials each (items: 0 face, 1 needle).
TvrWriter DialWriter()
{
    TvrWriter w;
    w.header.startPage = 0;
    w.AddItem(SolidItem565(200, 240, 0x2945));
    w.AddItem(Needle());
    for (uint16_t p = 0; p < 2; ++p) {
        TvrPage page = FilledPage(0x0010);
        for (uint16_t b = 0; b < 8; ++b) {
            uint16_t x = uint16_t((b % 4) * 200), y = uint16_t((b / 4) * 240);
            page.frames.push_back(DialRecordFrame({.id = uint16_t(100 + p * 8 + b),
                                                   .rect = {x, y, uint16_t(x + 199), uint16_t(y + 239)},
                                                   .needleKind = 1, .background = 0, .centreX = 100,
                                                   .centreY = 120, .needlePicture = 1, .pivotX = 75, .pivotY = 4}));
        }
        w.AddPage(page);
    }
    return w;
}

// The file opened with its first page shown.
struct DialRig : OpenedView {
    DialRig() : OpenedView(DialWriter(), ClassOptions(kClasses)) {}
    CTavi_BodyDashboard& First() { return static_cast<CTavi_BodyDashboard&>(*View().FindBody(100)); }
};

void BM_DialDraw(benchmark::State& state)
{
    DialRig r;
    CTavi_BodyDashboard& dial = r.First();
    dial.SetValue(37);
    for (auto _ : state)
        dial.Draw();
}
BENCHMARK(BM_DialDraw);

void BM_DialWriteAndUpdate(benchmark::State& state)
{
    DialRig r;
    CTavi_BodyDashboard& dial = r.First();
    uint8_t value = 0;
    for (auto _ : state) {
        value = uint8_t((value + 7) % 101);
        std::vector<uint8_t> bytes{value};
        dial.WriteValue(BodyWrite{bytes});
        benchmark::DoNotOptimize(dial.Update());
    }
}
BENCHMARK(BM_DialWriteAndUpdate);

// Switching between the two pages: each show draws eight dials.
void BM_DialPageShow(benchmark::State& state)
{
    DialRig r;
    TimePageToggle(state, r.View());
}
BENCHMARK(BM_DialPageShow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
