// The string box at 800 x 480: build and draw of its busiest look (resource
// mode 1: fill, frame of width 8, a full 128-byte text in the 10 x 20 font),
// one line write with the update pass that redraws it, and a page of 96
// boxes with their texts shown by a page switch.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench/control_bench_rig.h"
#include "controls/string_box/string_box.h"
#include "writers/records/string_box_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

constexpr uint16_t kBoxesPerRow = 8, kRows = 12;

StringBoxRecord BusyBox(uint16_t id, RecordRect rect)
{
    return {.id = id, .rect = rect, .inputType = kStringTypeText, .touchLook = 1, .frameKind = 8,
            .frameColor = 0xFFE0, .backColor = 0x0010, .textFont = 0x8002, .textColor = 0xFFFF, .align = 0x11};
}

void BM_BuildAndDrawBusiestLook(benchmark::State& state)
{
    ControlScreen screen;
    std::vector<uint8_t> frame = StringBoxRecordFrame(BusyBox(100, {0, 200, 799, 260}));
    BodyRecord record = *ReadBodyRecord(frame);
    BodyClass cls = StringBoxClass();
    std::string text(128, 'W');
    for (auto _ : state) {
        auto box = screen.Build<CTavi_BodyStringEdit>(cls, record, screen.Context(1));
        box->SetText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        box->Draw();
        benchmark::DoNotOptimize(screen.memory.data());
    }
}
BENCHMARK(BM_BuildAndDrawBusiestLook)->Unit(benchmark::kMicrosecond);

TvrWriter FullPageWriter()
{
    TvrWriter w;
    w.header.startPage = 0;
    for (int p = 0; p < 2; ++p) {
        TvrPage page = FilledPage(0x0000);
        for (uint16_t b = 0; p == 1 && b < kBoxesPerRow * kRows; ++b) {
            uint16_t x = uint16_t((b % kBoxesPerRow) * 100), y = uint16_t((b / kBoxesPerRow) * 40);
            page.frames.push_back(
                StringBoxRecordFrame(BusyBox(uint16_t(100 + b), {x, y, uint16_t(x + 97), uint16_t(y + 37)})));
        }
        w.AddPage(page);
    }
    return w;
}

const BodyClass kClasses[] = {StringBoxClass()};

// The file open, every box given a text; page 1 holds the boxes.
struct BoxPage : OpenedView {
    BoxPage() : OpenedView(FullPageWriter(), ClassOptions(kClasses))
    {
        for (uint16_t b = 0; b < kBoxesPerRow * kRows; ++b)
            Write(uint16_t(100 + b), "Text 12345");
    }
    void Write(uint16_t id, const std::string& text)
    {
        std::vector<uint8_t> data{uint8_t(id >> 8), uint8_t(id)};
        data.insert(data.end(), text.begin(), text.end());
        View().SetBodyData(data, false);
    }
};

void BM_ValueWriteAndUpdate(benchmark::State& state)
{
    BoxPage page;
    page.View().GuiSwitch(1);
    int n = 0;
    for (auto _ : state)
        page.Write(100, (n++ & 1) ? "odd text" : "even text 0123");
}
BENCHMARK(BM_ValueWriteAndUpdate)->Unit(benchmark::kMicrosecond);

void BM_ShowPageOf96Boxes(benchmark::State& state)
{
    BoxPage page;
    TimePageSwitch(state, page.View(), 1);
}
BENCHMARK(BM_ShowPageOf96Boxes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
