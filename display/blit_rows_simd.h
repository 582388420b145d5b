#pragma once
// The vector forms of the row conversions of blit_rows.h, for its dispatch
// alone. Each does the whole blocks it can and hands back how many pixels it
// did; the scalar reference finishes the row. A keyed block that holds both
// kinds of pixel goes to the scalar reference too.

#include <cstdint>

namespace tavi::blit_simd {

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
