/*
 * Implements ByteReader's bounded reads. Each multi-byte value is built byte by byte through
 * ByteAt, which yields 0 for any byte past the end, so a value straddling the end keeps the bytes
 * that exist and reads the rest as zero. Span and copy reads are clamped to what exists, and
 * cursor reads go through Advance.
 */
#include "platform/byte_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace tavi {

uint8_t ByteReader::U8At(size_t offset) const
{
    return offset < data_.size() ? data_[offset] : 0;
}

uint8_t ByteReader::ByteAt(size_t offset, size_t k) const
{
    // Comparing k with the bytes left, rather than adding offset and k, cannot overflow; with 3
    // bytes, offset 2 and k 1 give 1 >= 1, so the read is 0.
    if (offset >= data_.size() || k >= data_.size() - offset)
        return 0;
    return data_[offset + k];
}

uint16_t ByteReader::U16LeAt(size_t offset) const
{
    return uint16_t(ByteAt(offset, 0) | ByteAt(offset, 1) << 8);
}

uint16_t ByteReader::U16BeAt(size_t offset) const
{
    return uint16_t(ByteAt(offset, 0) << 8 | ByteAt(offset, 1));
}

uint32_t ByteReader::U32LeAt(size_t offset) const
{
    return uint32_t(ByteAt(offset, 0)) | uint32_t(ByteAt(offset, 1)) << 8 |
           uint32_t(ByteAt(offset, 2)) << 16 | uint32_t(ByteAt(offset, 3)) << 24;
}

uint32_t ByteReader::U32BeAt(size_t offset) const
{
    return uint32_t(ByteAt(offset, 0)) << 24 | uint32_t(ByteAt(offset, 1)) << 16 |
           uint32_t(ByteAt(offset, 2)) << 8 | uint32_t(ByteAt(offset, 3));
}

float ByteReader::F32LeAt(size_t offset) const
{
    return std::bit_cast<float>(U32LeAt(offset));
}

float ByteReader::F32BeAt(size_t offset) const
{
    return std::bit_cast<float>(U32BeAt(offset));
}

std::span<const uint8_t> ByteReader::BytesAt(size_t offset, size_t length) const
{
    if (offset >= data_.size())
        return {};
    return data_.subspan(offset, std::min(length, data_.size() - offset));
}

void ByteReader::CopyAt(size_t offset, std::span<uint8_t> dest) const
{
    auto held = BytesAt(offset, dest.size());
    if (!held.empty())
        std::memcpy(dest.data(), held.data(), held.size());
    std::fill(dest.begin() + held.size(), dest.end(), uint8_t(0));
}

size_t ByteReader::Advance(size_t count)
{
    size_t at = pos_;
    // The cursor saturates at the maximum instead of wrapping to a small value, so overrun() stays
    // true.
    pos_ = count > std::numeric_limits<size_t>::max() - pos_ ? std::numeric_limits<size_t>::max()
                                                              : pos_ + count;
    return at;
}

} // namespace tavi
