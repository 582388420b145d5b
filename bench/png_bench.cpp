// Decodes a corpus of PNG pictures of the sizes and kinds that module resource
// files hold (photos and UI art from 320x240 to 1024x600; RGB, RGBA, palette,
// grey, interlaced), each with our decoder and with libspng, and inflates their
// image data with our inflater and with zlib. After the runs it prints our
// speed relative to theirs as geometric means over the corpus.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <spng.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "display/inflate.h"
#include "display/png_image.h"
#include "tests/support/png_writer.h"

namespace {

using tavi::test::PngPixels;
using Bytes = std::vector<uint8_t>;

struct CorpusImage {
    std::string name;
    Bytes file;
    Bytes stream;        // the zlib stream of the image data
    size_t rawSize = 0;  // its inflated size
};

uint8_t Clamp(double v) { return uint8_t(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

// Smooth colour fields with sensor-like noise.
PngPixels Photo(uint32_t w, uint32_t h, uint8_t colourType, uint32_t seed)
{
    PngPixels p(w, h, colourType, 8);
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 4.0);
    unsigned samples = p.BitsPerPixel() / 8;
    for (uint32_t y = 0; y < h; y++) {
        uint8_t* row = p.data.data() + y * p.RowBytes();
        for (uint32_t x = 0; x < w; x++) {
            double base[4] = {128 + 90 * std::sin(x * 0.013 + y * 0.007), 120 + 80 * std::cos(x * 0.005 - y * 0.011),
                              110 + 70 * std::sin((x + y) * 0.009), 255 - 60 * std::sin(y * 0.02) - 60};
            for (unsigned s = 0; s < samples; s++) {
                double v = samples <= 2 && s == 0 ? (base[0] + base[1] + base[2]) / 3 : base[s];
                if (s == samples - 1 && (colourType == 6 || colourType == 4))
                    v = base[3];
                row[x * samples + s] = Clamp(v + noise(rng));
            }
        }
    }
    return p;
}

// Flat panels, buttons with borders, a gradient title bar and lines of glyphs.
uint32_t UiColour(uint32_t x, uint32_t y, uint32_t w, uint32_t h, const std::vector<uint8_t>& glyphs)
{
    if (y < h / 10)
        return 0x203060 + (y * 4 << 16);
    uint32_t bx = x % (w / 4), by = (y - h / 10) % (h / 5);
    bool inButton = bx > 10 && bx < w / 4 - 10 && by > 8 && by < h / 5 - 8;
    bool border = inButton && (bx == 11 || bx == w / 4 - 11 || by == 9 || by == h / 5 - 9);
    if (border)
        return 0x404040;
    if (inButton) {
        bool textRow = by > h / 10 - 4 && by < h / 10 + 4;
        bool ink = textRow && glyphs[(x / 6 * 7 + (by % 7)) % glyphs.size()] & (1 << (x % 6));
        return ink ? 0x000000 : 0xE0E8F0;
    }
    return 0xF4F4F4;
}

PngPixels UiArt(uint32_t w, uint32_t h, uint8_t colourType)
{
    std::mt19937 rng(99);
    std::vector<uint8_t> glyphs(7 * 40);
    for (auto& g : glyphs)
        g = uint8_t(rng());
    PngPixels p(w, h, colourType, 8);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) {
            uint32_t c = UiColour(x, y, w, h, glyphs);
            if (colourType == 3)
                p.SetPixel(x, y, (c >> 16 & 0xF0) | (c >> 12 & 0x0C) | (c >> 6 & 0x03));
            else if (colourType == 6)
                p.SetPixel(x, y, uint64_t(c) << 8 | (y < h / 10 ? 0xC0 : 0xFF));
            else
                p.SetPixel(x, y, c);
        }
    return p;
}

Bytes Palette()
{
    Bytes out;
    for (unsigned i = 0; i < 256; i++)
        out.insert(out.end(), {uint8_t(i & 0xF0), uint8_t((i & 0x0C) << 4), uint8_t((i & 0x03) << 6)});
    return out;
}

CorpusImage Make(std::string name, const PngPixels& p, bool interlaced)
{
    tavi::test::PngEncodeOptions options;
    options.interlaced = interlaced;
    options.filters = {p.colourType == 3 ? uint8_t(0) : tavi::test::kPngAdaptiveFilter};
    if (p.colourType == 3)
        options.palette = Palette();
    Bytes scanlines = tavi::test::PngScanlines(p, options);
    CorpusImage image{std::move(name), tavi::test::EncodePng(p, options), tavi::test::ZlibCompress(scanlines),
                      scanlines.size()};
    return image;
}

std::vector<CorpusImage> BuildCorpus()
{
    std::vector<CorpusImage> c;
    c.push_back(Make("photo_rgb_320x240", Photo(320, 240, 2, 1), false));
    c.push_back(Make("photo_rgb_800x480", Photo(800, 480, 2, 2), false));
    c.push_back(Make("photo_rgb_1024x600", Photo(1024, 600, 2, 3), false));
    c.push_back(Make("photo_rgba_480x272", Photo(480, 272, 6, 4), false));
    c.push_back(Make("photo_rgba_1024x600", Photo(1024, 600, 6, 5), false));
    c.push_back(Make("photo_grey_800x480", Photo(800, 480, 0, 6), false));
    c.push_back(Make("photo_rgb_interlaced_800x480", Photo(800, 480, 2, 7), true));
    c.push_back(Make("ui_rgb_320x240", UiArt(320, 240, 2), false));
    c.push_back(Make("ui_rgb_800x480", UiArt(800, 480, 2), false));
    c.push_back(Make("ui_rgb_1024x600", UiArt(1024, 600, 2), false));
    c.push_back(Make("ui_rgba_800x480", UiArt(800, 480, 6), false));
    c.push_back(Make("ui_palette_480x272", UiArt(480, 272, 3), false));
    c.push_back(Make("ui_palette_1024x600", UiArt(1024, 600, 3), false));
    c.push_back(Make("ui_rgba_interlaced_480x272", UiArt(480, 272, 6), true));
    return c;
}

class NullSink final : public tavi::PngMessageSink {
public:
    void ShowPngMessage(std::string_view) override {}
};

void OurDecode(benchmark::State& state, const CorpusImage* image)
{
    NullSink sink;
    for (auto _ : state) {
        tavi::CPngImage png(sink);
        if (!png.LoadFromMemory(image->file))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(png.Pixels().data());
    }
}

void SpngDecode(benchmark::State& state, const CorpusImage* image)
{
    for (auto _ : state) {
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, image->file.data(), image->file.size());
        size_t size = 0;
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
        std::vector<uint8_t> out(size);
        if (spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, 0) != 0)
            state.SkipWithError("spng failed");
        benchmark::DoNotOptimize(out.data());
        spng_ctx_free(ctx);
    }
}

void OurInflate(benchmark::State& state, const CorpusImage* image)
{
    std::vector<uint8_t> out(image->rawSize);
    for (auto _ : state) {
        if (tavi::ZlibInflate(image->stream, out).status != tavi::InflateStatus::Ok)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void ZlibInflate(benchmark::State& state, const CorpusImage* image)
{
    std::vector<uint8_t> out(image->rawSize);
    for (auto _ : state) {
        z_stream z{};
        inflateInit(&z);
        z.next_in = const_cast<Bytef*>(image->stream.data());
        z.avail_in = uInt(image->stream.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("zlib failed");
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
}

// Our pixels against libspng's RGBA output, so that only correct decodes are timed.
bool SameAsSpng(const CorpusImage& image)
{
    NullSink sink;
    tavi::CPngImage png(sink);
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, image.file.data(), image.file.size());
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<uint8_t> rgba(size);
    bool decoded = spng_decode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, 0) == 0;
    spng_ctx_free(ctx);
    if (!decoded || !png.LoadFromMemory(image.file) || png.Pixels().size() * 4 != size)
        return false;
    for (size_t i = 0; i < png.Pixels().size(); i++) {
        uint32_t p = png.Pixels()[i];
        const uint8_t* q = &rgba[4 * i];
        if (p != (uint32_t(q[3]) << 24 | uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]))
            return false;
    }
    return true;
}

// Keeps each benchmark's time per iteration, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> seconds;
};

// Geometric mean over the corpus of their time / our time (above 1: we are faster).
double SpeedRatio(const RatioReporter& r, const std::vector<CorpusImage>& corpus, const char* ours,
                  const char* theirs)
{
    double logSum = 0;
    int n = 0;
    for (const CorpusImage& image : corpus) {
        auto a = r.seconds.find(std::string(ours) + "/" + image.name);
        auto b = r.seconds.find(std::string(theirs) + "/" + image.name);
        if (a == r.seconds.end() || b == r.seconds.end())
            continue;
        logSum += std::log(b->second / a->second);
        n++;
    }
    return n ? std::exp(logSum / n) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<CorpusImage> corpus = BuildCorpus();
    for (const CorpusImage& image : corpus) {
        if (!SameAsSpng(image)) {
            std::fprintf(stderr, "%s: our pixels differ from libspng's\n", image.name.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark(("tavi_png/" + image.name).c_str(), OurDecode, &image);
        benchmark::RegisterBenchmark(("spng/" + image.name).c_str(), SpngDecode, &image);
        benchmark::RegisterBenchmark(("tavi_inflate/" + image.name).c_str(), OurInflate, &image);
        benchmark::RegisterBenchmark(("zlib_inflate/" + image.name).c_str(), ZlibInflate, &image);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("whole decode, our speed / libspng's (geometric mean): %.2fx (target 1.30x)\n",
                SpeedRatio(reporter, corpus, "tavi_png", "spng"));
    std::printf("inflater alone, our speed / zlib's (geometric mean):  %.2fx (target 0.90x)\n",
                SpeedRatio(reporter, corpus, "tavi_inflate", "zlib_inflate"));
    benchmark::Shutdown();
    return 0;
}
