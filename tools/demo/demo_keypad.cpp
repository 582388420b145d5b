/*
 * Builds the number keypad item as a grid of 4 columns and 5 rows of 56 x 40 cells with 4-pixel
 * gaps. The whole keypad is drawn into one picture. The kKeys table gives each key's cell, span
 * and colours. The loop draws the faces and labels in table order and records each key's rectangle
 * and code in the same order. Row 0 holds the white value box across three cells, with the close
 * key in the fourth.
 */
#include "tools/demo/demo_keypad.h"

#include <string_view>

#include "tools/demo/demo_canvas.h"

namespace tavi::demo {
namespace {

constexpr int kKeyW = 56, kKeyH = 40, kGap = 4;
constexpr uint32_t kBody = 0x30343C;
constexpr uint16_t kValueBox = 0xFFFF;

struct KeypadKey {
    std::u16string_view label;
    uint8_t code;
    int col, row, span; // grid cell and width in cells
    uint32_t top, bottom, ink;
};

constexpr uint32_t kDigitTop = 0xF4F4F4, kDigitBottom = 0xCCCCD0, kDark = 0x202020;
constexpr uint32_t kEditTop = 0xB8C0CC, kEditBottom = 0x8890A0;

// Row 0 holds the value box in columns 0-2.
constexpr KeypadKey kKeys[] = {
    {u"\u00D7", 27, 3, 0, 1, 0xE86060, 0xB02828, 0xFFFFFF},
    {u"7", '7', 0, 1, 1, kDigitTop, kDigitBottom, kDark},
    {u"8", '8', 1, 1, 1, kDigitTop, kDigitBottom, kDark},
    {u"9", '9', 2, 1, 1, kDigitTop, kDigitBottom, kDark},
    {u"\u2190", 8, 3, 1, 1, kEditTop, kEditBottom, kDark},
    {u"4", '4', 0, 2, 1, kDigitTop, kDigitBottom, kDark},
    {u"5", '5', 1, 2, 1, kDigitTop, kDigitBottom, kDark},
    {u"6", '6', 2, 2, 1, kDigitTop, kDigitBottom, kDark},
    {u"-", '-', 3, 2, 1, kEditTop, kEditBottom, kDark},
    {u"1", '1', 0, 3, 1, kDigitTop, kDigitBottom, kDark},
    {u"2", '2', 1, 3, 1, kDigitTop, kDigitBottom, kDark},
    {u"3", '3', 2, 3, 1, kDigitTop, kDigitBottom, kDark},
    {u".", '.', 3, 3, 1, kEditTop, kEditBottom, kDark},
    {u"0", '0', 0, 4, 2, kDigitTop, kDigitBottom, kDark},
    {u"OK", 13, 2, 4, 2, 0x5C9CF0, 0x2860C0, 0xFFFFFF},
};

Rect CellRect(int col, int row, int span)
{
    const int x0 = kGap + col * (kKeyW + kGap), y0 = kGap + row * (kKeyH + kGap);
    // A span of several cells takes in the gaps between them. For OK (column 2, row 4, span 2): x0
    // = 4 + 2 * 60 = 124, y0 = 4 + 4 * 44 = 180, x1 = 124 + 120 - 5 = 239, y1 = 219.
    return {x0, y0, x0 + span * (kKeyW + kGap) - kGap - 1, y0 + kKeyH - 1};
}

} // namespace

test::NumberKeypadDef DemoKeypad(const LabelFaces& labelFace)
{
    test::NumberKeypadDef def;
    // 4 + 4 * 60 = 244 wide and 4 + 5 * 44 = 224 tall, so every cell ends 4 pixels before the
    // edge.
    def.width = uint16_t(kGap + 4 * (kKeyW + kGap));
    def.height = uint16_t(kGap + 5 * (kKeyH + kGap));
    Canvas canvas(def.width, def.height, kBody);
    const Rect box = CellRect(0, 0, 3);
    canvas.Face(box, 0xFFFFFF, 0xFFFFFF, 3.0);
    // The keypad fills its value rectangle with the box colour: keep the rim outside it.
    def.box = {uint16_t(box.x0 + 2), uint16_t(box.y0 + 2), uint16_t(box.x1 - 2), uint16_t(box.y1 - 2)};
    def.boxColor = kValueBox;
    for (const KeypadKey& key : kKeys) {
        const Rect r = CellRect(key.col, key.row, key.span);
        canvas.Face(r, key.top, key.bottom, 6.0);
        // "-" and "." are drawn at size 30 instead of 22 because their glyphs are small.
        canvas.Label(labelFace, key.label == u"-" || key.label == u"." ? 30 : 22, std::u16string(key.label), r, key.ink);
        def.keys.push_back({{uint16_t(r.x0), uint16_t(r.y0), uint16_t(r.x1), uint16_t(r.y1)}, key.code});
    }
    def.picture = canvas.Rgb565();
    return def;
}

} // namespace tavi::demo
