// The SSE2 row conversions. SSE2 has no byte shuffle, so pixels are widened
// to 32 bits in registers and packed to 3 bytes with shifts and masks.

#include "display/blit_rows_simd.h"

#if defined(TAVI_BLIT_X86)

#include <emmintrin.h>

#include <cstring>

namespace tavi::blit_simd {
namespace {

// Four 32-bit pixels (the top byte of each ignored) as 12 bytes at the bottom
// of the register, the rest zero.
__m128i PackFourPixels(__m128i p)
{
    const __m128i low24 = _mm_set1_epi64x(0x0000000000FFFFFF);
    const __m128i next24 = _mm_set1_epi64x(0x0000FFFFFF000000);
    const __m128i pairs = _mm_or_si128(_mm_and_si128(p, low24), _mm_and_si128(_mm_srli_epi64(p, 8), next24));
    return _mm_or_si128(_mm_move_epi64(pairs), _mm_slli_si128(_mm_srli_si128(pairs, 8), 6));
}

// Sixteen pixels from four packed groups of four: 48 bytes.
void StoreSixteenPixels(uint8_t* dst, __m128i g0, __m128i g1, __m128i g2, __m128i g3)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(g0, _mm_slli_si128(g1, 12)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_or_si128(_mm_srli_si128(g1, 4), _mm_slli_si128(g2, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), _mm_or_si128(_mm_srli_si128(g2, 8), _mm_slli_si128(g3, 4)));
}

// Twelve bytes at the bottom of the register, stored exactly.
void StoreTwelveBytes(uint8_t* dst, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), v);
    const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
    std::memcpy(dst + 8, &last, 4);
}

// Four 3-byte pixels as 32-bit lanes (top byte zero); reads exactly 12 bytes.
__m128i LoadFourPixels(const uint8_t* p)
{
    uint32_t last;
    std::memcpy(&last, p + 8, 4);
    const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                             _mm_cvtsi32_si128(static_cast<int>(last)));
    // 64-bit lane 0 holds pixels 0 and 1 (bytes 0-5), lane 1 pixels 2 and 3 (bytes 6-11).
    const __m128i lanes = _mm_unpacklo_epi64(bytes, _mm_srli_si128(bytes, 6));
    const __m128i low24 = _mm_set1_epi64x(0x0000000000FFFFFF);
    const __m128i high24 = _mm_set1_epi64x(0x00FFFFFF00000000);
    return _mm_or_si128(_mm_and_si128(lanes, low24), _mm_and_si128(_mm_slli_epi64(lanes, 8), high24));
}

// Eight RGB565 pixels as two registers of four 32-bit B,G,R,0 pixels.
void WidenEight(__m128i c, __m128i& low, __m128i& high)
{
    const __m128i b = _mm_and_si128(_mm_slli_epi16(c, 3), _mm_set1_epi16(0x00F8));
    const __m128i g = _mm_and_si128(_mm_srli_epi16(c, 3), _mm_set1_epi16(0x00FC));
    const __m128i r = _mm_and_si128(_mm_srli_epi16(c, 8), _mm_set1_epi16(0x00F8));
    const __m128i bg = _mm_or_si128(b, _mm_slli_epi16(g, 8));
    low = _mm_unpacklo_epi16(bg, r);
    high = _mm_unpackhi_epi16(bg, r);
}

void WidenSixteen(const uint8_t* src, uint8_t* dst)
{
    __m128i p0, p1, p2, p3;
    WidenEight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), p0, p1);
    WidenEight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16)), p2, p3);
    StoreSixteenPixels(dst, PackFourPixels(p0), PackFourPixels(p1), PackFourPixels(p2), PackFourPixels(p3));
}

// Two B,G,R,A pixels (16-bit lanes) over two frame pixels: the weight is
// alpha, 255 counting as 256 so that it writes the picture's value; every
// product stays below 65536.
__m128i BlendTwo(__m128i source, __m128i frame)
{
    __m128i alpha = _mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i weight = _mm_sub_epi16(alpha, _mm_cmpeq_epi16(alpha, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), weight);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(frame, keep), _mm_mullo_epi16(source, weight)),
                                      _mm_set1_epi16(128));
    return _mm_srli_epi16(sum, 8);
}

__m128i LoadMask(const uint8_t* m)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
}

} // namespace

uint32_t Widen565Sse2(const uint8_t* src, uint8_t* dst, uint32_t count)
{
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16)
        WidenSixteen(src + 2 * i, dst + 3 * i);
    return i;
}

uint32_t Widen565KeyedSse2(const uint8_t* src, uint8_t* dst, uint32_t count, uint16_t key)
{
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
        const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i + 16));
        const int keyed = _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(c0, keys), _mm_cmpeq_epi16(c1, keys)));
        if (keyed == 0)
            WidenSixteen(src + 2 * i, dst + 3 * i);
        else if (keyed != 0xFFFF)
            Widen565KeyedScalar(src, dst, i, i + 16, key);
    }
    return i;
}

uint32_t BlendBgraSse2(const uint8_t* src, uint8_t* dst, uint32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_set1_epi8(-1))) & 0x8888;
        if (opaque == 0x8888) {
            StoreTwelveBytes(dst + 3 * i, PackFourPixels(s));
            continue;
        }
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) & 0x8888) == 0x8888)
            continue;
        const __m128i f = LoadFourPixels(dst + 3 * i);
        const __m128i low = BlendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(f, zero));
        const __m128i high = BlendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(f, zero));
        StoreTwelveBytes(dst + 3 * i, PackFourPixels(_mm_packus_epi16(low, high)));
    }
    return i;
}

// Each output byte comes from the same place in the input (green) or two
// bytes on (blue) or back (red): three loads and three masks per 16 bytes.
// Pixel 0 is swapped here, so that the load two bytes back stays in the row.
uint32_t SwapRgbSse2(const uint8_t* src, uint8_t* dst, uint32_t count)
{
    if (count < 18)
        return 0;
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
    const uint32_t rowBytes = 3 * count;
    uint32_t o = 3;
    for (; o + 48 + 2 <= rowBytes; o += 48) {
        for (uint32_t j = 0; j < 48; j += 16) {
            const uint8_t* s = src + o + j;
            const __m128i blue = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2)),
                                               LoadMask(kSwapMasks.blue + j));
            const __m128i green = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                                LoadMask(kSwapMasks.green + j));
            const __m128i red = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - 2)),
                                              LoadMask(kSwapMasks.red + j));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o + j), _mm_or_si128(_mm_or_si128(blue, green), red));
        }
    }
    return o / 3;
}

} // namespace tavi::blit_simd

#endif
