// Text on an 800 x 480 screen: a line of the built-in 8 x 16 font, a line of
// GB2312 glyphs from a resource font, and a vector line rendered by FreeType
// from DejaVu Sans (each draw renders, draws and frees its own run).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/back_bmp_driver.h"
#include "platform/file_util.h"
#include "resource/document_host.h"
#include "resource/simulate_doc.h"
#include "writers/tvr_writer.h"
#include "tests/support/quiet_document_host.h"

namespace {

constexpr uint16_t kW = 800;
constexpr uint16_t kH = 480;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A document with one 16 x 16 GB2312 font of the whole table and DejaVu Sans
// as its vector font, and a driver drawing into a screen of its own.
class TextBench {
public:
    TextBench() : main_(tavi::FrameBytes(kW, kH), 0)
    {
        std::string pattern = tavi::TemporaryFolder() + "/tavi_fontbench_XXXXXX";
        if (::mkdtemp(pattern.data()))
            folder_ = pattern + "/";
        std::filesystem::create_directories(folder_ + "SysFontLib/charmap");
        std::filesystem::copy_file(kDejaVu, folder_ + "SysFontLib/DejaVuSans.ttf");
        std::ofstream(folder_ + "SysFontLib/charmap/oem2uni936.hex") << "map";
        tavi::test::TvrWriter w;
        w.header.width = kW;
        w.header.height = kH;
        w.header.resourceMode = 2;
        w.header.codePage = 936;
        tavi::test::TvrItem gb{0xF0, 16, 16, 0, std::vector<uint8_t>(94u * 94u * 32u, 0x5A)};
        w.AddItem(std::move(gb));
        w.WriteTo(folder_ + "bench.tvr");
        doc_ = std::make_unique<tavi::CTavi_SimulateDoc>(tavi::Edition::English,
                                                         tavi::DocumentPaths{folder_, folder_}, &host_);
        doc_->OnOpenDocument(folder_ + "bench.tvr");
        driver_.SetDocument(doc_.get());
        driver_.ResetForDocument();
        driver_.AttachScreen(kW, kH, main_);
    }
    ~TextBench()
    {
        driver_.ResetForDocument();
        doc_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    tavi::CTavi_BackBMPDriver& driver() { return driver_; }

private:
    tavi::test::QuietDocumentHost host_;
    std::string folder_;
    std::vector<uint8_t> main_;
    std::unique_ptr<tavi::CTavi_SimulateDoc> doc_;
    tavi::CTavi_BackBMPDriver driver_;
};

std::span<const uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void BM_BuiltinLine(benchmark::State& state)
{
    TextBench bench;
    bench.driver().SetFont(0x8001, 0xFFFF);
    bench.driver().SetCharMode(0x01, 0x001F);
    const std::string line(99, 'W');
    for (auto _ : state)
        bench.driver().DrawTextBitmap(0, 100, Bytes(line), 99, 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * 99);
}
BENCHMARK(BM_BuiltinLine);

void BM_Gb2312Line(benchmark::State& state)
{
    TextBench bench;
    bench.driver().SetFont(0, 0xFFFF);
    std::string line;
    for (int i = 0; i < 49; ++i)
        line += "\xB0\xA1";
    for (auto _ : state)
        bench.driver().DrawTextBitmap(0, 100, Bytes(line), 49, 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * 49);
}
BENCHMARK(BM_Gb2312Line);

void BM_VectorLine(benchmark::State& state)
{
    TextBench bench;
    bench.driver().SetFont(0x4000, 0xFFFF, 24, 24);
    const std::string line = "The quick brown fox jumps over the lazy dog 0123456789";
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.driver().DrawTextVector(0, 100, kW, 40, 200, Bytes(line), 0x11));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}
BENCHMARK(BM_VectorLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
