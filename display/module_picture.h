#pragma once
// A picture in one of the module's own formats, as the resource file stores
// it: palette forms 1, 2, 4 and 8 (a palette of 2^bits RGB565 entries, then
// rows of (w x bits + 7) / 8 bytes), 0x10 (RGB565 pixels) and 0x11
// (run-length records of u16 colour, u16 count). Little-endian, top row first.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavi {

inline constexpr uint8_t kFormatRgb565 = 0x10;
inline constexpr uint8_t kFormatRunLength = 0x11;

// Results of the picture operations.
inline constexpr uint8_t kPictureDrawn = 0;
inline constexpr uint8_t kPictureNoItem = 1;    // DrawPicture: no such item, or unreadable
inline constexpr uint8_t kPictureOffScreen = 2; // DrawPicture: position off the screen
inline constexpr uint8_t kPngNotDrawn = 1;      // file not opened, wrong type, not decoded
inline constexpr uint8_t kPngRefused = 2;       // off the screen, or no such item
inline constexpr uint8_t kJpegNoSource = 1;     // no such item, or file not opened
inline constexpr uint8_t kJpegWrongType = 2;
inline constexpr uint8_t kJpegOffScreen = 3;
inline constexpr uint8_t kJpegNotDecoded = 4;   // broken, too large, or failed while decoding
inline constexpr uint8_t kBmpNotRead = 1;
inline constexpr uint8_t kBmpNotBmp = 2;
inline constexpr uint8_t kBmpUnsupported = 3;
inline constexpr uint8_t kBmpOffScreen = 255;

struct PictureView {
    uint8_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::span<const uint8_t> bytes;
};

struct ModulePicture {
    uint8_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bytes;

    PictureView View() const { return PictureView{format, width, height, bytes}; }
};

// Bytes of one row of a palette form.
constexpr uint64_t PaletteRowBytes(uint32_t width, uint32_t bits)
{
    return (static_cast<uint64_t>(width) * bits + 7) / 8;
}

constexpr uint64_t PaletteBytes(uint32_t bits)
{
    return uint64_t{2} << bits;
}

constexpr bool IsPaletteFormat(uint8_t format)
{
    return format == 1 || format == 2 || format == 4 || format == 8;
}

// The item types DrawPicture draws: palette forms 1, 4 and 8, RGB565 and run-length.
constexpr bool IsDrawnPictureItem(uint8_t type)
{
    return type == 1 || type == 4 || type == 8 || type == kFormatRgb565 || type == kFormatRunLength;
}

// The colour of the top-left pixel, or nothing when the data does not hold it.
std::optional<uint16_t> TopLeftColor(const PictureView& picture);
// The colour that a picture item skips: none for flag 0; for flag 1 on an
// RGB565 picture the colour of its four corners when they are all equal;
// otherwise the entry's key colour.
std::optional<uint16_t> ItemKeyColor(const PictureView& picture, uint16_t entryKey, uint8_t transparent);

} // namespace tavi
