#pragma once
// SineTable: entry i (0-3599) is 1024 x sin(i tenths of a degree) + 0.5,
// truncated toward zero; so entry 900 is 1024, entry 1801 is -1 and entry 2700
// is -1023. The cosine of angle i is entry (i + 900) mod 3600.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavi {

inline constexpr size_t kSineTableSize = 3600;

extern const std::array<int16_t, kSineTableSize> SineTable;

// Angles in tenths of a degree, taken modulo 3600.
inline int32_t SineOf(uint32_t angle)
{
    return SineTable[angle % kSineTableSize];
}

inline int32_t CosineOf(uint32_t angle)
{
    return SineTable[(angle % kSineTableSize + 900) % kSineTableSize];
}

} // namespace tavi
