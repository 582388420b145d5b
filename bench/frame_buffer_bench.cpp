// Whole-screen operations of the display driver at common module sizes. The
// byte rate counts the frame buffer's bytes once per operation.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/back_bmp_driver.h"

namespace {

using tavi::CTavi_BackBMPDriver;

// Times whole-screen driver operations at 800 x 480 and 1024 x 600, with each benchmark building
// its own Screen. Screen attaches a zeroed main frame buffer to the driver, allocates the backup
// and layer buffers, and fills the old-page, new-page and backup buffers with a byte taken from
// each buffer's id, so copies between them move differing data. Each timed loop ends with
// ClobberMemory so the driver's writes are not optimised away, and Count reports one main frame's
// bytes per iteration.
struct Screen {
    Screen(uint16_t w, uint16_t h) : width(w), height(h), main(tavi::FrameBytes(w, h), 0)
    {
        driver.AttachScreen(w, h, main);
        driver.AllocBackupBuffer();
        driver.AllocLayerBuffers();
        for (tavi::FrameBufferId id : {tavi::kBufferOldPage, tavi::kBufferNewPage, tavi::kBufferBackup}) {
            auto bytes = driver.BufferPixels(id);
            // id * 40 is converted to the int memset takes and only its low byte is stored, so
            // each buffer holds one repeated byte.
            std::memset(bytes.data(), id * 40, bytes.size());
        }
    }
    void Count(benchmark::State& state) const
    {
        // Counts main's size once per iteration even where an operation reads one buffer and
        // writes another, so the byte rates compare frames, not memory traffic.
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * main.size()));
    }
    uint16_t width, height;
    std::vector<uint8_t> main;
    CTavi_BackBMPDriver driver;
};

void BM_FillRect565(benchmark::State& state)
{
    Screen s(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    uint16_t color = 0x001F;
    // color++ gives each fill a new colour; the uint16_t wraps after 65535.
    for (auto _ : state) {
        s.driver.FillRect565(0, 0, s.width - 1, s.height - 1, color++);
        benchmark::ClobberMemory();
    }
    s.Count(state);
}

void BM_CopyBuffer(benchmark::State& state)
{
    Screen s(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    for (auto _ : state) {
        s.driver.CopyBuffer(tavi::kBufferMain, tavi::kBufferNewPage);
        benchmark::ClobberMemory();
    }
    s.Count(state);
}

void BM_CopyBufferRect(benchmark::State& state)
{
    Screen s(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    for (auto _ : state) {
        s.driver.CopyBufferRect(tavi::kBufferMain, tavi::kBufferBackup, 0, 0, s.width - 1, s.height - 1);
        benchmark::ClobberMemory();
    }
    s.Count(state);
}

void BM_FillTranslucent(benchmark::State& state)
{
    Screen s(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    for (auto _ : state) {
        s.driver.FillTranslucent(0, 0, s.width - 1, s.height - 1, 0xF800, 50);
        benchmark::ClobberMemory();
    }
    s.Count(state);
}

void BM_XorRect(benchmark::State& state)
{
    Screen s(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    for (auto _ : state) {
        s.driver.XorRect(0, 0, s.width - 1, s.height - 1, 0xFFFF);
        benchmark::ClobberMemory();
    }
    s.Count(state);
}

void BM_FadeFrame(benchmark::State& state)
{
    Screen s(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    // Only FadeBegin is timed, run again on the same buffers every iteration.
    for (auto _ : state) {
        s.driver.FadeBegin();
        benchmark::ClobberMemory();
    }
    s.Count(state);
}

void ScreenSizes(benchmark::internal::Benchmark* b)
{
    // Every benchmark that applies this runs once for each of the two sizes.
    b->Args({800, 480})->Args({1024, 600});
}

BENCHMARK(BM_FillRect565)->Apply(ScreenSizes);
BENCHMARK(BM_CopyBuffer)->Apply(ScreenSizes);
BENCHMARK(BM_CopyBufferRect)->Apply(ScreenSizes);
BENCHMARK(BM_FillTranslucent)->Apply(ScreenSizes);
BENCHMARK(BM_XorRect)->Apply(ScreenSizes);
BENCHMARK(BM_FadeFrame)->Apply(ScreenSizes);

} // namespace

BENCHMARK_MAIN();
