// The drop-down list at 800 x 480: build and draw of its busiest look (a
// frame, a list of 30 items of 24 bytes, the chosen one shown centred), the
// opening and closing of its paged list, one line write with its update,
// and the show of a page full of drop-down lists (60 of them).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/control_bench_rig.h"
#include "controls/drop_down_list/drop_down_list.h"
#include "writers/records/drop_down_list_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

std::vector<std::string> LongItems()
{
    std::vector<std::string> items;
    for (int i = 0; i < 30; ++i)
        items.push_back(std::string(22, char('a' + i % 26)) + std::to_string(i % 10) + "#");
    return items;
}

DropDownListRecord Busiest(uint16_t id, uint16_t x, uint16_t y)
{
    return {.id = id, .rect = {x, y, uint16_t(x + 119), uint16_t(y + 29)}, .touchLook = 1, .frameKind = 4,
            .frameColor = 0xFFFF, .backColor = 0x0010, .font = 0x8002, .textColor = 0xFFE0,
            .listFrameColor = 0x001F, .align = 0x11, .items = LongItems(), .initialIndex = 7, .pitchFromHeight = 0};
}

void BM_BuildAndDraw(benchmark::State& state)
{
    ControlScreen screen(ControlScreen::Layers::kAllocated);
    const BodyClass cls = DropDownListClass();
    std::vector<uint8_t> frame = DropDownListRecordFrame(Busiest(100, 300, 200));
    BodyRecord record = *ReadBodyRecord(frame);
    for (auto _ : state) {
        screen.Build(cls, record, screen.Context())->Draw();
        benchmark::DoNotOptimize(screen.memory.data());
    }
}
BENCHMARK(BM_BuildAndDraw)->Unit(benchmark::kMicrosecond);

// One list built and drawn on an 800 x 480 screen.
struct DrawnList {
    explicit DrawnList(uint16_t y)
    {
        body = screen.Build(cls, DropDownListRecordFrame(Busiest(100, 300, y)));
        body->Draw();
    }
    CTavi_BodyComboxSel& List() { return static_cast<CTavi_BodyComboxSel&>(*body); }
    const BodyClass cls = DropDownListClass(); // the control keeps a pointer to its class
    ControlScreen screen{ControlScreen::Layers::kAllocated};
    std::unique_ptr<CTavi_BodyGlo> body;
};

void BM_OpenAndCloseTheList(benchmark::State& state)
{
    DrawnList d(50);
    for (auto _ : state) {
        d.List().OpenList();
        benchmark::DoNotOptimize(d.List().CloseList());
    }
}
BENCHMARK(BM_OpenAndCloseTheList)->Unit(benchmark::kMicrosecond);

void BM_WriteAndUpdate(benchmark::State& state)
{
    DrawnList d(200);
    std::array<std::array<uint8_t, 1>, 2> values = {{{3}, {21}}};
    size_t i = 0;
    for (auto _ : state) {
        d.body->WriteValue({values[i++ % 2]});
        benchmark::DoNotOptimize(d.body->Update());
    }
}
BENCHMARK(BM_WriteAndUpdate)->Unit(benchmark::kMicrosecond);

// 60 lists in 6 columns and 10 rows, every one showing its chosen item.
void BM_PageFullOfDropDownLists(benchmark::State& state)
{
    TvrPage page = FilledPage(0x0000);
    for (uint16_t b = 0; b < 60; ++b)
        page.frames.push_back(DropDownListRecordFrame(
            Busiest(uint16_t(100 + b), uint16_t(10 + (b % 6) * 130), uint16_t(10 + (b / 6) * 46))));
    TvrWriter w;
    w.AddPage(page);
    const std::array<BodyClass, 1> classes = {DropDownListClass()};
    OpenedView shown(std::move(w), ClassOptions(classes));
    if (OpenedOrSkipped(state, shown.rig.opened))
        TimePageSwitch(state, shown.View());
}
BENCHMARK(BM_PageFullOfDropDownLists)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
