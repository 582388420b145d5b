#include "display/png/inflate_table.h"

#include <algorithm>
#include <array>

namespace tavi {
namespace {

using namespace inflate_table;

using LengthCounts = std::array<uint16_t, kMaxCodeLength + 1>;

constexpr size_t kMaxSymbols = 320;

LengthCounts CountLengths(std::span<const uint8_t> lengths)
{
    LengthCounts count{};
    for (uint8_t len : lengths)
        count[len]++;
    count[0] = 0;
    return count;
}

// Kraft's inequality: the code space left after every code, below zero for an
// over-subscribed code, zero for a complete one.
int64_t CodeSpaceLeft(const LengthCounts& count)
{
    int64_t left = 1;
    for (unsigned len = 1; len <= kMaxCodeLength; len++) {
        left = left * 2 - count[len];
        if (left < 0)
            return left;
    }
    return left;
}

constexpr std::array<uint8_t, 256> MakeReversedBytes()
{
    std::array<uint8_t, 256> r{};
    for (unsigned b = 0; b < 256; b++)
        for (unsigned i = 0; i < 8; i++)
            r[b] |= uint8_t(((b >> i) & 1) << (7 - i));
    return r;
}

constexpr std::array<uint8_t, 256> kReversedBytes = MakeReversedBytes();

uint32_t Reverse(uint32_t code, unsigned length)
{
    uint32_t r16 = uint32_t(kReversedBytes[code & 0xFF]) << 8 | kReversedBytes[(code >> 8) & 0xFF];
    return r16 >> (16 - length);
}

// The symbols that have a code, shortest codes first, in symbol order within a
// length: the order in which canonical codes are handed out.
size_t SortSymbols(std::span<const uint8_t> lengths, const LengthCounts& count,
                   std::array<uint16_t, kMaxSymbols>& sorted)
{
    std::array<uint16_t, kMaxCodeLength + 2> next{};
    for (unsigned len = 1; len <= kMaxCodeLength; len++)
        next[len + 1] = uint16_t(next[len] + count[len]);
    for (size_t s = 0; s < lengths.size(); s++) {
        if (lengths[s] != 0)
            sorted[next[lengths[s]]++] = uint16_t(s);
    }
    return next[kMaxCodeLength + 1];
}

// Fills every `step`-th entry of `table` from `first` on: a code shorter than the
// index width owns every index that starts with its bits.
void Replicate(std::span<uint32_t> table, uint32_t first, uint32_t step, uint32_t entry)
{
    for (size_t i = first; i < table.size(); i += step)
        table[i] = entry;
}

// Index bits of the subtable that starts with a code of `length`: the smallest
// width at which the codes still to place fill it, or the widest.
unsigned SubtableBits(const LengthCounts& remaining, unsigned length, unsigned rootBits)
{
    unsigned bits = length - rootBits;
    int64_t left = int64_t(1) << bits;
    while (bits + rootBits < kMaxCodeLength) {
        left -= remaining[bits + rootBits];
        if (left <= 0)
            break;
        bits++;
        left <<= 1;
    }
    return bits;
}

uint32_t WithLength(uint32_t payload, unsigned length) { return payload + length + (length << 8); }

class TableFiller {
public:
    TableFiller(std::span<uint32_t> table, unsigned rootBits, const LengthCounts& count)
        : table_(table), rootBits_(rootBits), remaining_(count), used_(size_t(1) << rootBits)
    {
    }

    bool Place(uint32_t code, unsigned length, uint32_t payload)
    {
        uint32_t reversed = Reverse(code, length);
        uint32_t entry = WithLength(payload, length);
        bool placed = length <= rootBits_ ? PlaceInRoot(reversed, length, entry)
                                          : PlaceInSubtable(reversed, length, entry);
        remaining_[length]--;
        return placed;
    }

private:
    bool PlaceInRoot(uint32_t reversed, unsigned length, uint32_t entry)
    {
        Replicate(table_.first(size_t(1) << rootBits_), reversed, 1u << length, entry);
        return true;
    }

    bool PlaceInSubtable(uint32_t reversed, unsigned length, uint32_t entry)
    {
        uint32_t prefix = reversed & ((1u << rootBits_) - 1);
        if (prefix != prefix_ && !OpenSubtable(prefix, length))
            return false;
        unsigned tail = length - rootBits_;
        Replicate(table_.subspan(subOffset_, size_t(1) << subBits_), reversed >> rootBits_, 1u << tail, entry);
        return true;
    }

    bool OpenSubtable(uint32_t prefix, unsigned length)
    {
        subBits_ = SubtableBits(remaining_, length, rootBits_);
        size_t size = size_t(1) << subBits_;
        if (size > table_.size() - used_)
            return false;
        subOffset_ = used_;
        used_ += size;
        std::fill_n(table_.begin() + subOffset_, size, kInvalid);
        table_[prefix] = Entry(uint32_t(subOffset_), rootBits_, kLink) | subBits_ << 8;
        prefix_ = prefix;
        return true;
    }

    std::span<uint32_t> table_;
    unsigned rootBits_;
    LengthCounts remaining_;
    size_t used_;
    uint32_t prefix_ = ~0u;
    size_t subOffset_ = 0;
    unsigned subBits_ = 0;
};

} // namespace

bool BuildInflateTable(std::span<const uint8_t> lengths, std::span<const uint32_t> symbolEntries,
                       unsigned rootBits, std::span<uint32_t> table)
{
    if (lengths.size() > kMaxSymbols || symbolEntries.size() < lengths.size() || rootBits > kMaxCodeLength ||
        table.size() < (size_t(1) << rootBits))
        return false;
    if (std::ranges::any_of(lengths, [](uint8_t len) { return len > kMaxCodeLength; }))
        return false;
    LengthCounts count = CountLengths(lengths);
    int64_t left = CodeSpaceLeft(count);
    if (left < 0)
        return false;
    if (left > 0) // an incomplete code leaves root entries that no code reaches
        std::fill_n(table.begin(), size_t(1) << rootBits, kInvalid);
    std::array<uint16_t, kMaxSymbols> sorted;
    size_t used = SortSymbols(lengths, count, sorted);
    TableFiller filler(table, rootBits, count);
    uint32_t code = 0;
    unsigned previous = 0;
    for (size_t i = 0; i < used; i++) {
        uint16_t s = sorted[i];
        code <<= lengths[s] - previous;
        previous = lengths[s];
        if (!filler.Place(code++, lengths[s], symbolEntries[s]))
            return false;
    }
    return true;
}

} // namespace tavi
