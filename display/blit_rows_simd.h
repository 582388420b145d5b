#pragma once
// The vector forms of the row conversions of blit_rows.h, for its dispatch
// alone. Each does the whole blocks it can and hands back how many pixels it
// did; the scalar reference finishes the row. A keyed block that holds both
// kinds of pixel goes to the scalar reference too.

#include <cstdint>

namespace tavi::blit_simd {

// Which bytes of packed pixels are blue, green and red, from a pixel's first
// byte, over two 48-byte periods: the masks of the R,G,B swap.
struct SwapMasks {
    uint8_t blue[96];
    uint8_t green[96];
    uint8_t red[96];
};

constexpr SwapMasks MakeSwapMasks()
{
    SwapMasks m{};
    for (int i = 0; i < 96; ++i) {
        m.blue[i] = i % 3 == 0 ? 0xFF : 0;
        m.green[i] = i % 3 == 1 ? 0xFF : 0;
        m.red[i] = i % 3 == 2 ? 0xFF : 0;
    }
    return m;
}

inline constexpr SwapMasks kSwapMasks = MakeSwapMasks();

// The scalar reference of Widen565KeyedRow for pixels [from, count).
void Widen565KeyedScalar(const uint8_t* src, uint8_t* dst, uint32_t from, uint32_t count, uint16_t key);

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVI_BLIT_X86 1

uint32_t Widen565Sse2(const uint8_t* src, uint8_t* dst, uint32_t count);
uint32_t Widen565KeyedSse2(const uint8_t* src, uint8_t* dst, uint32_t count, uint16_t key);
uint32_t BlendBgraSse2(const uint8_t* src, uint8_t* dst, uint32_t count);
uint32_t SwapRgbSse2(const uint8_t* src, uint8_t* dst, uint32_t count);

uint32_t Widen565Avx2(const uint8_t* src, uint8_t* dst, uint32_t count);
uint32_t Widen565KeyedAvx2(const uint8_t* src, uint8_t* dst, uint32_t count, uint16_t key);
uint32_t BlendBgraAvx2(const uint8_t* src, uint8_t* dst, uint32_t count);
uint32_t SwapRgbAvx2(const uint8_t* src, uint8_t* dst, uint32_t count);
#endif

} // namespace tavi::blit_simd
