/*
 * Works on runs of packed 3-byte B, G, R pixels: filling, XOR with a colour, blending with a
 * colour at 7- or 8-bit weights, and cross-fading two runs. The XOR and blend loops go through
 * 48-byte chunks of a precomputed 16-pixel pattern. They then finish the tail with the same
 * pattern from its start.
 */
#include "display/pixel_rows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavi {
namespace {

// A multiple of 3, so the pattern restarts on a pixel boundary at every chunk and B, G, R stay
// aligned.
constexpr size_t kChunk = 48; // 16 pixels

template <typename T>
std::array<T, kChunk> RepeatChannels(T b, T g, T r)
{
    std::array<T, kChunk> chunk{};
    for (size_t i = 0; i < kChunk; i += 3) {
        chunk[i] = b;
        chunk[i + 1] = g;
        chunk[i + 2] = r;
    }
    return chunk;
}

// Every channel becomes (old x keep + color x part + round) >> Shift, in 16 bits.
template <int Shift>
void WeighRun(std::span<uint8_t> run, uint16_t keep, Bgr color, uint32_t part, uint32_t round)
{
    // color x part + round is computed once per channel and reused for every pixel.
    const auto add = RepeatChannels<uint16_t>(static_cast<uint16_t>(color.b * part + round),
                                              static_cast<uint16_t>(color.g * part + round),
                                              static_cast<uint16_t>(color.r * part + round));
    uint8_t* p = run.data();
    size_t i = 0;
    for (; i + kChunk <= run.size(); i += kChunk)
        for (size_t k = 0; k < kChunk; ++k)
            p[i + k] = static_cast<uint8_t>(static_cast<uint16_t>(p[i + k] * keep + add[k]) >> Shift);
    // The tail starts at a multiple of 48, so it uses the pattern from index 0 with the channels
    // still aligned.
    for (size_t k = 0; i < run.size(); ++i, ++k)
        p[i] = static_cast<uint8_t>(static_cast<uint16_t>(p[i] * keep + add[k]) >> Shift);
}

} // namespace

void FillPixelRun(std::span<uint8_t> run, Bgr color)
{
    // Runs shorter than one pixel are left alone. A length that is not a multiple of 3 ends with a
    // partial pixel.
    if (run.size() < 3)
        return;
    uint8_t* p = run.data();
    p[0] = color.b;
    p[1] = color.g;
    p[2] = color.r;
    // Double the filled part until the run is full: a handful of memcpy calls.
    size_t done = 3;
    while (done < run.size()) {
        // For 12 bytes, 3 are copied to reach 6, then 6 more to reach 12.
        const size_t n = std::min(done, run.size() - done);
        std::memcpy(p + done, p, n);
        done += n;
    }
}

void XorPixelRun(std::span<uint8_t> run, Bgr color)
{
    const auto pattern = RepeatChannels<uint8_t>(color.b, color.g, color.r);
    uint8_t* p = run.data();
    size_t i = 0;
    for (; i + kChunk <= run.size(); i += kChunk)
        for (size_t k = 0; k < kChunk; ++k)
            p[i + k] ^= pattern[k];
    for (size_t k = 0; i < run.size(); ++i, ++k)
        p[i] ^= pattern[k];
}

// part counts in 128ths. For example, part 32 keeps 96: old 200 with colour 0 gives (200 x 96 +
// 64) >> 7 = 150.
void TranslucentPixelRun(std::span<uint8_t> run, Bgr color, uint32_t part)
{
    // old x keep + (color x part + 64) stays below 65536, so 16 bits suffice.
    WeighRun<7>(run, static_cast<uint16_t>(128 - part), color, part, 64);
}

// part counts in 256ths. For example, part 128 with old 100 and colour 200 gives (12800 + 25600)
// >> 8 = 150.
void MixPixelRun(std::span<uint8_t> run, Bgr color, uint32_t part)
{
    // old x keep + color x part is at most 255 x 256, so 16 bits suffice.
    WeighRun<8>(run, static_cast<uint16_t>(256 - part), color, part, 0);
}

void FadeByteRun(std::span<uint8_t> dest, std::span<const uint8_t> oldRun, std::span<const uint8_t> newRun,
                 uint32_t part)
{
    // Only as many bytes as the shortest of the three runs are faded.
    const size_t n = std::min({dest.size(), oldRun.size(), newRun.size()});
    const auto keep = static_cast<uint16_t>(128 - part);
    const auto take = static_cast<uint16_t>(part);
    uint8_t* d = dest.data();
    const uint8_t* o = oldRun.data();
    const uint8_t* w = newRun.data();
    for (size_t i = 0; i < n; ++i)
        d[i] = static_cast<uint8_t>(static_cast<uint16_t>(o[i] * keep + w[i] * take) >> 7);
}

} // namespace tavi
