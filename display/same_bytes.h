#pragma once
// Passing over long stretches of one byte value, eight bytes at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tavi {

// From `from` on, past each whole group of eight bytes that all equal
// `value`; the caller goes on byte by byte from where it stops.
inline size_t SkipEqualEights(std::span<const uint8_t> b, size_t from, uint8_t value)
{
    const uint64_t same = value * 0x0101010101010101ull;
    for (uint64_t w; from + 8 <= b.size() && (std::memcpy(&w, b.data() + from, 8), w == same);)
        from += 8;
    return from;
}

} // namespace tavi
