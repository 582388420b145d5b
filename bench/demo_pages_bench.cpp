// Every page of the demo file shown by a page switch, one benchmark each,
// named after the page: its drawing elements, its controls (built by the
// program's own classes) and the present. The pages are shown without their
// transitions (a copy of the file with the page table's transition words
// cleared); the transitions are timed apart, each played whole, its steps
// counted (the sleeps between them are a fake's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "resource/resource_format.h"
#include "simulator/body_query.h"
#include "simulator/simulate_view.h"
#include "tests/support/view_rig.h"

namespace {

using namespace tavi;
using namespace tavi::test;

size_t PageEntryOffset(const ResourceFileHeader& header, size_t page)
{
    return kHeaderSize + size_t{header.itemCount} * kTableEntrySize + page * kTableEntrySize;
}

// The file with every page's transition word set to 0.
std::vector<uint8_t> WithoutTransitions(std::vector<uint8_t> file)
{
    const ResourceFileHeader header = DecodeHeader(file);
    for (size_t p = 0; p < header.pageCount; ++p) {
        const size_t word = PageEntryOffset(header, p) + 8;
        if (word + 4 <= file.size())
            std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(word), 4, uint8_t{0});
    }
    return file;
}

// A page's name as the program reads it from the page's header, spaces as '_'.
std::string BenchmarkName(const CTavi_SimulateView& view, uint16_t page)
{
    std::string name = PageNameOf(view.PageRecordAt(page).header);
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// The view over one form of the demo file, the start page shown.
struct DemoView {
    DemoView(const std::vector<uint8_t>& file, const std::string& form)
        : copy(TempFile::Create(TemporaryFolder(), "tavi_bench_demo_" + form + "_")), rig(nullptr, ViewOptions{})
    {
        opened = !copy.empty() && copy.WriteAll(file.data(), file.size()) && rig.doc.OnOpenDocument(copy.path());
        if (opened)
            rig.view->OnInitialUpdate();
    }
    // The fake host records every call; a long run would only grow its lists.
    void ForgetCalls()
    {
        rig.host.calls.clear();
        rig.sleeper.sleeps.clear();
    }
    TempFile copy; // removed with the view
    ViewRig rig; // the program's own control classes
    bool opened = false;
};

void ShowPage(benchmark::State& state, DemoView* shown, uint16_t page)
{
    CTavi_SimulateView& view = *shown->rig.view;
    size_t n = 0;
    for (auto _ : state) {
        view.GuiSwitch(page);
        benchmark::DoNotOptimize(view.FrameBits().data());
        if ((++n & 255) == 0)
            shown->ForgetCalls();
    }
}

void PlayTransition(benchmark::State& state, DemoView* shown, uint16_t page)
{
    CTavi_SimulateView& view = *shown->rig.view;
    size_t steps = 0;
    for (auto _ : state) {
        view.GuiSwitch(page);
        benchmark::DoNotOptimize(view.FrameBits().data());
        steps += shown->rig.sleeper.sleeps.size() + 1;
        shown->ForgetCalls();
    }
    state.counters["frames"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::optional<std::vector<uint8_t>> file = ReadWholeFile(TAVI_DEMO_FILE);
    if (!file || file->empty()) {
        std::fprintf(stderr, "build the demo resource file first (target demo): %s\n", TAVI_DEMO_FILE);
        return 1;
    }
    auto plain = std::make_unique<DemoView>(WithoutTransitions(*file), "plain");
    auto played = std::make_unique<DemoView>(*file, "played");
    if (!plain->opened || !played->opened) {
        std::fprintf(stderr, "the demo resource file did not open\n");
        return 1;
    }
    const CTavi_SimulateDoc& doc = plain->rig.doc;
    for (uint16_t p = 0; p < doc.Pages().size(); ++p) {
        const std::string name = BenchmarkName(*plain->rig.view, p);
        benchmark::RegisterBenchmark(("BM_DemoPage/" + name).c_str(), ShowPage, plain.get(), p)
            ->Unit(benchmark::kMicrosecond);
        if (played->rig.doc.Page(p).transition != 0)
            benchmark::RegisterBenchmark(("BM_DemoTransition/" + name).c_str(), PlayTransition, played.get(), p)
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
