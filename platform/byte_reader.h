#pragma once
// Bounded little- and big-endian reading of binary input. Every read past the
// end yields zeros, so a short record reads as if it were padded with 0.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavi {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    // Positional reads; they never move the cursor.
    uint8_t U8At(size_t offset) const;
    uint16_t U16LeAt(size_t offset) const;
    uint16_t U16BeAt(size_t offset) const;
    uint32_t U32LeAt(size_t offset) const;
    uint32_t U32BeAt(size_t offset) const;
    float F32LeAt(size_t offset) const;
    float F32BeAt(size_t offset) const;
    // The bytes of [offset, offset + length) that exist; shorter (or empty) near the end.
    std::span<const uint8_t> BytesAt(size_t offset, size_t length) const;
    // Copies [offset, offset + dest.size()) into dest, zero-filling what lies past the end.
    void CopyAt(size_t offset, std::span<uint8_t> dest) const;

    // Cursor reads; each advances by its width even past the end.
    uint8_t U8() { return U8At(Advance(1)); }
    uint16_t U16Le() { return U16LeAt(Advance(2)); }
    uint16_t U16Be() { return U16BeAt(Advance(2)); }
    uint32_t U32Le() { return U32LeAt(Advance(4)); }
    uint32_t U32Be() { return U32BeAt(Advance(4)); }
    float F32Le() { return F32LeAt(Advance(4)); }
    float F32Be() { return F32BeAt(Advance(4)); }
    std::span<const uint8_t> Bytes(size_t length) { return BytesAt(Advance(length), length); }
    void Skip(size_t count) { Advance(count); }
    void Seek(size_t position) { pos_ = position; }

    size_t position() const { return pos_; }
    size_t size() const { return data_.size(); }
    // Bytes left from the cursor to the end (0 once past it).
    size_t remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    // True once a cursor read has gone past the end.
    bool overrun() const { return pos_ > data_.size(); }
    std::span<const uint8_t> data() const { return data_; }

private:
    size_t Advance(size_t count);
    uint8_t ByteAt(size_t offset, size_t k) const;

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

} // namespace tavi
