// The number box at 800 x 480: build and draw of its busiest look (a frame,
// a fixed-point value of 9 characters, right-aligned), one line write with
// its update, and the show of a page full of number boxes (60 of them).

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/control_bench_rig.h"
#include "controls/number_box/number_box.h"
#include "writers/records/number_box_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

// Times number boxes built from the record Busiest returns: a framed fixed-point box spanning x to
// x + 119 and y to y + 29, with three decimals and values from -99999 to 99999. One benchmark
// builds and draws a box every iteration, one writes raw values to a drawn box and updates it, and
// one times showing a page of 60 such boxes through an opened view.
NumberBoxRecord Busiest(uint16_t id, uint16_t x, uint16_t y)
{
    return {.id = id, .rect = {x, y, uint16_t(x + 119), uint16_t(y + 29)}, .format = kNumberFixedPoint,
            .touchLook = 1, .frameKind = 4, .frameColor = 0xFFFF, .backColor = 0x0010, .textFont = 0x8002,
            .textColor = 0xFFE0, .minValue = -99999, .maxValue = 99999, .decimals = 3, .align = 0x12};
}

void BM_BuildAndDraw(benchmark::State& state)
{
    ControlScreen screen(ControlScreen::Layers::kAllocated);
    const BodyClass cls = NumberBoxClass();
    std::vector<uint8_t> frame = NumberBoxRecordFrame(Busiest(100, 300, 200));
    // The frame is parsed once, outside the loop, so the timed work is building the box, setting
    // its value and drawing it.
    BodyRecord record = *ReadBodyRecord(frame);
    for (auto _ : state) {
        auto box = screen.Build<CTavi_BodyNumberEdit>(cls, record, screen.Context(0, 0));
        box->SetValueFloat(-12345.678f);
        box->Draw();
        benchmark::DoNotOptimize(screen.memory.data());
    }
}
BENCHMARK(BM_BuildAndDraw)->Unit(benchmark::kMicrosecond);

void BM_WriteAndUpdate(benchmark::State& state)
{
    ControlScreen screen(ControlScreen::Layers::kAllocated);
    const BodyClass cls = NumberBoxClass();
    auto body = screen.Build(cls, NumberBoxRecordFrame(Busiest(100, 300, 200)), screen.Context(0, 0));
    body->Draw();
    // Two raw 4-byte values are written in turn, so every write differs from the value the box
    // already holds.
    std::array<std::array<uint8_t, 4>, 2> values = {{{0x00, 0x03, 0x01, 0x0B}, {0xFF, 0xFF, 0xFF, 0x85}}};
    size_t i = 0;
    for (auto _ : state) {
        body->WriteValue({values[i++ % 2]});
        benchmark::DoNotOptimize(body->Update());
    }
}
BENCHMARK(BM_WriteAndUpdate)->Unit(benchmark::kMicrosecond);

// 60 boxes in 6 columns and 10 rows, every one with a value to draw.
void BM_PageFullOfNumberBoxes(benchmark::State& state)
{
    TvrPage page = FilledPage(0x0000);
    // Box b sits in column b % 6 and row b / 6: box 59 lands at x = 10 + 5 * 130 = 660, y = 10 + 9
    // * 46 = 424, with its far corner at 779, 453, inside 800 x 480.
    for (uint16_t b = 0; b < 60; ++b)
        page.frames.push_back(NumberBoxRecordFrame(Busiest(uint16_t(100 + b), uint16_t(10 + (b % 6) * 130),
                                                           uint16_t(10 + (b / 6) * 46))));
    TvrWriter w;
    w.AddPage(page);
    const std::array<BodyClass, 1> classes = {NumberBoxClass()};
    OpenedView shown(std::move(w), ClassOptions(classes));
    // Returns without timing when OpenedOrSkipped reports that the view did not open.
    if (!OpenedOrSkipped(state, shown.rig.opened))
        return;
    // The ids 100 + b match the records above; each box gets its own value, from -1234.5 for box 0
    // up to -1175.5 for box 59.
    for (uint16_t b = 0; b < 60; ++b)
        static_cast<CTavi_BodyNumberEdit*>(shown.View().FindBody(uint16_t(100 + b)))->SetValueFloat(-1234.5f + b);
    TimePageSwitch(state, shown.View());
}
BENCHMARK(BM_PageFullOfNumberBoxes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
