#pragma once
// The driver's text state: the ASCII and GB2312 bitmap fonts, the colours, the
// char mode and the vector-font switch, the one saved level of it, and the
// place of the text drawn last. The glyph heights are kept by the TextDrawer,
// beside the text cursor that reads them.

#include <cstdint>
#include <vector>

namespace tavi {

inline constexpr uint16_t kNoFont = 0xFFFF;

enum class AsciiFontKind : uint8_t { Resource = 0, Builtin = 1, PictureDigits = 2 };

// CharMode, low nibble: fill the cell background, restore the cell from
// buffer 255 first, or (the whole nibble exactly 4) copy it from buffer 4.
inline constexpr uint8_t kCharFillBackground = 0x01;
inline constexpr uint8_t kCharRestoreBackup = 0x02;
inline constexpr uint8_t kCharCopyTextBack = 0x04;
// CharMode, high nibble: vertical alignment of glyphs of different heights.
inline constexpr uint8_t kAlignTop = 0;
inline constexpr uint8_t kAlignCentre = 1; // any other value: bottom

struct BitmapFontState {
    uint16_t id = kNoFont; // item index, 0x8000-0x8003, or the first picture of a digit run
    uint16_t width = 16;
    uint32_t bytesPerGlyph = 0; // 0 for picture digits
    std::vector<uint8_t> glyphs;
};

struct TextState {
    BitmapFontState ascii;
    AsciiFontKind asciiKind = AsciiFontKind::Resource;
    BitmapFontState gb2312;
    uint32_t color = 0x00F8FCF8; // 32-bit colour; with picture digits the last picture's index
    uint32_t background = 0;
    uint8_t charFlags = 0;
    uint8_t align = kAlignCentre;
    uint8_t vectorOn = 0;
    uint16_t vectorWidth = 0;
};

struct SavedTextState {
    uint16_t gb2312 = kNoFont;
    uint16_t ascii = kNoFont;
    uint32_t color = 0;
    uint8_t charFlags = 0;
    uint8_t align = kAlignCentre;
    uint32_t background = 0;
    uint8_t vectorOn = 0;
    uint16_t vectorWidth = 0;
    uint16_t vectorHeight = 0;
};

// Where the text drawn last lies, as laid out (not cut at the screen): left
// and top inclusive, right and bottom exclusive, so an empty text has
// left == right. Set by DrawTextInBox and DrawTextVector.
struct TextExtent {
    uint16_t left = 0;
    uint16_t right = 0;
    uint16_t top = 0;
    uint16_t bottom = 0;
    bool operator==(const TextExtent&) const = default;
};

} // namespace tavi
