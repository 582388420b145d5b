#pragma once
// The soft keyboard's built-in pinyin table: 401 syllables in the module's
// lookup order (by their digits on a phone keypad, not alphabetical; the
// lookup takes the first match), each with its candidates, a string of GBK
// double-byte characters (0 to 108 of them). Generated: pinyin_table.cpp.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavi {

inline constexpr size_t kPinyinEntries = 401;
inline constexpr size_t kPinyinMaxCandidates = 108;

struct PinyinEntry {
    std::string_view syllable;           // 1-6 lower-case letters ("shang " keeps its blank)
    std::span<const uint8_t> candidates; // GBK pairs; empty for i, u and v
};

const std::array<PinyinEntry, kPinyinEntries>& PinyinTable();

} // namespace tavi
