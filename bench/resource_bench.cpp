// The load's RAM estimate over a large file's pages (600 pages of 16 KiB of
// control records and drawing frames), and item reads from the memory cache
// and from the temporary file.

#include "resource/item_data_store.h"
#include "resource/module_packet.h"
#include "resource/ram_estimate.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Together these give a 600 × 16384 = 9,830,400-byte buffer, built once outside the timed loop.
constexpr uint32_t kPageSize = 16384;
constexpr uint32_t kPages = 600;

std::vector<uint8_t> PageWithRecords()
{
    std::vector<uint8_t> page(tavi::kGuiPageHeaderSize, 0);
    std::vector<uint8_t> record(40, 0);
    // Only the record's first byte is set; the other 39 stay zero.
    record[0] = 0x22;
    std::vector<uint8_t> drawing(60, 0x55);
    // Frame pairs are appended while more than 200 bytes of room remain. The resize then pads the
    // page, or cuts it, to exactly kPageSize, whatever EncodeFrame adds around each payload.
    while (page.size() + 200 < kPageSize) {
        auto a = tavi::EncodeFrame(0xE0, record);
        auto b = tavi::EncodeFrame(0x01, drawing);
        page.insert(page.end(), a.begin(), a.end());
        page.insert(page.end(), b.begin(), b.end());
    }
    page.resize(kPageSize, 0);
    return page;
}

void BM_EstimateRamNeed(benchmark::State& state)
{
    std::vector<uint8_t> page = PageWithRecords();
    std::vector<uint8_t> data;
    std::vector<tavi::GuiPageEntry> pages(kPages);
    for (uint32_t i = 0; i < kPages; ++i) {
        // Each entry points at its own copy of the page; for example, page 3 starts at 3 × 16384 =
        // 49152.
        pages[i].offset = i * kPageSize;
        pages[i].length = kPageSize;
        data.insert(data.end(), page.begin(), page.end());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(tavi::EstimateRamNeed(pages, data));
    // Each iteration counts the whole buffer, so the rate shown is over all 600 pages.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_EstimateRamNeed)->Unit(benchmark::kMillisecond);

tavi::ItemDataStore MakeStore(bool inMemory, uint64_t length)
{
    // The in-memory store takes the area by move. The file store writes it to an unnamed temporary
    // file first and reads from that file.
    std::vector<uint8_t> area(length, 0x5A);
    if (inMemory)
        return tavi::ItemDataStore::InMemory(std::move(area));
    tavi::TempFile file = tavi::TempFile::CreateUnnamed(tavi::TemporaryFolder(), "tempsimulate");
    file.WriteAll(area.data(), area.size());
    return tavi::ItemDataStore::InFile(std::move(file), length);
}

// A 64 KiB picture read per draw, as the display engine does.
void BM_ReadItem(benchmark::State& state)
{
    // Argument 1 selects the memory store and 0 the file store; both hold 16 MiB.
    tavi::ItemDataStore store = MakeStore(state.range(0) != 0, 16u << 20);
    std::vector<uint8_t> picture(65536);
    uint64_t offset = tavi::kResourceDataStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Read(offset, picture));
        // Reads move 7 × 65536 = 458752 bytes at a time. The offset goes back to
        // kResourceDataStart once the next step would reach 15 MiB (15,728,640 bytes) past that
        // start.
        offset = offset + 65536 * 7 < tavi::kResourceDataStart + (15u << 20) ? offset + 65536 * 7 : tavi::kResourceDataStart;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture.size()));
}
// The memory run is registered first, and the argument is shown as memory=1 or memory=0.
BENCHMARK(BM_ReadItem)->Arg(1)->Arg(0)->ArgNames({"memory"});

} // namespace

BENCHMARK_MAIN();
