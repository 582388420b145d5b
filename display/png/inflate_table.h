#pragma once
// Canonical Huffman decoding tables for the DEFLATE decoder. A table is a root
// array indexed by the next rootBits input bits (least significant first, as the
// stream delivers them); codes longer than the root hang off link entries in
// subtables behind the root, so one or two look-ups decode any symbol. One
// entry says all the decoder needs: what the symbol is and how many bits it
// takes together with its extra bits, so that one shift consumes both.

#include <cstdint>
#include <span>

namespace tavi::inflate_table {

// Entry layout:
//   bits 0-4    bits to consume: code length plus extra bits (a link: the
//               root bits)
//   bits 8-11   code length, where the extra bits start (a link: the
//               subtable's index bits)
//   bit 12      kExceptional: end of block (value 0) or no code (value 1)
//   bit 13      kLink, bit 15 kLiteral
//   bits 16-31  value: literal byte, base value, or subtable offset
inline constexpr uint32_t kExceptional = 0x1000;
inline constexpr uint32_t kLink = 0x2000;
inline constexpr uint32_t kLiteral = 0x8000;
inline constexpr uint32_t kEndOfBlockEntry = kExceptional;
inline constexpr uint32_t kInvalid = kExceptional | 1u << 16;

inline constexpr unsigned kMaxCodeLength = 15;

// The payload of a symbol's entry, before the builder adds its code length.
constexpr uint32_t Entry(uint32_t value, uint32_t extraBits, uint32_t flags)
{
    return value << 16 | flags | extraBits;
}
constexpr unsigned TotalBits(uint32_t e) { return e & 0x1F; }
constexpr unsigned CodeLength(uint32_t e) { return (e >> 8) & 0xF; }
constexpr uint32_t Value(uint32_t e) { return e >> 16; }
constexpr bool IsInvalid(uint32_t e) { return (e & kExceptional) && Value(e) != 0; }

constexpr uint64_t LowBits(unsigned n) { return (uint64_t(1) << n) - 1; }

// The entry for the next input bits `bits` (at least kMaxCodeLength of them).
inline uint32_t Lookup(const uint32_t* table, unsigned rootBits, uint64_t bits)
{
    uint32_t e = table[bits & LowBits(rootBits)];
    if (e & kLink) [[unlikely]]
        e = table[Value(e) + ((bits >> rootBits) & LowBits(CodeLength(e)))];
    return e;
}

// Base value plus the extra bits that follow the code, from the bits as they
// were before the entry was consumed.
inline uint32_t BasePlusExtra(uint32_t e, uint64_t bitsBefore)
{
    return Value(e) + uint32_t((bitsBefore & LowBits(TotalBits(e))) >> CodeLength(e));
}

} // namespace tavi::inflate_table

namespace tavi {

// Builds the decoding table of the canonical code whose code lengths (0 = unused,
// at most 15) are given per symbol; symbolEntries[s] is the entry payload of
// symbol s (value, extra bits, flags) to which the code length is added.
// Bit sequences that no code matches decode to a kInvalid entry. Fails on an
// over-subscribed code and when the table does not fit `table`.
bool BuildInflateTable(std::span<const uint8_t> lengths, std::span<const uint32_t> symbolEntries,
                       unsigned rootBits, std::span<uint32_t> table);

} // namespace tavi
