/*
 * Turns unfiltered, non-interlaced PNG scanlines into 0xAARRGGBB pixels, with one converter
 * function for each colour type and bit depth. PngConvertRows looks up the converter in a table by
 * the layout's colour type and depth, and checks that both buffers hold the whole picture. It then
 * hands each row, past its filter byte, to the converter. Sixteen-bit samples keep only their high
 * byte, types without alpha get 0xFF, palette indices go through the PngPalette, and RGBA pixels
 * whose alpha byte is 0 become 0. An SSE2 path converts 8-bit RGBA four pixels at a time, and
 * scalar code finishes the row.
 */
#include "display/png/png_pixel_convert.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavi {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;

using RowConverter = void (*)(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t depth,
                              const PngPalette& palette);

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

constexpr uint32_t Grey(uint32_t a, uint8_t g8) { return Argb(a, g8, g8, g8); }

// Samples of 1, 2 or 4 bits, most significant first.
uint32_t PackedSample(const uint8_t* src, uint32_t x, uint8_t depth)
{
    // Bit offset of sample x. For example, depth 2 and x 5 give bit 10, so byte 1 is read with
    // shift 8 - 2 - 2 = 4 and mask 3. That is the second sample of the byte, counting from its top
    // bits.
    uint32_t bit = x * depth;
    unsigned shift = 8 - depth - (bit & 7);
    return (src[bit >> 3] >> shift) & ((1u << depth) - 1);
}

void GreyPacked(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t depth, const PngPalette&)
{
    for (uint32_t x = 0; x < width; x++)
        dst[x] = Grey(0xFF, CPngImage::ScaleGrey(PackedSample(src, x, depth), depth));
}

void Grey8(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette&)
{
    // Multiplying the byte by 0x010101 copies the grey into R, G and B, so 0x80 gives 0xFF808080.
    for (uint32_t x = 0; x < width; x++)
        dst[x] = kOpaque | src[x] * 0x010101u;
}

void Grey16(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette&)
{
    // Samples are big-endian, so src[2x] is the high byte of sample x and the low byte is dropped.
    for (uint32_t x = 0; x < width; x++)
        dst[x] = kOpaque | src[2 * x] * 0x010101u;
}

void GreyAlpha8(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette&)
{
    // Each pixel is grey then alpha, so alpha is src[1].
    for (uint32_t x = 0; x < width; x++, src += 2)
        dst[x] = Grey(src[1], src[0]);
}

void GreyAlpha16(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette&)
{
    // Four bytes per pixel: grey in bytes 0-1 and alpha in bytes 2-3, and only their high bytes
    // are used.
    for (uint32_t x = 0; x < width; x++, src += 4)
        dst[x] = Grey(src[2], src[0]);
}

void Rgb8(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette&)
{
    for (uint32_t x = 0; x < width; x++, src += 3)
        dst[x] = Argb(0xFF, src[0], src[1], src[2]);
}

void Rgb16(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette&)
{
    // The high bytes of R, G and B sit at offsets 0, 2 and 4 of each six-byte pixel.
    for (uint32_t x = 0; x < width; x++, src += 6)
        dst[x] = Argb(0xFF, src[0], src[2], src[4]);
}

#if defined(__SSE2__)
// Four RGBA pixels a step: red and blue change places, a clear pixel becomes 0.
uint32_t Rgba8Sse2(const uint8_t* src, uint32_t* dst, uint32_t width)
{
    // Bytes R, G, B, A load into each 32-bit lane as A<<24 | B<<16 | G<<8 | R on little-endian
    // x86. This mask keeps A and G, which are already where ARGB wants them.
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        // R moves up to bits 16-23 and B down to bits 0-7, giving A, R, G, B in each lane.
        const __m128i swapped = _mm_or_si128(_mm_and_si128(v, greenAlpha),
                                             _mm_or_si128(_mm_slli_epi32(_mm_and_si128(v, low), 16),
                                                          _mm_and_si128(_mm_srli_epi32(v, 16), low)));
        // Lanes whose alpha byte is 0 become all ones, and the andnot below then clears those
        // pixels entirely.
        const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_andnot_si128(clear, swapped));
    }
    // Returns the number of pixels done, a multiple of 4. For example, width 10 returns 8 and
    // leaves 2 for the scalar loop.
    return x;
}
#endif

// A fully transparent RGBA pixel becomes 0 altogether.
void Rgba8(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette&)
{
    uint32_t x = 0;
#if defined(__SSE2__)
    x = Rgba8Sse2(src, dst, width);
#endif
    // src skips the pixels the SSE2 loop already wrote; without SSE2, x is 0 and nothing is
    // skipped.
    for (src += 4 * x; x < width; x++, src += 4)
        dst[x] = src[3] ? Argb(src[3], src[0], src[1], src[2]) : 0;
}

void Rgba16(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette&)
{
    // Only the alpha high byte src[6] is tested, so the pixel is cleared whenever that byte is 0.
    for (uint32_t x = 0; x < width; x++, src += 8)
        dst[x] = src[6] ? Argb(src[6], src[0], src[2], src[4]) : 0;
}

void PalettePacked(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t depth, const PngPalette& palette)
{
    // Palette entries are RGB only, so alpha is forced opaque; indices past the entries that were
    // set read as black.
    for (uint32_t x = 0; x < width; x++)
        dst[x] = kOpaque | palette[PackedSample(src, x, depth)];
}

void Palette8(const uint8_t* src, uint32_t* dst, uint32_t width, uint8_t, const PngPalette& palette)
{
    for (uint32_t x = 0; x < width; x++)
        dst[x] = kOpaque | palette[src[x]];
}

// One table entry: the converter for one pair of colour type and bit depth.
struct ConverterRow {
    uint8_t colourType;
    uint8_t depth;
    RowConverter convert;
};

// Fifteen pairs are listed. Any other combination, such as RGB at depth 4, finds no converter.
constexpr ConverterRow kConverters[] = {
    {kPngGrey, 1, GreyPacked},       {kPngGrey, 2, GreyPacked},       {kPngGrey, 4, GreyPacked},
    {kPngGrey, 8, Grey8},            {kPngGrey, 16, Grey16},          {kPngRgb, 8, Rgb8},
    {kPngRgb, 16, Rgb16},            {kPngPalette, 1, PalettePacked}, {kPngPalette, 2, PalettePacked},
    {kPngPalette, 4, PalettePacked}, {kPngPalette, 8, Palette8},      {kPngGreyAlpha, 8, GreyAlpha8},
    {kPngGreyAlpha, 16, GreyAlpha16}, {kPngRgba, 8, Rgba8},           {kPngRgba, 16, Rgba16},
};

// Linear search over the table; returns nullptr when the pair is not listed.
RowConverter FindConverter(uint8_t colourType, uint8_t depth)
{
    for (const ConverterRow& row : kConverters) {
        if (row.colourType == colourType && row.depth == depth)
            return row.convert;
    }
    return nullptr;
}

} // namespace

uint8_t CPngImage::ScaleGrey(uint32_t sample, uint8_t depth)
{
    // Shifts the sample into the top bits, so depth 2 sample 3 gives 0xC0 and depth 4 sample 15
    // gives 0xF0. Depth 1 maps to 0 or full white, 16 keeps the high byte, and 8 passes through.
    switch (depth) {
    case 1:
        return sample ? 0xFF : 0;
    case 2:
        return uint8_t(sample << 6);
    case 4:
        return uint8_t(sample << 4);
    case 16:
        return uint8_t(sample >> 8);
    default:
        return uint8_t(sample);
    }
}

void PngConvertRows(std::span<const uint8_t> raw, const PngRawLayout& layout, const PngPalette& palette,
                    std::span<uint32_t> pixels)
{
    RowConverter convert = FindConverter(layout.colourType, layout.bitDepth);
    uint64_t width = layout.width;
    // Dividing instead of multiplying keeps these size checks from overflowing. With no converter
    // or a buffer too small, nothing is written and the pixels keep their old values.
    if (!convert || raw.size() / layout.rowBytes < layout.height || pixels.size() / width < layout.height)
        return;
    // Row y's samples start one byte past y * rowBytes, after the filter byte; its pixels start at
    // y * width.
    for (uint64_t y = 0; y < layout.height; y++)
        convert(raw.data() + y * layout.rowBytes + 1, pixels.data() + y * width, layout.width,
                layout.bitDepth, palette);
}

} // namespace tavi
