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
// Google Benchmark times each decoder alone (5 runs by default, shuffled
// together) and counts page faults per decode. The speed ratios are measured
// apart, in pairs: ours and the peer on the same picture in alternating blocks
// of about 2 ms, 15 rounds, the ratio of each round's two times, and the
// median of those. A shared machine whose speed drifts over seconds slows both
// sides of a round alike, where medians of separate runs would differ by the
// drift. Ratios are given as geometric means per category and over the
// corpus, with the lowest picture. --pair_rounds=0 leaves them out.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libdeflate.h>
#include <spng.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "display/png/inflate.h"
#include "display/png/png_arena.h"
#include "display/png/png_decoder.h"
#include "display/png/png_image.h"

#include "bench/paired_rounds.h"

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

// Each decoder keeps its state and output between decodes of one picture and
// returns whether the decode succeeded.
class OurPng {
public:
    explicit OurPng(const CorpusImage& image) : image_(image) {}
    bool operator()()
    {
        tavi::CPngImage png(sink_, &arena_);
        bool ok = png.LoadFromMemory(image_.file);
        benchmark::DoNotOptimize(png.Pixels().data());
        return ok;
    }

private:
    const CorpusImage& image_;
    NullSink sink_;
    tavi::PngDecodeArena arena_;
};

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

class SpngPng {
public:
    explicit SpngPng(const CorpusImage& image) : image_(image) {}
    bool operator()()
    {
        bool ok = SpngDecodeInto(image_, out_);
        benchmark::DoNotOptimize(out_.data());
        return ok;
    }

private:
    const CorpusImage& image_;
    Bytes out_;
};

class OurInflater {
public:
    explicit OurInflater(const CorpusImage& image) : image_(image), out_(image.rawSize) {}
    bool operator()()
    {
        bool ok = tavi::ZlibInflate(image_.stream, out_).status == tavi::InflateStatus::Ok;
        benchmark::DoNotOptimize(out_.data());
        return ok;
    }

private:
    const CorpusImage& image_;
    Bytes out_;
};

bool LibdeflateInto(libdeflate_decompressor* d, const CorpusImage& image, Bytes& out)
{
    size_t inUsed = 0, written = 0;
    return libdeflate_deflate_decompress_ex(d, image.deflate.data(), image.deflate.size(), out.data(), out.size(),
                                            &inUsed, &written) == LIBDEFLATE_SUCCESS &&
           written == out.size();
}

class Libdeflate {
public:
    explicit Libdeflate(const CorpusImage& image)
        : image_(image), out_(image.rawSize), d_(libdeflate_alloc_decompressor())
    {
    }
    ~Libdeflate() { libdeflate_free_decompressor(d_); }
    Libdeflate(const Libdeflate&) = delete;
    Libdeflate& operator=(const Libdeflate&) = delete;
    bool operator()()
    {
        bool ok = LibdeflateInto(d_, image_, out_);
        benchmark::DoNotOptimize(out_.data());
        return ok;
    }

private:
    const CorpusImage& image_;
    Bytes out_;
    libdeflate_decompressor* d_;
};

bool ZlibInto(z_stream& z, const CorpusImage& image, Bytes& out)
{
    inflateReset(&z);
    z.next_in = const_cast<Bytef*>(image.deflate.data());
    z.avail_in = uInt(image.deflate.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    return inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0;
}

class Zlib {
public:
    explicit Zlib(const CorpusImage& image) : image_(image), out_(image.rawSize) { inflateInit2(&z_, -15); }
    ~Zlib() { inflateEnd(&z_); }
    Zlib(const Zlib&) = delete;
    Zlib& operator=(const Zlib&) = delete;
    bool operator()()
    {
        bool ok = ZlibInto(z_, image_, out_);
        benchmark::DoNotOptimize(out_.data());
        return ok;
    }

private:
    const CorpusImage& image_;
    Bytes out_;
    z_stream z_{};
};

// Times one decoder, with its page faults per decode once the loop runs as a
// counter beside the time.
template <typename Decoder> void TimeDecodes(benchmark::State& state, const CorpusImage* image)
{
    Decoder decode(*image);
    decode(); // first use: buffers grow here
    long faults = MinorFaults();
    for (auto _ : state)
        if (!decode())
            state.SkipWithError("decode failed");
    state.counters["faults"] = benchmark::Counter(double(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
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

// Their time over ours on one picture (above 1 we are faster), each decoder
// built for the picture.
template <typename Ours, typename Theirs> double PairedRatio(const CorpusImage& image, int rounds)
{
    Ours ours(image);
    Theirs theirs(image);
    return tavi::bench::PairedRatio(ours, theirs, rounds);
}

template <typename Ours, typename Theirs>
void PrintPairedRatios(const char* title, const std::vector<CorpusImage>& corpus, int rounds)
{
    std::vector<tavi::bench::InputRatio> ratios;
    for (const CorpusImage& image : corpus)
        ratios.push_back({image.name, image.category, PairedRatio<Ours, Theirs>(image, rounds)});
    std::printf("%-24s", title);
    for (const char* category : {"ui", "photo", "interlaced", ""}) {
        tavi::bench::RatioSummary x = tavi::bench::Summarise(ratios, category);
        std::printf("  %s %.2fx (%.2fx)", *category ? category : "all", x.geomean, x.lowest);
    }
    std::printf("\n  lowest:");
    for (const char* category : {"ui", "photo", "interlaced"})
        std::printf(" %s", tavi::bench::Summarise(ratios, category).lowestName.c_str());
    std::printf("\n");
}

void PrintRatios(const std::vector<CorpusImage>& corpus, int rounds)
{
    std::printf("\nour speed relative to the peer, paired over %d rounds (geometric mean; lowest picture):\n", rounds);
    PrintPairedRatios<OurPng, SpngPng>("whole decode / libspng", corpus, rounds);
    PrintPairedRatios<OurInflater, Libdeflate>("inflater / libdeflate", corpus, rounds);
    PrintPairedRatios<OurInflater, Zlib>("inflater / zlib", corpus, rounds);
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
        benchmark::RegisterBenchmark(("tavi_png/" + image.name).c_str(), TimeDecodes<OurPng>, &image);
        benchmark::RegisterBenchmark(("spng/" + image.name).c_str(), TimeDecodes<SpngPng>, &image);
        benchmark::RegisterBenchmark(("tavi_inflate/" + image.name).c_str(), TimeDecodes<OurInflater>, &image);
        benchmark::RegisterBenchmark(("libdeflate/" + image.name).c_str(), TimeDecodes<Libdeflate>, &image);
        benchmark::RegisterBenchmark(("zlib_inflate/" + image.name).c_str(), TimeDecodes<Zlib>, &image);
    }
    PrintCorpus(corpus);
    std::vector<char*> args(argv, argv + argc);
    int pairRounds = tavi::bench::TakePairRounds(args);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char onlyAggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, onlyAggregates}); // the caller's flags come after
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    if (pairRounds > 0)
        PrintRatios(corpus, pairRounds);
    benchmark::Shutdown();
    return 0;
}
