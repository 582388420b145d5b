// Decodes the PNG corpus drawn by tools/make_png_corpus (UI art, photos and
// interlaced pictures of the sizes and kinds module resource files hold), each
// with our decoder and with libspng, and inflates their image data with our
// inflater, libdeflate's and zlib's. Every output is checked equal before
// anything is timed.
//
// Like for like: none of the decoders checks a chunk CRC or the Adler-32
// value (libspng: CRC action "use", SPNG_CTX_IGNORE_ADLER32; libdeflate and
// zlib decode the raw DEFLATE data inside the zlib wrapper). Every decoder
// keeps its buffers and state between runs (our decode arena; libspng's
// output buffer; one libdeflate decompressor; one zlib stream, reset).
//
// By default each benchmark runs 5 times, the runs of all benchmarks shuffled
// together so that a busy machine slows every side alike; ratios are taken
// from the medians, as geometric means per category and over the corpus.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libdeflate.h>
#include <map>
#include <spng.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "display/inflate.h"
#include "display/png_arena.h"
#include "display/png_decoder.h"
#include "display/png_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct CorpusImage {
    std::string name;
    std::string category; // ui, photo, interlaced
    Bytes file;
    Bytes deflate;      // the raw DEFLATE data inside the image data's zlib stream
    Bytes stream;       // the whole zlib stream
    size_t rawSize = 0; // its inflated size
};

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

Bytes ImageData(const Bytes& file)
{
    Bytes stream;
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = BigEndian32(&file[at]);
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            stream.insert(stream.end(), file.begin() + long(at + 8), file.begin() + long(at + 8 + length));
        at += 12 + size_t(length);
    }
    return stream;
}

size_t RawSize(const Bytes& file)
{
    tavi::PngDecoderState state;
    tavi::PngInit(state);
    size_t size = tavi::PngOpenMemory(state, file) ? size_t(tavi::PngRawSize(state)) : 0;
    tavi::PngClose(state);
    return size;
}

std::vector<CorpusImage> LoadCorpus(const std::string& folder)
{
    std::vector<CorpusImage> corpus;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png")
            continue;
        CorpusImage image;
        image.name = entry.path().stem().string();
        image.category = image.name.substr(0, image.name.find('_'));
        std::ifstream in(entry.path(), std::ios::binary);
        image.file.assign(std::istreambuf_iterator<char>(in), {});
        image.stream = ImageData(image.file);
        image.deflate.assign(image.stream.begin() + 2, image.stream.end() - 4);
        image.rawSize = RawSize(image.file);
        corpus.push_back(std::move(image));
    }
    std::sort(corpus.begin(), corpus.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return corpus;
}

class NullSink final : public tavi::PngMessageSink {
public:
    void ShowPngMessage(std::string_view) override {}
};

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per decode once the loop runs, as a counter beside the time.
template <typename Decode> void TimeDecodes(benchmark::State& state, Decode decode)
{
    decode(); // first use: buffers grow here
    long faults = MinorFaults();
    for (auto _ : state)
        decode();
    state.counters["faults"] = benchmark::Counter(double(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
}

void OurDecode(benchmark::State& state, const CorpusImage* image)
{
    NullSink sink;
    tavi::PngDecodeArena arena;
    TimeDecodes(state, [&] {
        tavi::CPngImage png(sink, &arena);
        if (!png.LoadFromMemory(image->file))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(png.Pixels().data());
    });
}

bool SpngDecodeInto(const CorpusImage& image, Bytes& out)
{
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
    spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_png_buffer(ctx, image.file.data(), image.file.size());
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    if (out.size() < size)
        out.resize(size);
    bool ok = spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, 0) == 0;
    spng_ctx_free(ctx);
    return ok;
}

void SpngDecode(benchmark::State& state, const CorpusImage* image)
{
    Bytes out;
    TimeDecodes(state, [&] {
        if (!SpngDecodeInto(*image, out))
            state.SkipWithError("spng failed");
        benchmark::DoNotOptimize(out.data());
    });
}

void OurInflate(benchmark::State& state, const CorpusImage* image)
{
    Bytes out(image->rawSize);
    for (auto _ : state) {
        if (tavi::ZlibInflate(image->stream, out).status != tavi::InflateStatus::Ok)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
}

bool LibdeflateInto(libdeflate_decompressor* d, const CorpusImage& image, Bytes& out)
{
    size_t inUsed = 0, written = 0;
    return libdeflate_deflate_decompress_ex(d, image.deflate.data(), image.deflate.size(), out.data(), out.size(),
                                            &inUsed, &written) == LIBDEFLATE_SUCCESS &&
           written == out.size();
}

void LibdeflateInflate(benchmark::State& state, const CorpusImage* image)
{
    Bytes out(image->rawSize);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        if (!LibdeflateInto(d, *image, out))
            state.SkipWithError("libdeflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(d);
}

bool ZlibInto(z_stream& z, const CorpusImage& image, Bytes& out)
{
    inflateReset(&z);
    z.next_in = const_cast<Bytef*>(image.deflate.data());
    z.avail_in = uInt(image.deflate.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    return inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0;
}

void ZlibInflate(benchmark::State& state, const CorpusImage* image)
{
    Bytes out(image->rawSize);
    z_stream z{};
    inflateInit2(&z, -15);
    for (auto _ : state) {
        if (!ZlibInto(z, *image, out))
            state.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    inflateEnd(&z);
}

// Our pixels against libspng's RGBA output (names say the colour type), our scanlines against libdeflate's
// and zlib's, so that only correct decodes are timed.
bool SameAsPeers(const CorpusImage& image)
{
    NullSink sink;
    tavi::CPngImage png(sink);
    Bytes rgba;
    if (!SpngDecodeInto(image, rgba) || !png.LoadFromMemory(image.file) || png.Pixels().size() * 4 != rgba.size())
        return false;
    for (size_t i = 0; i < png.Pixels().size(); i++) {
        uint32_t p = png.Pixels()[i];
        const uint8_t* q = &rgba[4 * i];
        uint32_t expected = uint32_t(q[3]) << 24 | uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
        bool rgbaKind = image.name.find("rgba") != std::string::npos;
        if (p != (rgbaKind && q[3] == 0 ? 0 : expected)) // we clear the colour of invisible RGBA pixels
            return false;
    }
    Bytes ours(image.rawSize), deflated(image.rawSize), zlibs(image.rawSize);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    bool deflateOk = LibdeflateInto(d, image, deflated);
    libdeflate_free_decompressor(d);
    z_stream z{};
    inflateInit2(&z, -15);
    bool zlibOk = ZlibInto(z, image, zlibs);
    inflateEnd(&z);
    return deflateOk && zlibOk && tavi::ZlibInflate(image.stream, ours).status == tavi::InflateStatus::Ok &&
           ours == deflated && ours == zlibs;
}

// Keeps each benchmark's median time (or its only time), for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                seconds[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> seconds;
};

struct Ratio {
    double geomean = 0;
    double lowest = 0;
    std::string lowestName;
};

// Their time / our time over the pictures of `category` (empty: all); above 1
// we are faster.
Ratio SpeedRatio(const RatioReporter& r, const std::vector<CorpusImage>& corpus, const std::string& category,
                 const char* ours, const char* theirs)
{
    double logSum = 0;
    int n = 0;
    Ratio ratio{0, 1e9, ""};
    for (const CorpusImage& image : corpus) {
        auto a = r.seconds.find(std::string(ours) + "/" + image.name);
        auto b = r.seconds.find(std::string(theirs) + "/" + image.name);
        if ((!category.empty() && image.category != category) || a == r.seconds.end() || b == r.seconds.end())
            continue;
        double x = b->second / a->second;
        logSum += std::log(x);
        n++;
        if (x < ratio.lowest)
            ratio = {0, x, image.name};
    }
    ratio.geomean = n ? std::exp(logSum / n) : 0.0;
    return ratio;
}

void PrintRatios(const RatioReporter& r, const std::vector<CorpusImage>& corpus)
{
    const struct {
        const char* title;
        const char* ours;
        const char* theirs;
    } pairs[] = {{"whole decode / libspng", "tavi_png", "spng"},
                 {"inflater / libdeflate", "tavi_inflate", "libdeflate"},
                 {"inflater / zlib", "tavi_inflate", "zlib_inflate"}};
    std::printf("\nour speed relative to the peer (geometric mean; lowest picture):\n");
    for (const auto& p : pairs) {
        std::printf("%-24s", p.title);
        for (const char* category : {"ui", "photo", "interlaced", ""}) {
            Ratio x = SpeedRatio(r, corpus, category, p.ours, p.theirs);
            std::printf("  %s %.2fx (%.2fx)", *category ? category : "all", x.geomean, x.lowest);
        }
        std::printf("\n");
    }
}

void PrintCorpus(const std::vector<CorpusImage>& corpus)
{
    for (const CorpusImage& image : corpus)
        std::printf("%-36s %8zu bytes, scanlines %8zu bytes, %.1f:1\n", image.name.c_str(), image.file.size(),
                    image.rawSize, double(image.rawSize) / double(image.file.size()));
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<CorpusImage> corpus = LoadCorpus(TAVI_PNG_CORPUS);
    if (corpus.empty()) {
        std::fprintf(stderr, "no pictures in %s: build the png_corpus target\n", TAVI_PNG_CORPUS);
        return 1;
    }
    for (const CorpusImage& image : corpus) {
        if (!SameAsPeers(image)) {
            std::fprintf(stderr, "%s: our output differs from the peers'\n", image.name.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark(("tavi_png/" + image.name).c_str(), OurDecode, &image);
        benchmark::RegisterBenchmark(("spng/" + image.name).c_str(), SpngDecode, &image);
        benchmark::RegisterBenchmark(("tavi_inflate/" + image.name).c_str(), OurInflate, &image);
        benchmark::RegisterBenchmark(("libdeflate/" + image.name).c_str(), LibdeflateInflate, &image);
        benchmark::RegisterBenchmark(("zlib_inflate/" + image.name).c_str(), ZlibInflate, &image);
    }
    PrintCorpus(corpus);
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char onlyAggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, onlyAggregates}); // the caller's flags come after
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter, corpus);
    benchmark::Shutdown();
    return 0;
}
