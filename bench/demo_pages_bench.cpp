// Every page of the demo file shown by a page switch, one benchmark each,
// named after the page: its drawing elements, its controls (built by the
// program's own classes) and the present. The pages are shown without their
// transitions (a copy of the file with the page table's transition words
// cleared); the transitions are timed apart, each played whole, its steps
// counted (the sleeps between them are a fake's).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/byte_reader.h"
#include "resource/resource_format.h"
#include "simulator/simulate_view.h"
#include "tests/support/view_rig.h"

namespace {

using namespace tavi;
using namespace tavi::test;

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

// A page's name: the GBK bytes at the start of its header, up to the first 0.
std::string PageName(const CTavi_SimulateDoc& doc, size_t page)
{
    const ByteReader data(doc.PageData());
    std::string name;
    for (size_t i = 0; i < 119; ++i) {
        const uint8_t c = data.U8At(doc.Page(page).offset + i);
        if (c == 0)
            break;
        name.push_back(c == ' ' ? '_' : static_cast<char>(c));
    }
    return name;
}

// The view over one form of the demo file, the start page shown.
struct DemoView {
    DemoView(const std::vector<uint8_t>& file, const char* form) : rig(nullptr, ViewOptions{})
    {
        path = std::filesystem::temp_directory_path() /
               ("tavi_bench_demo_" + std::to_string(::getpid()) + "_" + form + ".tvr");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                    static_cast<std::streamsize>(file.size()));
        opened = rig.doc.OnOpenDocument(path.string());
        if (opened)
            rig.view->OnInitialUpdate();
    }
    ~DemoView()
    {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    // The fake host records every call; a long run would only grow its lists.
    void ForgetCalls()
    {
        rig.host.calls.clear();
        rig.sleeper.sleeps.clear();
    }
    std::filesystem::path path;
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
    const std::vector<uint8_t> file = ReadFile(TAVI_DEMO_FILE);
    if (file.empty()) {
        std::fprintf(stderr, "build the demo resource file first (target demo): %s\n", TAVI_DEMO_FILE);
        return 1;
    }
    auto plain = std::make_unique<DemoView>(WithoutTransitions(file), "plain");
    auto played = std::make_unique<DemoView>(file, "played");
    if (!plain->opened || !played->opened) {
        std::fprintf(stderr, "the demo resource file did not open\n");
        return 1;
    }
    const CTavi_SimulateDoc& doc = plain->rig.doc;
    for (uint16_t p = 0; p < doc.Pages().size(); ++p) {
        const std::string name = PageName(doc, p);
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
