/*
 * Encodes PNG files from a PngPixels sample buffer. PngScanlines filters each row, taking the rows
 * from seven Adam7 pass images when interlaced. ZlibCompress deflates the result, and EncodePng
 * wraps it in IHDR, an optional PLTE, the caller's chunks, one or more IDAT chunks and IEND.
 * PngPixels reads and writes single pixels at any bit depth so that passes can be extracted. One
 * row counter runs through all passes, so the cyclic filter list keeps its place from pass to
 * pass.
 */
#include "writers/png_writer.h"

#include <algorithm>
#include <cstdlib>
#include <zlib.h>

namespace tavi::test {
namespace {

// These are the Adam7 pass origins and steps: pass 1 starts at column 4 and takes every 8th column
// and row.
constexpr uint8_t kStartX[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr uint8_t kStartY[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr uint8_t kStepX[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr uint8_t kStepY[7] = {8, 8, 8, 4, 4, 2, 2};

// Colour type 2 has three samples, 4 has two and 6 has four; all others, including greyscale 0 and
// palette 3, have one.
unsigned Samples(uint8_t colourType)
{
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

void PutU32Be(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

uint8_t Paeth(int a, int b, int c)
{
    // Paeth picks whichever of left, up and up-left is closest to left + up - up-left, preferring
    // left, then up, on ties.
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

uint8_t Predict(uint8_t filter, int left, int up, int upLeft)
{
    switch (filter) {
    case 1: return uint8_t(left);
    case 2: return uint8_t(up);
    case 3: return uint8_t((left + up) / 2);
    case 4: return Paeth(left, up, upLeft);
    // Filter 0 and any type above 4 predict 0, which leaves the row unchanged.
    default: return 0;
    }
}

void FilterRow(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint64_t n, unsigned bpp, uint8_t* out)
{
    for (uint64_t i = 0; i < n; i++) {
        // Neighbours are bpp bytes back in this row and at the same offset in the prior row.
        // Outside the image they count as 0, and a null prior marks the first row of a pass.
        int left = i >= bpp ? row[i - bpp] : 0;
        int up = prior ? prior[i] : 0;
        int upLeft = prior && i >= bpp ? prior[i - bpp] : 0;
        // The subtraction wraps modulo 256, matching how a decoder adds the prediction back.
        out[i] = uint8_t(row[i] - Predict(filter, left, up, upLeft));
    }
}

uint64_t SumOfAbsoluteDifferences(const std::vector<uint8_t>& filtered)
{
    uint64_t sum = 0;
    for (uint8_t b : filtered)
        sum += uint64_t(std::abs(int(int8_t(b))));
    return sum;
}

uint8_t ChooseFilter(const uint8_t* row, const uint8_t* prior, uint64_t n, unsigned bpp)
{
    std::vector<uint8_t> trial(n);
    uint8_t best = 0;
    uint64_t bestSum = ~uint64_t(0);
    for (uint8_t f = 0; f <= 4; f++) {
        FilterRow(f, row, prior, n, bpp, trial.data());
        uint64_t sum = SumOfAbsoluteDifferences(trial);
        // Strict less-than keeps the lower filter type on a tie.
        if (sum < bestSum)
            best = f, bestSum = sum;
    }
    return best;
}

void AppendFilteredRows(const PngPixels& image, const PngEncodeOptions& options, size_t& rowCounter,
                        std::vector<uint8_t>& out)
{
    uint64_t n = image.RowBytes();
    // Below 8 bits per pixel the left neighbour is still the previous byte, so a 2-bit image uses
    // bpp 1.
    unsigned bpp = std::max(1u, image.BitsPerPixel() / 8);
    for (uint32_t y = 0; y < image.height; y++) {
        const uint8_t* row = image.data.data() + y * n;
        const uint8_t* prior = y ? row - n : nullptr;
        // rowCounter belongs to the caller and continues across calls, so with filters {1, 2} the
        // rows of a pass pick up where the previous pass stopped.
        uint8_t filter = options.filters[rowCounter++ % options.filters.size()];
        if (filter == kPngAdaptiveFilter)
            filter = ChooseFilter(row, prior, n, bpp);
        out.push_back(filter);
        out.resize(out.size() + n);
        FilterRow(filter, row, prior, n, bpp, out.data() + out.size() - n);
    }
}

PngPixels ExtractPass(const PngPixels& image, int pass)
{
    // This counts the columns the pass takes: width 10 in pass 1 (start 4, step 8) gives (10 - 4 -
    // 1) / 8 + 1 = 1, only column 4, while width 4 gives 0.
    uint32_t w = image.width > kStartX[pass] ? (image.width - kStartX[pass] - 1) / kStepX[pass] + 1 : 0;
    uint32_t h = image.height > kStartY[pass] ? (image.height - kStartY[pass] - 1) / kStepY[pass] + 1 : 0;
    if (w == 0 || h == 0)
        return PngPixels(0, 0, image.colourType, image.depth);
    PngPixels p(w, h, image.colourType, image.depth);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            p.SetPixel(x, y, image.Pixel(kStartX[pass] + x * kStepX[pass], kStartY[pass] + y * kStepY[pass]));
    return p;
}

} // namespace

PngPixels::PngPixels(uint32_t width, uint32_t height, uint8_t colourType, uint8_t depth)
    : width(width), height(height), colourType(colourType), depth(depth)
{
    data.assign(RowBytes() * height, 0);
}

unsigned PngPixels::BitsPerPixel() const { return Samples(colourType) * depth; }

uint64_t PngPixels::RowBytes() const { return (uint64_t(width) * BitsPerPixel() + 7) / 8; }

uint64_t PngPixels::Pixel(uint32_t x, uint32_t y) const
{
    const uint8_t* row = data.data() + y * RowBytes();
    unsigned bits = BitsPerPixel();
    if (bits < 8) {
        uint64_t bit = uint64_t(x) * bits;
        // Sub-byte pixels are packed most significant bits first: at 2 bits, x 1 sits at shift 4
        // of byte 0.
        return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    }
    uint64_t v = 0;
    // Wider pixels are read big-endian over bits / 8 bytes, so 16-bit RGB takes 6 bytes.
    for (unsigned i = 0; i < bits / 8; i++)
        v = v << 8 | row[x * (bits / 8) + i];
    return v;
}

void PngPixels::SetPixel(uint32_t x, uint32_t y, uint64_t value)
{
    uint8_t* row = data.data() + y * RowBytes();
    unsigned bits = BitsPerPixel();
    if (bits < 8) {
        uint64_t bit = uint64_t(x) * bits;
        unsigned shift = 8 - bits - bit % 8;
        uint8_t mask = uint8_t(((1u << bits) - 1) << shift);
        row[bit / 8] = uint8_t((row[bit / 8] & ~mask) | ((value << shift) & mask));
        return;
    }
    unsigned bytes = bits / 8;
    for (unsigned i = 0; i < bytes; i++)
        row[x * bytes + i] = uint8_t(value >> (8 * (bytes - 1 - i)));
}

std::vector<uint8_t> PngSignature() { return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}; }

std::vector<uint8_t> PngChunk(std::string_view type, std::span<const uint8_t> data)
{
    std::vector<uint8_t> out;
    out.reserve(12 + data.size());
    PutU32Be(out, uint32_t(data.size()));
    // Type names are cut or space-padded to 4 characters.
    for (size_t i = 0; i < 4; i++)
        out.push_back(i < type.size() ? uint8_t(type[i]) : uint8_t(' '));
    for (uint8_t b : data)
        out.push_back(b);
    // The CRC covers the type and the data, skipping the 4-byte length.
    uLong crc = crc32(0, out.data() + 4, uInt(out.size() - 4));
    PutU32Be(out, uint32_t(crc));
    return out;
}

std::vector<uint8_t> PngIhdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                                 uint8_t interlace)
{
    std::vector<uint8_t> out;
    PutU32Be(out, width);
    PutU32Be(out, height);
    out.insert(out.end(), {depth, colourType, 0, 0, interlace});
    return out;
}

std::vector<uint8_t> PngFile(std::span<const std::vector<uint8_t>> chunks)
{
    std::vector<uint8_t> out = PngSignature();
    for (const auto& chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

std::vector<uint8_t> PngScanlines(const PngPixels& pixels, const PngEncodeOptions& options)
{
    std::vector<uint8_t> out;
    size_t rowCounter = 0;
    if (!options.interlaced) {
        AppendFilteredRows(pixels, options, rowCounter, out);
        return out;
    }
    for (int pass = 0; pass < 7; pass++)
        AppendFilteredRows(ExtractPass(pixels, pass), options, rowCounter, out);
    return out;
}

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data, int level, int strategy)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy);
    // Sizing the buffer beyond deflateBound lets one Z_FINISH call finish the stream; the vector
    // is then cut to total_out.
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::vector<uint8_t> EncodePng(const PngPixels& pixels, const PngEncodeOptions& options)
{
    std::vector<std::vector<uint8_t>> chunks;
    chunks.push_back(PngChunk("IHDR", PngIhdrData(pixels.width, pixels.height, pixels.depth,
                                                  pixels.colourType, options.interlaced ? 1 : 0)));
    if (!options.palette.empty())
        chunks.push_back(PngChunk("PLTE", options.palette));
    chunks.insert(chunks.end(), options.chunksBeforeIdat.begin(), options.chunksBeforeIdat.end());
    std::vector<uint8_t> stream = ZlibCompress(PngScanlines(pixels, options), options.level, options.strategy);
    // With no piece size the whole stream goes in one IDAT. A 100-byte stream at piece size 40
    // gives IDATs of 40, 40 and 20; when zeroLengthIdats is set, each is preceded by an empty IDAT
    // and a last empty one follows.
    size_t piece = options.idatPieceSize ? options.idatPieceSize : std::max<size_t>(stream.size(), 1);
    for (size_t at = 0; at < stream.size(); at += piece) {
        if (options.zeroLengthIdats)
            chunks.push_back(PngChunk("IDAT", {}));
        size_t n = std::min(piece, stream.size() - at);
        chunks.push_back(PngChunk("IDAT", std::span(stream).subspan(at, n)));
    }
    if (options.zeroLengthIdats)
        chunks.push_back(PngChunk("IDAT", {}));
    chunks.push_back(PngChunk("IEND", {}));
    return PngFile(chunks);
}

} // namespace tavi::test
