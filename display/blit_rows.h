#pragma once
// The per-pixel conversions of the picture blits, one row at a time, into
// packed B,G,R frame pixels: RGB565 (opaque or with a key colour that leaves
// the frame pixel), 4-byte B,G,R,A blended by alpha, and 3-byte R,G,B. Each
// has a scalar reference and vector paths that give the same bytes: SSE2 on
// every x86-64, AVX2 where the processor has it. A row never writes a byte
// outside its own pixels.

#include <cstdint>

namespace tavi {

enum class RowPath : uint8_t { Scalar, Sse2, Avx2 };

// Whether this build and this processor can run the path.
bool RowPathAvailable(RowPath path);
// The widest path available.
RowPath BestRowPath();

// `count` little-endian RGB565 pixels widened by shifts (white is 248, 252, 248).
void Widen565Row(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count);
// The same, but a pixel equal to `key` leaves its frame pixel as it is.
void Widen565KeyedRow(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count, uint16_t key);
// B,G,R,A pixels over the frame: alpha 0 leaves the pixel, 255 writes it, and
// between every channel becomes (old x (256 - a) + new x a + 128) >> 8.
void BlendBgraRow(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count);
// R,G,B pixels written as B,G,R.
void SwapRgbRow(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count);

} // namespace tavi
