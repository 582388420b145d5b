// Event reports: one touch event's page actions over a page whose action list
// holds 1000 records (none of them for the touched control but the last), and
// a flush of a full ring of reports with the log and the line behind it.

#include <benchmark/benchmark.h>

#include <vector>

#include "resource/module_packet.h"
#include "simulator/simulate_view.h"
#include "tests/support/fake_body.h"
#include "tests/support/view_rig.h"

namespace {

using namespace tavi;
using namespace tavi::test;

constexpr uint16_t kRecords = 1000;

std::vector<uint8_t> Action(uint16_t source, uint8_t action, uint16_t target)
{
    return EncodeFrame(0xC0, std::vector<uint8_t>{uint8_t(source >> 8), uint8_t(source), 0, action,
                                                  uint8_t(target >> 8), uint8_t(target), 1});
}

TvrWriter LongActionList()
{
    TvrWriter w;
    w.header.startPage = 0;
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 100, .rect = {0, 0, 9, 9}}));
    for (uint16_t k = 0; k + 1 < kRecords; ++k)
        page.frames.push_back(Action(uint16_t(200 + k), 5, 100));
    page.frames.push_back(Action(100, 5, 100));
    w.AddPage(page);
    return w;
}

void BM_PageActionsOverALongList(benchmark::State& state)
{
    TvrWriter writer = LongActionList();
    ViewRig rig(&writer, FakeViewOptions());
    if (!rig.opened) {
        state.SkipWithError("the resource file did not open");
        return;
    }
    rig.view->OnInitialUpdate();
    for (auto _ : state) {
        rig.view->QueueReport(0x20, 100, 1, 0, 0, 0, 1);
        rig.view->RunPageActions();
        rig.view->FlushReports();
        rig.host.Clear();
    }
    state.counters["records"] = kRecords;
}
BENCHMARK(BM_PageActionsOverALongList)->Unit(benchmark::kMicrosecond);

void BM_FlushFullRing(benchmark::State& state)
{
    ViewRig rig(nullptr, FakeViewOptions());
    for (auto _ : state) {
        for (uint16_t id = 0; id < 128; ++id)
            rig.view->QueueReport(0x20, id, 1, 0, 0, 0, 1);
        rig.view->FlushReports();
        rig.host.Clear();
    }
}
BENCHMARK(BM_FlushFullRing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
