#pragma once
// CTavi_JpegDecoder: a small wrapper over libjpeg. GetSize reads the header
// and keeps the picture's size and the bytes a pixel that Decode delivers (3
// for colour pictures: red, green, blue; 1 for grey; 4 for CMYK); Decode
// writes the rows packed, top row first. A libjpeg error never escapes: the
// call returns 0.

#include <cstdint>
#include <span>

namespace tavi {

// Decoded pictures larger than this are refused before anything is allocated.
inline constexpr uint64_t kMaxJpegOutputBytes = uint64_t{128} << 20;

class CTavi_JpegDecoder {
public:
    CTavi_JpegDecoder() = default;
    virtual ~CTavi_JpegDecoder() = default;

    // 1 with width, height and components set, or 0.
    int GetSize(std::span<const uint8_t> jpeg);
    // 1 once every row is in `out`, which must hold OutputBytes() for the size
    // that GetSize found on the same bytes; 0 otherwise.
    int Decode(std::span<const uint8_t> jpeg, std::span<uint8_t> out);
    // width x height x components, in 64 bits.
    uint64_t OutputBytes() const;

    uint32_t width = 0;
    uint32_t height = 0;
    int32_t components = 0;
};

} // namespace tavi
