#pragma once
// Builds PNG files in code for the tests and benchmarks: chunks with their CRCs,
// scanlines filtered with chosen filter types, Adam7 interlacing, zlib streams
// at any level and strategy, image data split over several IDAT chunks.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tavi::test {

// An image in PNG sample layout: rows of packed samples without filter bytes.
struct PngPixels {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t colourType = 2;
    uint8_t depth = 8;
    std::vector<uint8_t> data; // height x RowBytes()

    PngPixels() = default;
    PngPixels(uint32_t width, uint32_t height, uint8_t colourType, uint8_t depth);

    unsigned BitsPerPixel() const;
    uint64_t RowBytes() const;
    // One pixel as its bits (1, 2, 4 bits; or up to 8 bytes read big-endian).
    uint64_t Pixel(uint32_t x, uint32_t y) const;
    void SetPixel(uint32_t x, uint32_t y, uint64_t value);
};

inline constexpr uint8_t kPngAdaptiveFilter = 0xFF;

struct PngEncodeOptions {
    bool interlaced = false;
    // Filter type of the n-th written scanline is filters[n % size]; types above
    // 4 are written with the row stored as it is, but kPngAdaptiveFilter picks
    // per row the filter with the smallest sum of absolute differences, as
    // common encoders do.
    std::vector<uint8_t> filters = {0};
    int level = 6;
    int strategy = 0; // Z_DEFAULT_STRATEGY
    size_t idatPieceSize = 0;     // 0: one IDAT chunk
    bool zeroLengthIdats = false; // an empty IDAT before every piece and after the last
    std::vector<uint8_t> palette; // PLTE data, written when not empty
    std::vector<std::vector<uint8_t>> chunksBeforeIdat; // whole chunks (PngChunk)
};

std::vector<uint8_t> PngSignature();
std::vector<uint8_t> PngChunk(std::string_view type, std::span<const uint8_t> data);
std::vector<uint8_t> PngIhdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                                 uint8_t interlace = 0);
// The signature followed by the given chunks.
std::vector<uint8_t> PngFile(std::span<const std::vector<uint8_t>> chunks);

// The scanlines as the image data holds them before compression: a filter-type
// byte per row, filtered, in Adam7 pass order when interlaced.
std::vector<uint8_t> PngScanlines(const PngPixels& pixels, const PngEncodeOptions& options);
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data, int level = 6, int strategy = 0);

std::vector<uint8_t> EncodePng(const PngPixels& pixels, const PngEncodeOptions& options = {});

} // namespace tavi::test
