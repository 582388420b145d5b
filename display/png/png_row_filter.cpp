#include "display/png/png_row_filter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/png/png_image.h"

namespace tavi {
namespace {

enum : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

inline uint8_t PaethPredictor(int left, int up, int upperLeft)
{
    int pLeft = std::abs(up - upperLeft);
    int pUp = std::abs(left - upperLeft);
    int pUpperLeft = std::abs(left + up - 2 * upperLeft);
    if (pLeft <= pUp && pLeft <= pUpperLeft)
        return uint8_t(left);
    return uint8_t(pUp <= pUpperLeft ? up : upperLeft);
}

void UndoSub(uint8_t* row, size_t n, unsigned bpp)
{
    for (size_t i = bpp; i < n; i++)
        row[i] = uint8_t(row[i] + row[i - bpp]);
}

void UndoUp(uint8_t* row, size_t n, const uint8_t* prior)
{
    for (size_t i = 0; i < n; i++)
        row[i] = uint8_t(row[i] + prior[i]);
}

void UndoAverage(uint8_t* row, size_t n, const uint8_t* prior, unsigned bpp)
{
    size_t i = 0;
    for (; i < bpp && i < n; i++)
        row[i] = uint8_t(row[i] + (prior ? prior[i] >> 1 : 0));
    for (; i < n; i++)
        row[i] = uint8_t(row[i] + ((row[i - bpp] + (prior ? prior[i] : 0)) >> 1));
}

void UndoPaeth(uint8_t* row, size_t n, const uint8_t* prior, unsigned bpp)
{
    size_t i = 0;
    for (; i < bpp && i < n; i++)
        row[i] = uint8_t(row[i] + prior[i]);
    for (; i < n; i++)
        row[i] = uint8_t(row[i] + PaethPredictor(row[i - bpp], prior[i], prior[i - bpp]));
}

#if defined(__SSE2__)
// Whole pixels of 3 or 4 bytes, one pixel a step in 16-bit lanes: the
// prediction of each pixel needs the pixel just restored to its left. The
// pixel size is a template argument so that the loads and stores are inline.
// Three-byte pixels are put together in a register: through memory, the
// narrow stores and the wide reload would stall on each pixel.
template <unsigned Bpp> __m128i LoadPixel(const uint8_t* p)
{
    uint32_t v;
    if constexpr (Bpp == 4)
        std::memcpy(&v, p, 4);
    else
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}

template <unsigned Bpp> void StorePixel(uint8_t* p, __m128i pixel)
{
    uint32_t v = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel)));
    if constexpr (Bpp == 4) {
        std::memcpy(p, &v, 4);
    } else {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
}

// The stored byte plus the prediction, modulo 256, kept in 16-bit lanes.
template <unsigned Bpp> __m128i AddPrediction(const uint8_t* p, __m128i prediction)
{
    return _mm_and_si128(_mm_add_epi16(LoadPixel<Bpp>(p), prediction), _mm_set1_epi16(0xFF));
}

__m128i Abs16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

__m128i Select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The Paeth choice with its ties: left, else up, else upper-left.
__m128i PaethVector(__m128i left, __m128i up, __m128i upperLeft)
{
    __m128i toUp = _mm_sub_epi16(up, upperLeft), toLeft = _mm_sub_epi16(left, upperLeft);
    __m128i pLeft = Abs16(toUp), pUp = Abs16(toLeft), pUpperLeft = Abs16(_mm_add_epi16(toUp, toLeft));
    __m128i smallest = _mm_min_epi16(pUpperLeft, _mm_min_epi16(pLeft, pUp));
    return Select(_mm_cmpeq_epi16(smallest, pLeft), left,
                  Select(_mm_cmpeq_epi16(smallest, pUp), up, upperLeft));
}

// The first pixel has zero to its left and upper left, which the same
// formulas turn into "add the byte above".
template <unsigned Bpp> void UndoPaethWide(uint8_t* row, size_t n, const uint8_t* prior)
{
    __m128i left = _mm_setzero_si128(), upperLeft = _mm_setzero_si128();
    for (size_t i = 0; i + Bpp <= n; i += Bpp) {
        __m128i up = LoadPixel<Bpp>(prior + i);
        left = AddPrediction<Bpp>(row + i, PaethVector(left, up, upperLeft));
        StorePixel<Bpp>(row + i, left);
        upperLeft = up;
    }
}

template <unsigned Bpp> void UndoAverageWide(uint8_t* row, size_t n, const uint8_t* prior)
{
    __m128i left = _mm_setzero_si128();
    for (size_t i = 0; i + Bpp <= n; i += Bpp) {
        __m128i up = LoadPixel<Bpp>(prior + i);
        left = AddPrediction<Bpp>(row + i, _mm_srli_epi16(_mm_add_epi16(left, up), 1));
        StorePixel<Bpp>(row + i, left);
    }
}

void UndoUpWide(uint8_t* row, size_t n, const uint8_t* prior)
{
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(x, up));
    }
    UndoUp(row + i, n - i, prior + i);
}

bool HasWidePath(unsigned bpp, size_t n) { return (bpp == 3 || bpp == 4) && n % bpp == 0; }
#endif

void UndoUpFast(uint8_t* row, size_t n, const uint8_t* prior)
{
#if defined(__SSE2__)
    UndoUpWide(row, n, prior);
#else
    UndoUp(row, n, prior);
#endif
}

void UndoAverageFast(uint8_t* row, size_t n, const uint8_t* prior, unsigned bpp)
{
#if defined(__SSE2__)
    if (prior && HasWidePath(bpp, n))
        return bpp == 3 ? UndoAverageWide<3>(row, n, prior) : UndoAverageWide<4>(row, n, prior);
#endif
    UndoAverage(row, n, prior, bpp);
}

void UndoPaethFast(uint8_t* row, size_t n, const uint8_t* prior, unsigned bpp)
{
#if defined(__SSE2__)
    if (HasWidePath(bpp, n))
        return bpp == 3 ? UndoPaethWide<3>(row, n, prior) : UndoPaethWide<4>(row, n, prior);
#endif
    UndoPaeth(row, n, prior, bpp);
}

} // namespace

// Without a row above, Up adds nothing and Paeth always picks the left byte.
void PngUnfilterRow(uint8_t filter, std::span<uint8_t> row, const uint8_t* prior, unsigned bpp)
{
    uint8_t* bytes = row.data();
    size_t n = row.size();
    if (filter == kSub || (filter == kPaeth && !prior))
        UndoSub(bytes, n, bpp);
    else if (filter == kUp && prior)
        UndoUpFast(bytes, n, prior);
    else if (filter == kAverage)
        UndoAverageFast(bytes, n, prior, bpp);
    else if (filter == kPaeth)
        UndoPaethFast(bytes, n, prior, bpp);
}

void CPngImage::Unfilter(std::span<uint8_t> raw, const PngRawLayout& layout)
{
    uint64_t rowBytes = layout.rowBytes;
    if (raw.size() / rowBytes < layout.height)
        return;
    const uint8_t* prior = nullptr;
    for (uint64_t y = 0; y < layout.height; y++) {
        std::span<uint8_t> row = raw.subspan(y * rowBytes, rowBytes);
        PngUnfilterRow(row[0], row.subspan(1), prior, layout.filterBpp);
        prior = row.data() + 1;
    }
}

} // namespace tavi
