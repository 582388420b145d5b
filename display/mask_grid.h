#pragma once
// A one-byte-a-pixel mask seen as columns and rows. Reads outside the mask give
// 255 and writes outside are dropped, so the shape passes that walk near its
// border can never leave it.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavi {

class MaskGrid {
public:
    MaskGrid(std::span<uint8_t> bytes, int64_t width, int64_t height)
        : bytes_(bytes), width_(width), height_(height)
    {
    }

    int64_t width() const { return width_; }
    int64_t height() const { return height_; }
    bool Inside(int64_t col, int64_t row) const { return col >= 0 && row >= 0 && col < width_ && row < height_; }
    uint8_t At(int64_t col, int64_t row) const { return Inside(col, row) ? bytes_[Index(col, row)] : 0xFF; }
    void Set(int64_t col, int64_t row, uint8_t value)
    {
        if (Inside(col, row))
            bytes_[Index(col, row)] = value;
    }
    std::span<uint8_t> Row(int64_t row) const { return bytes_.subspan(Index(0, row), static_cast<size_t>(width_)); }

private:
    size_t Index(int64_t col, int64_t row) const { return static_cast<size_t>(row * width_ + col); }

    std::span<uint8_t> bytes_;
    int64_t width_;
    int64_t height_;
};

} // namespace tavi
