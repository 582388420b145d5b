/*
 * Each public row function asks VectorPart to run the SSE2 or AVX2 form of the chosen path, takes
 * back how many leading pixels that form converted, and has the scalar loop finish from that pixel
 * up to count. On the Scalar path, or on a build without TAVI_BLIT_X86, VectorPart returns 0, so
 * the scalar loop does the whole row. BestRowPath picks the widest path that RowPathAvailable
 * reports. The keyed scalar loop lives in blit_simd so that the vector keyed forms can hand it a
 * block that holds both keyed and unkeyed pixels.
 */
#include "display/blit_rows.h"

#include "display/blit_rows_simd.h"
#include "display/color565.h"
#include "display/frame_layout.h"

namespace tavi {
namespace {

uint16_t Load565(const uint8_t* s)
{
    // Little-endian: bytes 0x1F, 0xF8 give 0xF81F.
    return static_cast<uint16_t>(s[0] | s[1] << 8);
}

uint8_t BlendRounded(uint32_t old, uint32_t value, uint32_t alpha)
{
    // The two weights add to 256, and the +128 rounds. For example, old 0, value 200 and alpha 128
    // give (25600 + 128) >> 8 = 100.
    return static_cast<uint8_t>((old * (256 - alpha) + value * alpha + 128) >> 8);
}

// The scalar references, from pixel `from` on.
void Widen565Scalar(const uint8_t* src, uint8_t* dst, uint32_t from, uint32_t count)
{
    for (uint32_t i = from; i < count; ++i)
        StoreBgr(dst + kBytesPerPixel * i, Widen565(Load565(src + 2 * i)));
}

void BlendBgraScalar(const uint8_t* src, uint8_t* dst, uint32_t from, uint32_t count)
{
    for (uint32_t i = from; i < count; ++i) {
        const uint8_t* s = src + 4 * i;
        uint8_t* p = dst + kBytesPerPixel * i;
        const uint32_t a = s[3];
        // Alpha 255 is written directly, because the formula would not reach the new value. For
        // example, old 0 and value 255 give (65025 + 128) >> 8 = 254.
        if (a == 255) {
            StoreBgr(p, Bgr{s[0], s[1], s[2]});
        } else if (a != 0) {
            p[0] = BlendRounded(p[0], s[0], a);
            p[1] = BlendRounded(p[1], s[1], a);
            p[2] = BlendRounded(p[2], s[2], a);
        }
    }
}

void SwapRgbScalar(const uint8_t* src, uint8_t* dst, uint32_t from, uint32_t count)
{
    for (uint32_t i = from; i < count; ++i) {
        const uint8_t* s = src + 3 * i;
        StoreBgr(dst + kBytesPerPixel * i, Bgr{s[2], s[1], s[0]});
    }
}

// Pixels the vector path did; 0 on the scalar path.
template <class Sse2, class Avx2>
uint32_t VectorPart(RowPath path, Sse2 sse2, Avx2 avx2)
{
#if defined(TAVI_BLIT_X86)
    // The path is run as asked, without checking RowPathAvailable, so the caller must pass an
    // available path.
    if (path == RowPath::Avx2)
        return avx2();
    if (path == RowPath::Sse2)
        return sse2();
#else
    (void)path, (void)sse2, (void)avx2;
#endif
    return 0;
}

} // namespace

void blit_simd::Widen565KeyedScalar(const uint8_t* src, uint8_t* dst, uint32_t from, uint32_t count, uint16_t key)
{
    for (uint32_t i = from; i < count; ++i) {
        const uint16_t color = Load565(src + 2 * i);
        // The key is compared with the raw 16-bit value before widening.
        if (color != key)
            StoreBgr(dst + kBytesPerPixel * i, Widen565(color));
    }
}

bool RowPathAvailable(RowPath path)
{
    switch (path) {
    case RowPath::Scalar: return true;
#if defined(TAVI_BLIT_X86)
    case RowPath::Sse2: return true;
    // SSE2 is always true here, since TAVI_BLIT_X86 needs x86-64. AVX2 is checked on the running
    // processor.
    case RowPath::Avx2: return __builtin_cpu_supports("avx2");
#else
    default: return false;
#endif
    }
    // This is reached only by an enum value outside the three cases.
    return false;
}

RowPath BestRowPath()
{
    if (RowPathAvailable(RowPath::Avx2))
        return RowPath::Avx2;
    return RowPathAvailable(RowPath::Sse2) ? RowPath::Sse2 : RowPath::Scalar;
}

void Widen565Row(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count)
{
    using namespace blit_simd;
    const uint32_t done = VectorPart(
        path, [&] { return Widen565Sse2(src, dst, count); }, [&] { return Widen565Avx2(src, dst, count); });
    // done is a multiple of the block size and never exceeds count. For example, with count 37,
    // the AVX2 form does 32 pixels and the scalar loop does pixels 32 to 36.
    Widen565Scalar(src, dst, done, count);
}

void Widen565KeyedRow(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count, uint16_t key)
{
    using namespace blit_simd;
    const uint32_t done = VectorPart(
        path, [&] { return Widen565KeyedSse2(src, dst, count, key); },
        [&] { return Widen565KeyedAvx2(src, dst, count, key); });
    Widen565KeyedScalar(src, dst, done, count, key);
}

void BlendBgraRow(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count)
{
    using namespace blit_simd;
    const uint32_t done = VectorPart(
        path, [&] { return BlendBgraSse2(src, dst, count); }, [&] { return BlendBgraAvx2(src, dst, count); });
    BlendBgraScalar(src, dst, done, count);
}

void SwapRgbRow(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count)
{
    using namespace blit_simd;
    const uint32_t done = VectorPart(
        path, [&] { return SwapRgbSse2(src, dst, count); }, [&] { return SwapRgbAvx2(src, dst, count); });
    SwapRgbScalar(src, dst, done, count);
}

} // namespace tavi
