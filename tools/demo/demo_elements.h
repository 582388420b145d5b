#pragma once
// The page data of the demo file: drawing elements, the keypad and keyboard
// elements and action records, each one encoded frame.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace tavi::demo {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kFontSmall = 0x8000;  // 6 x 10
constexpr uint16_t kFontMedium = 0x8001; // 8 x 16
constexpr uint16_t kFontLarge = 0x8002;  // 10 x 20
constexpr uint16_t kFontHuge = 0x8003;   // 16 x 32

// Text alignment bytes: low nibble 0 left, 1 centre, 2 right; high nibble the same vertically.
constexpr uint8_t kAlignLeft = 0x00;
constexpr uint8_t kAlignCentre = 0x11;
constexpr uint8_t kAlignMiddleLeft = 0x10;
constexpr uint8_t kAlignMiddleRight = 0x12;

void PutU16Be(Bytes& out, uint16_t v);
// A text of ASCII, then GBK bytes, then ASCII.
Bytes MixedText(std::string_view ascii, std::span<const uint8_t> gbk, std::string_view tail = "");

Bytes DrawMode(uint8_t width, uint16_t color);
Bytes Line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
Bytes Frame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
Bytes Fill(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
Bytes Picture(uint16_t x, uint16_t y, uint16_t item);
Bytes Font(uint16_t font, uint16_t color);
// Text in a box, ASCII or GBK bytes.
Bytes Text(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t align, std::string_view text);
Bytes Text(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t align, const Bytes& text);

// The number keypad of the page: the item, its input mode 0, the font and
// colour of the typed text.
Bytes KeypadElement(uint16_t item, uint16_t font, uint16_t color);
// The soft keyboard of the page: the item, the edit line's second font, font
// and colour, the candidate line's the same.
Bytes KeyboardElement(uint16_t item, uint16_t secondFont, uint16_t editFont, uint16_t editColor,
                      uint16_t candidateFont, uint16_t candidateColor);

// Action codes of an action record.
constexpr uint8_t kActionSwitch = 0;
constexpr uint8_t kActionBack = 4;
// A short action record: when source reports with the condition value, act on target.
Bytes ActionRecord(uint16_t source, uint8_t condition, uint8_t action, uint16_t target);

} // namespace tavi::demo
