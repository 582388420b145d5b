// The time and date displays at 800 x 480: the full draw of the busiest look
// (a frame 8 pixels wide, the AM/PM format), one line write with the update
// that draws it, and the show of a page of 48 of them (time and date).

#include <benchmark/benchmark.h>

#include "bench/control_bench_rig.h"
#include "controls/date_display/date_display.h"
#include "controls/time_display/time_display.h"
#include "tests/display/driver_test_screen.h"
#include "tests/support/fake_clock.h"
#include "writers/records/date_display_record.h"
#include "writers/records/time_display_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

// Holds an 800 x 480 test screen, a fake clock and one time display. The display is built straight
// through BuildBody, not through ControlScreen, so that its context can carry the clock.
struct Bench {
    explicit Bench(uint8_t clockMode)
    {
        // The fake clock's time is set before the display is built.
        clock.now = {2015, 1, 30, 5, 21, 5, 9};
        // The main and backup buffers get the same colour, so the page saved under the display
        // matches what is on screen.
        screen.Fill({248, 0, 0});
        screen.Fill({248, 0, 0}, kBufferBackup);
        BodyClass cls = TimeDisplayClass();
        auto frame = TimeDisplayRecordFrame({.id = 100, .rect = {300, 200, 499, 239}, .clockMode = clockMode,
                                             .format = 4, .frameKind = 8, .frameColor = 0xFFE0,
                                             .font = 0x8003});
        // The same order as ControlScreen::Context (the driver, 0, resMode 0, touch enabled 1),
        // with the fake clock as a fifth field.
        BodyContext context{&screen.driver, 0, 0, 1, &clock};
        body = BuildBody(std::span(&cls, 1), *ReadBodyRecord(frame), context);
    }
    TestScreen screen{800, 480};
    FakeClock clock;
    std::unique_ptr<CTavi_BodyGlo> body;
};

void BM_TimeDisplayDraw(benchmark::State& state)
{
    Bench b(0);
    for (auto _ : state) {
        b.body->Draw();
        benchmark::DoNotOptimize(b.screen.main.data());
    }
}
BENCHMARK(BM_TimeDisplayDraw);

void BM_TimeDisplayWriteAndUpdate(benchmark::State& state)
{
    Bench b(1);
    // The display is drawn once before timing, so each timed update starts from a display already
    // on screen.
    b.body->Draw();
    uint8_t second = 0;
    for (auto _ : state) {
        // Writes three bytes whose last one runs 0 to 59. Even across the uint8_t wrap (255 % 60 =
        // 15, then 0), each write differs from the one before it.
        const uint8_t value[] = {21, 5, uint8_t(second++ % 60)};
        b.body->WriteValue({.value = value});
        benchmark::DoNotOptimize(b.body->Update());
    }
}
BENCHMARK(BM_TimeDisplayWriteAndUpdate);

// 24 time displays and 24 date displays on one page, the clock modes mixed.
void BM_ClockPageShow(benchmark::State& state)
{
    TvrPage page = FilledPage(0x0010);
    for (uint16_t i = 0; i < 24; ++i) {
        // 24 rows of 20 pixels fill the 480-pixel height exactly: time displays on the left (x 0
        // to 389), date displays on the right (x 400 to 799).
        uint16_t y = uint16_t(i * 20);
        TimeDisplayRecord r{.id = uint16_t(100 + i), .rect = {0, y, 389, uint16_t(y + 19)},
                            .clockMode = uint8_t(i % 3), .format = uint8_t(i % 13), .frameKind = uint8_t(i % 17),
                            .frameColor = 0xFFE0, .backColor = 0x0208};
        page.frames.push_back(TimeDisplayRecordFrame(r));
        // The same record is reused for the date display, so it keeps this row's clock mode, frame
        // and colours; only the id, rect and format change.
        r.id = uint16_t(200 + i);
        r.rect = {400, y, 799, uint16_t(y + 19)};
        r.format = uint8_t(i % 11);
        page.frames.push_back(DateDisplayRecordFrame(r));
    }
    TvrWriter w;
    w.AddPage(page);
    // A second, empty page gives each iteration a page to leave before page 0 is shown again.
    w.AddPage(FilledPage(0));
    ViewOptions options;
    options.bodyClasses = BodyClassTable();
    auto clock = std::make_unique<FakeClock>();
    clock->now = {2015, 1, 30, 5, 21, 5, 9};
    options.clock = std::move(clock);
    OpenedView shown(std::move(w), std::move(options));
    if (!OpenedOrSkipped(state, shown.rig.opened))
        return;
    for (auto _ : state) {
        // The switch away to page 1 runs with timing paused, so only the show of page 0 is
        // measured.
        state.PauseTiming();
        shown.View().GuiSwitch(1);
        state.ResumeTiming();
        shown.View().GuiSwitch(0);
        benchmark::DoNotOptimize(shown.View().FrameBits().data());
    }
}
BENCHMARK(BM_ClockPageShow);

} // namespace

BENCHMARK_MAIN();
