// The simulation view: the initial update of a resource file of 20 pages, each
// with pictures and 30 controls; a page switch without transition on the
// demo's busiest page; and the core's side of a present.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "resource/module_packet.h"
#include "simulator/simulate_view.h"
#include "tests/support/fake_body.h"
#include "writers/png_writer.h"
#include "tests/support/view_rig.h"

namespace {

using namespace tavi;
using namespace tavi::test;

constexpr uint16_t kPages = 20;
constexpr uint16_t kBodiesPerPage = 30;

std::vector<uint8_t> Words(uint8_t cmd, std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> data;
    for (uint16_t w : words) {
        data.push_back(uint8_t(w >> 8));
        data.push_back(uint8_t(w));
    }
    return EncodeFrame(cmd, data);
}

TvrItem PngItem(uint16_t w, uint16_t h)
{
    PngPixels pixels(w, h, 6, 8);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            pixels.SetPixel(x, y, uint64_t(x) << 24 | uint64_t(y) << 16 | 0x80FF);
    TvrItem item{0x21, w, h, 0, EncodePng(pixels)};
    return item;
}

// Each page: a full-screen RGB565 background, a PNG, a filled frame and 30 controls.
TvrWriter ManyPagesWriter()
{
    TvrWriter w;
    w.header.startPage = 0;
    w.AddItem(SolidItem565(800, 480, 0x0010));
    w.AddItem(PngItem(160, 120));
    for (uint16_t p = 0; p < kPages; ++p) {
        TvrPage page;
        page.frames.push_back(Words(0x09, {0, 0, 0}));
        page.frames.push_back(Words(0x09, {uint16_t(20 + p), 300, 1}));
        page.frames.push_back(DrawModeElement(2, 0xFFFF));
        page.frames.push_back(Words(0x03, {10, 10, 789, 469}));
        for (uint16_t b = 0; b < kBodiesPerPage; ++b) {
            uint16_t x = uint16_t(20 + (b % 10) * 76), y = uint16_t(40 + (b / 10) * 80);
            page.frames.push_back(FakeRecordFrame({.type = 0x20,
                                                   .id = uint16_t(100 + p * kBodiesPerPage + b),
                                                   .rect = {x, y, uint16_t(x + 60), uint16_t(y + 60)},
                                                   .color = uint16_t(0x0841 * b)}));
        }
        w.AddPage(page);
    }
    return w;
}

void BM_InitialUpdate(benchmark::State& state)
{
    TvrWriter writer = ManyPagesWriter();
    ViewRig rig(&writer, FakeViewOptions());
    if (!rig.opened) {
        state.SkipWithError("the resource file did not open");
        return;
    }
    for (auto _ : state) {
        rig.view->OnInitialUpdate();
        benchmark::DoNotOptimize(rig.view->FrameBits().data());
    }
    state.counters["controls"] = rig.view->BodyCount();
}
BENCHMARK(BM_InitialUpdate)->Unit(benchmark::kMillisecond);

// The demo's start page holds its most elements: a full-screen picture, five
// pictures in four formats with frames and labels, shapes and text. Its
// controls are built by the program's own classes.
void BM_PageSwitchDemoStartPage(benchmark::State& state)
{
    ViewRig rig(nullptr, ViewOptions{}); // the program's own control classes
    if (!rig.doc.OnOpenDocument(TAVI_DEMO_FILE)) {
        state.SkipWithError("build the demo resource file first (target demo)");
        return;
    }
    rig.view->OnInitialUpdate();
    for (auto _ : state) {
        rig.view->GuiSwitch(0);
        benchmark::DoNotOptimize(rig.view->FrameBits().data());
    }
}
BENCHMARK(BM_PageSwitchDemoStartPage)->Unit(benchmark::kMillisecond);

class NullHost : public ViewHost {
public:
    void PresentFrame(bool) override { ++presents; }
    int presents = 0;
};

// The core hands the buffer as it is; the app paints it (bench_present).
void BM_PresentFrameCore(benchmark::State& state)
{
    NullHost host;
    CTavi_SimulateView view(host);
    view.OnInitialUpdate();
    for (auto _ : state)
        view.PresentFrame(true);
    benchmark::DoNotOptimize(host.presents);
}
BENCHMARK(BM_PresentFrameCore);

} // namespace

BENCHMARK_MAIN();
