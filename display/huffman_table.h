#pragma once
// Canonical Huffman decoding tables for the DEFLATE decoder. A table is a root
// array indexed by the next rootBits input bits (least significant first, as the
// stream delivers them); codes longer than the root hang off link entries in
// subtables behind the root, so one or two lookups decode any symbol.

#include <cstdint>
#include <span>

namespace tavi::huffman {

// Entry layout: bits 0-3 code length to consume (a link: the root bits),
// 4-7 extra bits that follow the code (a link: its subtable's index bits),
// 8-11 kind flags, 16-31 value (literal byte, base value or subtable offset).
inline constexpr uint32_t kLiteral = 0x100;
inline constexpr uint32_t kEndOfBlock = 0x200;
inline constexpr uint32_t kLink = 0x400;
inline constexpr uint32_t kInvalid = 0x800;

constexpr uint32_t Entry(uint32_t value, uint32_t extraBits, uint32_t flags)
{
    return value << 16 | flags | extraBits << 4;
}
constexpr unsigned CodeLength(uint32_t e) { return e & 0xF; }
constexpr unsigned ExtraBits(uint32_t e) { return (e >> 4) & 0xF; }
constexpr uint32_t Value(uint32_t e) { return e >> 16; }

inline constexpr unsigned kMaxCodeLength = 15;

} // namespace tavi::huffman

namespace tavi {

// Builds the decoding table of the canonical code whose code lengths (0 = unused,
// at most 15) are given per symbol; symbolEntries[s] is the entry payload of
// symbol s (value, extra bits, flags) to which the code length is added.
// Bit sequences that no code matches decode to a kInvalid entry. Fails on an
// over-subscribed code and when the table does not fit `table`.
bool PngBuildHuffman(std::span<const uint8_t> lengths, std::span<const uint32_t> symbolEntries,
                     unsigned rootBits, std::span<uint32_t> table);

} // namespace tavi
