// The AVX2 row conversions, built for AVX2 alone and chosen at run time. The
// byte shuffle works within each 128-bit half, so each half packs four
// 32-bit pixels into 12 bytes; the halves are stored in pixel order, each
// store's 4 spare bytes overwritten by the next one and the last stored exactly.

#include "display/blit_rows_simd.h"

#if defined(TAVI_BLIT_X86)

#include <immintrin.h>

#include <cstring>

#define TAVI_AVX2 [[gnu::target("avx2")]]

namespace tavi::blit_simd {
namespace {

TAVI_AVX2 __m256i PackMask()
{
    const __m128i half = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    return _mm256_broadcastsi128_si256(half);
}

TAVI_AVX2 void StoreTwelveBytes(uint8_t* dst, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), v);
    const uint32_t last = static_cast<uint32_t>(_mm_extract_epi32(v, 2));
    std::memcpy(dst + 8, &last, 4);
}

// Four pixels packed at the bottom of a half, spare bytes allowed to spill.
TAVI_AVX2 void StoreSpilling(uint8_t* dst, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
}

// Sixteen RGB565 pixels into 48 frame bytes.
TAVI_AVX2 void WidenSixteen(const uint8_t* src, uint8_t* dst)
{
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m256i b = _mm256_and_si256(_mm256_slli_epi16(c, 3), _mm256_set1_epi16(0x00F8));
    const __m256i g = _mm256_and_si256(_mm256_srli_epi16(c, 3), _mm256_set1_epi16(0x00FC));
    const __m256i r = _mm256_and_si256(_mm256_srli_epi16(c, 8), _mm256_set1_epi16(0x00F8));
    const __m256i bg = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
    // Halves: pixels 0-3 and 8-11 in `low`, 4-7 and 12-15 in `high`.
    const __m256i low = _mm256_shuffle_epi8(_mm256_unpacklo_epi16(bg, r), PackMask());
    const __m256i high = _mm256_shuffle_epi8(_mm256_unpackhi_epi16(bg, r), PackMask());
    StoreSpilling(dst, _mm256_castsi256_si128(low));
    StoreSpilling(dst + 12, _mm256_castsi256_si128(high));
    StoreSpilling(dst + 24, _mm256_extracti128_si256(low, 1));
    StoreTwelveBytes(dst + 36, _mm256_extracti128_si256(high, 1));
}

// Eight 3-byte frame pixels as 32-bit lanes (top byte zero); reads exactly 24 bytes.
TAVI_AVX2 __m256i LoadEightPixels(const uint8_t* p)
{
    const __m256i bytes = _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                            4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    return _mm256_shuffle_epi8(bytes, spread);
}

// Eight 32-bit pixels into 24 frame bytes.
TAVI_AVX2 void StoreEightPixels(uint8_t* dst, __m256i p)
{
    const __m256i packed = _mm256_shuffle_epi8(p, PackMask());
    StoreSpilling(dst, _mm256_castsi256_si128(packed));
    StoreTwelveBytes(dst + 12, _mm256_extracti128_si256(packed, 1));
}

// As BlendTwo of the SSE2 path, two pixels in each half.
TAVI_AVX2 __m256i BlendPairs(__m256i source, __m256i frame)
{
    __m256i alpha = _mm256_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm256_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i weight = _mm256_sub_epi16(alpha, _mm256_cmpeq_epi16(alpha, _mm256_set1_epi16(255)));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), weight);
    const __m256i sum = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(frame, keep), _mm256_mullo_epi16(source, weight)),
        _mm256_set1_epi16(128));
    return _mm256_srli_epi16(sum, 8);
}

TAVI_AVX2 __m256i Load32(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

} // namespace

TAVI_AVX2 uint32_t Widen565Avx2(const uint8_t* src, uint8_t* dst, uint32_t count)
{
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16)
        WidenSixteen(src + 2 * i, dst + 3 * i);
    return i;
}

TAVI_AVX2 uint32_t Widen565KeyedAvx2(const uint8_t* src, uint8_t* dst, uint32_t count, uint16_t key)
{
    const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint32_t keyed = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(Load32(src + 2 * i), keys)));
        if (keyed == 0)
            WidenSixteen(src + 2 * i, dst + 3 * i);
        else if (keyed != 0xFFFFFFFFu)
            Widen565KeyedScalar(src, dst, i, i + 16, key);
    }
    return i;
}

TAVI_AVX2 uint32_t BlendBgraAvx2(const uint8_t* src, uint8_t* dst, uint32_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    constexpr uint32_t kAlphaBytes = 0x88888888u;
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = Load32(src + 4 * i);
        const uint32_t opaque =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, _mm256_set1_epi8(-1)))) & kAlphaBytes;
        if (opaque == kAlphaBytes) {
            StoreEightPixels(dst + 3 * i, s);
            continue;
        }
        const uint32_t clear = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, zero))) & kAlphaBytes;
        if (clear == kAlphaBytes)
            continue;
        const __m256i f = LoadEightPixels(dst + 3 * i);
        const __m256i low = BlendPairs(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(f, zero));
        const __m256i high = BlendPairs(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(f, zero));
        StoreEightPixels(dst + 3 * i, _mm256_packus_epi16(low, high));
    }
    return i;
}

// As SwapRgbSse2, 32 bytes a load.
TAVI_AVX2 uint32_t SwapRgbAvx2(const uint8_t* src, uint8_t* dst, uint32_t count)
{
    if (count < 34)
        return 0;
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
    const uint32_t rowBytes = 3 * count;
    uint32_t o = 3;
    for (; o + 96 + 2 <= rowBytes; o += 96) {
        for (uint32_t j = 0; j < 96; j += 32) {
            const uint8_t* s = src + o + j;
            const __m256i blue = _mm256_and_si256(Load32(s + 2), Load32(kSwapMasks.blue + j));
            const __m256i green = _mm256_and_si256(Load32(s), Load32(kSwapMasks.green + j));
            const __m256i red = _mm256_and_si256(Load32(s - 2), Load32(kSwapMasks.red + j));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + o + j),
                                _mm256_or_si256(_mm256_or_si256(blue, green), red));
        }
    }
    return o / 3;
}

} // namespace tavi::blit_simd

#endif
