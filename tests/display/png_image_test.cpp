/*
 * Tests CPngImage, which decodes a PNG held in memory into one 32-bit ARGB word per pixel (alpha
 * in the top byte) and reports each failure to its PngMessageSink twice: as a message to show and
 * as a reason to log. Expected pixels are derived by hand from the writer's samples for every
 * colour type and depth, under every filter type and under Adam7. Interlaced pictures smaller than
 * 5 x 5 or of 1 or 2 bits a pixel are refused. Loads may reuse a PngDecodeArena holding stale
 * bytes, and a failed load keeps the picture already loaded.
 */
#include "display/png/png_image.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "writers/png_writer.h"

namespace tavi {
namespace {

using namespace test;
using Bytes = std::vector<uint8_t>;
using Argb = std::vector<uint32_t>;

// Keeps every call in order, so a test can check that a failure gives exactly one message and one
// reason.
class RecordingSink final : public PngMessageSink {
public:
    void ShowPngMessage(std::string_view text) override { messages.emplace_back(text); }
    void LogPngFailure(std::string_view reason) override { reasons.emplace_back(reason); }
    std::vector<std::string> messages;
    std::vector<std::string> reasons;
};

// Plain copy of what a load left behind, taken before the image and its sink are destroyed.
struct Loaded {
    bool ok = false;
    Argb pixels;
    uint32_t width = 0, height = 0;
    std::vector<std::string> messages;
};

// Pixels are copied out because the image, which owns them, ends with this function.
Loaded Load(const Bytes& file)
{
    RecordingSink sink;
    CPngImage image(sink);
    Loaded out;
    out.ok = image.LoadFromMemory(file);
    out.pixels.assign(image.Pixels().begin(), image.Pixels().end());
    out.width = image.Width();
    out.height = image.Height();
    out.messages = sink.messages;
    return out;
}

// A one-pixel-high picture; each sample packs all channels of a pixel into one integer, highest
// channel first, e.g. 0x0A141E for RGB 8.
PngPixels Row(uint8_t colourType, uint8_t depth, std::initializer_list<uint64_t> samples)
{
    PngPixels p(uint32_t(samples.size()), 1, colourType, depth);
    uint32_t x = 0;
    for (uint64_t s : samples)
        p.SetPixel(x++, 0, s);
    return p;
}

// Turns 0xRRGGBB values into PLTE bytes.
Bytes Rgb(std::initializer_list<uint32_t> colours)
{
    Bytes out;
    for (uint32_t c : colours)
        out.insert(out.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    return out;
}

struct ConversionCase {
    const char* name;
    PngPixels pixels;
    Argb expected;
    // An empty palette writes no PLTE chunk; extra chunks go before the first IDAT.
    Bytes palette = {};
    std::vector<Bytes> extraChunks = {};
};

std::vector<ConversionCase> ConversionCases()
{
    // 300 entries, more than an 8-bit index can reach; entry i holds its low byte as red and its
    // high byte as green, so index 255 gives 0xFF005A.
    Bytes palette300(900);
    for (size_t i = 0; i < 300; i++) {
        palette300[3 * i] = uint8_t(i);
        palette300[3 * i + 1] = uint8_t(i >> 8);
        palette300[3 * i + 2] = 0x5A;
    }
    Bytes trnsIndex0 = PngChunk("tRNS", Bytes{0x00});
    Bytes trnsGrey = PngChunk("tRNS", Bytes{0x00, 0x80});
    // Samples under 8 bits shift up without replicating (grey 2 value 3 gives 0xC0); 16-bit
    // channels keep their high byte; grey+alpha keeps its grey at alpha 0 while RGBA at alpha 0
    // becomes 0; an index past the PLTE, or any index without one, gives opaque black; tRNS
    // changes nothing.
    return {
        {"grey 1", Row(0, 1, {0, 1, 1, 0, 1, 0, 0, 1, 1}),
         {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
          0xFFFFFFFF}},
        {"grey 2", Row(0, 2, {0, 1, 2, 3, 3}), {0xFF000000, 0xFF404040, 0xFF808080, 0xFFC0C0C0, 0xFFC0C0C0}},
        {"grey 4", Row(0, 4, {0, 7, 15}), {0xFF000000, 0xFF707070, 0xFFF0F0F0}},
        {"grey 8", Row(0, 8, {0x80, 0x00, 0xFF}), {0xFF808080, 0xFF000000, 0xFFFFFFFF}},
        {"grey 16", Row(0, 16, {0x1234, 0xFFFF, 0x00FF}), {0xFF121212, 0xFFFFFFFF, 0xFF000000}},
        {"grey+alpha 8", Row(4, 8, {0x4000, 0x1080, 0xFFFF}), {0x00404040, 0x80101010, 0xFFFFFFFF}},
        {"grey+alpha 16", Row(4, 16, {0x41428081, 0x7700'00FF}), {0x80414141, 0x00777777}},
        {"RGB 8", Row(2, 8, {0x0A141E, 0xFF0001}), {0xFF0A141E, 0xFFFF0001}},
        {"RGB 16", Row(2, 16, {0x0A01'1402'1E03}), {0xFF0A141E}},
        {"RGBA 8", Row(6, 8, {0x0A141E00, 0x0A141E7F, 0xFFFFFFFF}), {0x00000000, 0x7F0A141E, 0xFFFFFFFF}},
        {"RGBA 8, a row long enough to go four at a time",
         Row(6, 8, {0x01020304, 0x11223300, 0xA0B0C0FF, 0x000000FF, 0xFFFFFF00, 0x12345601, 0x80808080, 0xFE0102FE, 0x0A0B0C0D}),
         {0x04010203, 0x00000000, 0xFFA0B0C0, 0xFF000000, 0x00000000, 0x01123456, 0x80808080, 0xFEFE0102, 0x0D0A0B0C}},
        {"RGBA 16", Row(6, 16, {0x0A00'1400'1E00'00FF, 0x0A00'1400'1E00'FF00}), {0x00000000, 0xFF0A141E}},
        {"palette 1", Row(3, 1, {1, 0, 1}), {0xFF0000FF, 0xFFFF0000, 0xFF0000FF}, Rgb({0xFF0000, 0x0000FF})},
        {"palette 2, four colours", Row(3, 2, {0, 1, 2, 3, 2}),
         {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC, 0xFF778899},
         Rgb({0x112233, 0x445566, 0x778899, 0xAABBCC})},
        {"palette 4, index past PLTE", Row(3, 4, {5, 9}), {0xFF050505, 0xFF000000},
         Rgb({0, 0x010101, 0x020202, 0x030303, 0x040404, 0x050505})},
        {"palette 8, 300-entry PLTE", Row(3, 8, {0, 255, 44}), {0xFF00005A, 0xFFFF005A, 0xFF2C005A}, palette300},
        {"palette without PLTE", Row(3, 8, {0, 200}), {0xFF000000, 0xFF000000}},
        {"palette tRNS ignored", Row(3, 8, {0}), {0xFF102030}, Rgb({0x102030}), {trnsIndex0}},
        {"grey tRNS ignored", Row(0, 8, {0x80}), {0xFF808080}, {}, {trnsGrey}},
    };
}

TEST(CPngImageConversion, EveryFormatGivesItsPixels)
{
    for (const ConversionCase& c : ConversionCases()) {
        PngEncodeOptions options;
        options.palette = c.palette;
        options.chunksBeforeIdat = c.extraChunks;
        Loaded loaded = Load(EncodePng(c.pixels, options));
        ASSERT_TRUE(loaded.ok) << c.name;
        EXPECT_EQ(loaded.width, c.pixels.width) << c.name;
        EXPECT_EQ(loaded.height, 1u) << c.name;
        EXPECT_EQ(loaded.pixels, c.expected) << c.name;
        // A successful load must show no message.
        EXPECT_TRUE(loaded.messages.empty()) << c.name;
    }
}

TEST(CPngImageConversion, ScaleGreyShiftsWithoutReplicating)
{
    // A 1-bit value of 1 gives 0xFF rather than 1 shifted to 0x80; the other depths shift up or
    // down to 8 bits.
    EXPECT_EQ(CPngImage::ScaleGrey(1, 1), 0xFF);
    EXPECT_EQ(CPngImage::ScaleGrey(3, 2), 0xC0);
    EXPECT_EQ(CPngImage::ScaleGrey(15, 4), 0xF0);
    EXPECT_EQ(CPngImage::ScaleGrey(0x80, 8), 0x80);
    EXPECT_EQ(CPngImage::ScaleGrey(0xABCD, 16), 0xAB);
}

// A format, a way to fill its samples, and the pixel that a sample value gives.
struct Format {
    const char* name;
    uint8_t colourType;
    uint8_t depth;
};

// Palette 1 and 2, grey+alpha 16 and RGB and RGBA below 8 bits are not in this set.
constexpr Format kFormats[] = {
    {"grey 1", 0, 1},   {"grey 2", 0, 2},  {"grey 4", 0, 4},   {"grey 8", 0, 8},
    {"grey 16", 0, 16}, {"RGB 8", 2, 8},   {"RGB 16", 2, 16},  {"palette 4", 3, 4},
    {"palette 8", 3, 8}, {"grey+alpha 8", 4, 8}, {"RGBA 8", 6, 8}, {"RGBA 16", 6, 16},
};

// Expected pixel of a sample value, derived from the format by hand.
uint32_t ExpectedPixel(const Format& f, uint64_t v)
{
    // A grey value fills all three colour bytes under full alpha.
    auto grey = [](uint32_t g) { return 0xFF000000u | g * 0x010101u; };
    switch (f.colourType) {
    case 0:
        if (f.depth == 1)
            return v ? 0xFFFFFFFF : 0xFF000000;
        // Depths 2 and 4 shift the value to the top of the byte, so 4-bit 7 gives 0x70.
        return f.depth == 16 ? grey(uint32_t(v >> 8)) : grey(uint32_t(v << (8 - f.depth)) & 0xFF);
    case 2:
        if (f.depth == 16)
            return 0xFF000000 | uint32_t(v >> 24 & 0xFF0000) | uint32_t(v >> 16 & 0xFF00) | uint32_t(v >> 8 & 0xFF);
        return 0xFF000000 | uint32_t(v);
    case 3:
        // Index i maps to RampPalette entry (i, 2i, 3i) with each byte taken mod 256.
        return 0xFF000000 | uint32_t(v) << 16 | (uint32_t(2 * v) & 0xFF) << 8 | (uint32_t(3 * v) & 0xFF);
    case 4:
        // Grey is the high byte and alpha the low byte; the grey stays even when alpha is 0.
        return uint32_t(v & 0xFF) << 24 | uint32_t(v >> 8) * 0x010101u;
    default:
        // RGBA 16 packs red, green, blue and alpha in 16 bits each; each channel gives its high
        // byte, and zero alpha clears the whole pixel.
        if (f.depth == 16) {
            uint32_t a = uint32_t(v >> 8 & 0xFF);
            return a ? a << 24 | uint32_t(v >> 40 & 0xFF0000) | uint32_t(v >> 32 & 0xFF00) | uint32_t(v >> 24 & 0xFF) : 0;
        }
        // RGBA 8 has alpha in the low byte, and alpha 0 gives 0.
        return (v & 0xFF) ? uint32_t(v & 0xFF) << 24 | uint32_t(v >> 8) : 0;
    }
}

Bytes RampPalette()
{
    Bytes out;
    // Each index maps to a colour that ExpectedPixel can compute, so palette pictures need no
    // table.
    for (unsigned i = 0; i < 256; i++) // entry i is (i, 2i, 3i) mod 256
        out.insert(out.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
    return out;
}

// Smooth areas with noise and a few flat runs, so that every filter sees real work.
PngPixels Picture(const Format& f, uint32_t w, uint32_t h, uint32_t seed)
{
    PngPixels p(w, h, f.colourType, f.depth);
    std::mt19937_64 rng(seed);
    unsigned bits = p.BitsPerPixel();
    // Shifting 1 by 64 would be undefined, so 64-bit pixels take an all-ones mask.
    uint64_t mask = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) {
            uint64_t smooth = (uint64_t(x) * 0x0102030405060708ull + uint64_t(y) * 0x0807060504030201ull);
            // Tiles 5 wide and 3 high choose between a smooth ramp and random values, in a pattern
            // that repeats every four tiles.
            p.SetPixel(x, y, ((x / 5 + y / 3) % 4 == 0 ? smooth : rng()) & mask);
        }
    return p;
}

void ExpectPicture(const Loaded& loaded, const Format& f, const PngPixels& p, const std::string& what)
{
    // ASSERT here leaves only this helper, so the first mismatch stops the pixel loop instead of
    // flooding the output.
    ASSERT_TRUE(loaded.ok) << what;
    ASSERT_EQ(loaded.width, p.width) << what;
    ASSERT_EQ(loaded.height, p.height) << what;
    for (uint32_t y = 0; y < p.height; y++)
        for (uint32_t x = 0; x < p.width; x++)
            ASSERT_EQ(loaded.pixels[y * p.width + x], ExpectedPixel(f, p.Pixel(x, y)))
                << what << " at " << x << "," << y;
}

Bytes Encode(const Format& f, const PngPixels& p, PngEncodeOptions options)
{
    // Palette formats need the ramp palette, which is the one ExpectedPixel assumes.
    if (f.colourType == 3)
        options.palette = RampPalette();
    return EncodePng(p, options);
}

TEST(CPngImageFilters, EveryFilterTypeInEveryFormat)
{
    // The label below names only the first filter in each set, so the mixed set is reported as
    // filter 0.
    const std::vector<uint8_t> filterSets[] = {{0}, {1}, {2}, {3}, {4}, {0, 1, 2, 3, 4, 4, 3, 2, 1}, {7}};
    for (const Format& f : kFormats) {
        PngPixels p = Picture(f, 37, 11, 5);
        for (const auto& filters : filterSets) {
            PngEncodeOptions options;
            options.filters = filters;
            ExpectPicture(Load(Encode(f, p, options)), f, p,
                          std::string(f.name) + " filter " + std::to_string(filters[0]));
        }
    }
}

TEST(CPngImageInterlace, InterlacedEqualsNonInterlaced)
{
    // Every size is at least 5 x 5, since smaller interlaced pictures are refused; the odd sizes
    // leave some Adam7 passes narrow or short.
    const std::pair<uint32_t, uint32_t> sizes[] = {{16, 16}, {5, 5}, {37, 23}, {9, 6}, {64, 7}};
    for (const Format& f : kFormats) {
        // Interlaced 1- and 2-bit pictures are refused, so only depths from 4 up are compared.
        if (f.depth < 4)
            continue;
        for (auto [w, h] : sizes) {
            PngPixels p = Picture(f, w, h, w * h);
            PngEncodeOptions options;
            options.filters = {4, 0, 1, 2, 3};
            options.interlaced = true;
            Loaded interlaced = Load(Encode(f, p, options));
            std::string what = std::string(f.name) + " " + std::to_string(w) + "x" + std::to_string(h);
            ExpectPicture(interlaced, f, p, what);
            options.interlaced = false;
            // Interlaced and plain encodings of one picture must give identical pixel arrays.
            EXPECT_EQ(interlaced.pixels, Load(Encode(f, p, options)).pixels) << what;
        }
    }
}

TEST(CPngImageMessages, EachFailureTellsTheSinkItsText)
{
    Format grey2{"grey 2", 0, 2}, grey1{"grey 1", 0, 1}, rgb{"RGB 8", 2, 8};
    PngEncodeOptions interlaced;
    interlaced.interlaced = true;
    Bytes corrupt = EncodePng(Picture(rgb, 8, 8, 1));
    // Signature 8, the 25-byte IHDR chunk, the IDAT length and type, then 2 zlib header bytes:
    // 0xFF lands on the first DEFLATE block header and sets block type 3.
    corrupt[8 + 25 + 8 + 2] = 0xFF; // first block header inside IDAT: BTYPE 3
    const std::pair<Bytes, std::string_view> cases[] = {
        {Bytes{1, 2, 3}, kPngLoadFailedText},
        {corrupt, kPngDecodeFailedText},
        {Encode(rgb, Picture(rgb, 4, 100, 1), interlaced), kPngTooSmallText},
        {Encode(rgb, Picture(rgb, 100, 4, 1), interlaced), kPngTooSmallText},
        {Encode(grey2, Picture(grey2, 16, 16, 1), interlaced), kPngTooSmallText},
        {Encode(grey1, Picture(grey1, 16, 16, 1), interlaced), kPngTooSmallText},
    };
    for (const auto& [file, text] : cases) {
        Loaded loaded = Load(file);
        EXPECT_FALSE(loaded.ok) << text;
        EXPECT_EQ(loaded.messages, std::vector<std::string>{std::string(text)});
    }
    EXPECT_EQ(kPngLoadFailedText, "Error: couldn't load PNG file");
    EXPECT_EQ(kPngDecodeFailedText, "Error: couldn't decode PNG file");
    EXPECT_EQ(kPngTooSmallText, "Error: PNG file size is too small!!");
}

TEST(CPngImageMessages, TheLogHearsWhy)
{
    Format rgb{"RGB 8", 2, 8};
    PngEncodeOptions interlaced;
    interlaced.interlaced = true;
    Bytes corrupt = EncodePng(Picture(rgb, 8, 8, 1));
    corrupt[8 + 25 + 8 + 2] = 0xFF; // BTYPE 3
    Bytes whole = EncodePng(Picture(rgb, 8, 8, 1));
    // IEND is 12 bytes, so 18 more come off the end of the IDAT data.
    Bytes cut(whole.begin(), whole.end() - 30); // IEND and the end of the IDAT chunk
    const std::pair<Bytes, std::string_view> cases[] = {
        {Bytes{1, 2, 3}, "not a PNG file: bad signature or header"},
        {corrupt, "bad DEFLATE block type"},
        {cut, "image data ends before the final block"},
        {Encode(rgb, Picture(rgb, 4, 100, 1), interlaced), "interlaced picture below 5 x 5 or of 1 or 2 bits a pixel"},
    };
    for (const auto& [file, reason] : cases) {
        RecordingSink sink;
        CPngImage image(sink);
        EXPECT_FALSE(image.LoadFromMemory(file));
        EXPECT_EQ(sink.reasons, std::vector<std::string>{std::string(reason)});
        // The image keeps the last reason, so it can still be read after the sink has been called.
        EXPECT_EQ(image.FailureReason(), reason);
    }
}

// Buffers of earlier decodes hold old bytes: a decode through them must give
// what a fresh one gives, also where the stream stops short, for half-byte
// pixels gathered from Adam7 passes, and for a picture that failed.
TEST(CPngImageArena, ReusedBuffersGiveWhatFreshOnesGive)
{
    // The buffers start full of junk and the second round reuses what the first one grew, so any
    // byte the decoder failed to overwrite would show up as a difference.
    Format rgb{"RGB 8", 2, 8}, grey4{"grey 4", 0, 4}, rgba{"RGBA 8", 6, 8};
    PngEncodeOptions interlaced;
    interlaced.interlaced = true;
    PngPixels p = Row(2, 8, {0x102030, 0x405060});
    // The header claims three rows but the stream holds one.
    Bytes shortStream = PngFile(std::vector<Bytes>{PngChunk("IHDR", PngIhdrData(2, 3, 8, 2)),
                                                   PngChunk("IDAT", ZlibCompress(PngScanlines(p, {})))});
    const Bytes files[] = {
        Encode(rgba, Picture(rgba, 64, 48, 3), interlaced),
        Encode(grey4, Picture(grey4, 13, 11, 4), interlaced),
        shortStream,
        Encode(rgb, Picture(rgb, 4, 100, 1), interlaced), // refused
        Encode(rgb, Picture(rgb, 30, 20, 5), interlaced),
        Encode(rgb, Picture(rgb, 30, 20, 6), {}),
    };
    PngDecodeArena arena;
    arena.raw.assign(20000, 0xA5);
    arena.image.assign(20000, 0x5A);
    arena.pixels.assign(5000, 0xDEADBEEF);
    for (int round = 0; round < 2; round++) {
        for (const Bytes& file : files) {
            Loaded fresh = Load(file);
            RecordingSink sink;
            CPngImage image(sink, &arena);
            EXPECT_EQ(image.LoadFromMemory(file), fresh.ok);
            if (fresh.ok) {
                EXPECT_EQ(Argb(image.Pixels().begin(), image.Pixels().end()), fresh.pixels) << round;
            }
        }
    }
    // The pixel buffer goes back to the arena when each image is destroyed, so its capacity does
    // not fall below the 5000 entries it started with.
    EXPECT_GE(arena.pixels.capacity(), 5000u); // handed back when the picture went
}

TEST(CPngImageLoad, FailedLoadKeepsThePreviousPicture)
{
    RecordingSink sink;
    CPngImage image(sink);
    ASSERT_TRUE(image.LoadFromMemory(EncodePng(Row(2, 8, {0x010203, 0x040506}))));
    // Four bytes are too short to open, so the load fails before the stored picture is touched.
    EXPECT_FALSE(image.LoadFromMemory(Bytes{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(image.Width(), 2u);
    EXPECT_EQ(image.Height(), 1u);
    EXPECT_EQ(Argb(image.Pixels().begin(), image.Pixels().end()), (Argb{0xFF010203, 0xFF040506}));
    // A later successful load replaces the kept picture.
    ASSERT_TRUE(image.LoadFromMemory(EncodePng(Row(0, 8, {0x33}))));
    EXPECT_EQ(Argb(image.Pixels().begin(), image.Pixels().end()), (Argb{0xFF333333}));
}

TEST(CPngImageLoad, RowsMissingFromTheStreamAreBlack)
{
    PngPixels p = Row(2, 8, {0x102030, 0x405060});
    Bytes firstRow = PngScanlines(p, {});
    std::vector<Bytes> chunks = {PngChunk("IHDR", PngIhdrData(2, 3, 8, 2)),
                                 PngChunk("IDAT", ZlibCompress(firstRow)), PngChunk("IEND", {})};
    Loaded loaded = Load(PngFile(chunks));
    ASSERT_TRUE(loaded.ok);
    // Missing rows read as zero bytes, which is filter 0 with zero samples, so they decode to
    // opaque black.
    EXPECT_EQ(loaded.pixels, (Argb{0xFF102030, 0xFF405060, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}));
}

} // namespace
} // namespace tavi
