#pragma once
// The GBK symbols of the soft keyboard's symbol pages (1 and 2), by key code:
// codes 0x30-0x62 index the 51 full-width symbols; 160-162 and the blank
// 0x20 have symbols of their own on pages 0-2.

#include <array>
#include <cstdint>
#include <optional>

namespace tavi {

using GbkPair = std::array<uint8_t, 2>;

inline constexpr uint8_t kFirstSymbolCode = 0x30;
inline constexpr size_t kFullWidthSymbols = 51;

extern const std::array<GbkPair, kFullWidthSymbols> kFullWidthSymbolTable;
inline constexpr GbkPair kFullWidthBlank{0xA1, 0xA1}; // '　'

// 160 '，', 161 '／', 162 '。'; none for other codes.
std::optional<GbkPair> PunctuationOfKey(uint8_t code);
// Pages 1 and 2: the blank, the punctuation keys and the table; none outside them.
std::optional<GbkPair> SymbolOfKey(uint8_t code);

} // namespace tavi
