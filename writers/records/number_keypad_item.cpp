/*
 * Builds a number keypad's resource item and a drawn, labelled keypad to feed it. NumberKeypadItem
 * lays out the item data in little-endian order: eight header words, ten bytes per key, the format
 * word, then RGB565 pixels. It can cut the data short to make truncated items. LabelledKeypad
 * computes the keypad's size and its key rectangles. It paints the value box, the framed keys and
 * their 3 x 5 glyph labels into def.picture through a Canvas. It records each key's rectangle and
 * code, ready for NumberKeypadItem.
 */
#include "writers/records/number_keypad_item.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "writers/picture_items.h"

namespace tavi::test {

TvrItem NumberKeypadItem(const NumberKeypadDef& def)
{
    std::vector<uint8_t> d;
    // The key count is cut to 16 bits, while every key is still written after it.
    for (uint16_t v : {def.width, def.height, def.box.x0, def.box.y0, def.box.x1, def.box.y1, def.boxColor,
                       uint16_t(def.keys.size())})
        PutU16Le(d, v);
    // Each key takes ten bytes: four edge words, the code, and a zero byte.
    for (const KeypadKeyDef& k : def.keys) {
        for (uint16_t v : {k.rect.x0, k.rect.y0, k.rect.x1, k.rect.y1})
            PutU16Le(d, v);
        d.push_back(k.code);
        d.push_back(0);
    }
    PutU16Le(d, def.format);
    std::vector<uint16_t> picture = def.picture;
    // The size_t product avoids int overflow. For example, a 10 x 4 keypad with no picture gets 40
    // pixels of fill.
    if (picture.empty())
        picture.assign(size_t(def.width) * def.height, def.fill);
    std::vector<uint8_t> bytes = Rgb565Bytes(picture);
    d.insert(d.end(), bytes.begin(), bytes.end());
    // cutAt only shortens the data: a value at or past the data's size leaves it whole.
    if (def.cutAt && *def.cutAt < d.size())
        d.resize(*def.cutAt);
    // Type 0xE1, with a key colour of 0.
    return TvrItem{0xE1, def.width, def.height, 0, std::move(d)};
}

namespace {

// 3 x 5 glyphs, one row a string, for the key labels.
struct Glyph {
    // The character a glyph draws; Label matches text against it.
    char c;
    std::array<std::string_view, 5> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", "###", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", "..#", "..#"}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'.', {"...", "...", "...", "...", ".#."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'<', {"..#", ".#.", "#..", ".#.", "..#"}}, {'C', {"###", "#..", "#..", "#..", "###"}},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}}, {'K', {"#.#", "##.", "#..", "##.", "#.#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
};

struct Canvas {
    uint16_t w;
    // Drawing goes straight into the referenced vector, so the picture must outlive the Canvas.
    std::vector<uint16_t>& px;
    // Edges are inclusive and nothing is bounds-checked: callers keep the rectangle inside a
    // w-wide picture of enough rows.
    void Fill(int x0, int y0, int x1, int y1, uint16_t c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                px[size_t(y) * w + size_t(x)] = c;
    }
    void Label(std::string_view text, int cx, int cy, int scale, uint16_t c)
    {
        // Each character takes a 4*scale-wide cell (three glyph columns plus one space). For
        // example, "OK" at scale 2 is 16 pixels wide and starts at cx - 8.
        int x = cx - int(text.size()) * 4 * scale / 2;
        for (char ch : text) {
            // A character with no glyph draws nothing but still moves x on by one cell.
            for (const Glyph& g : kGlyphs) {
                if (g.c != ch)
                    continue;
                for (int r = 0; r < 5; ++r)
                    for (int k = 0; k < 3; ++k)
                        if (g.rows[size_t(r)][size_t(k)] == '#')
                            Fill(x + k * scale, cy - 5 * scale / 2 + r * scale, x + k * scale + scale - 1,
                                 cy - 5 * scale / 2 + r * scale + scale - 1, c);
            }
            x += 4 * scale;
        }
    }
};

struct KeySpec {
    std::string_view label;
    uint8_t code;
};
// Four rows of four keys, each with its label and the code stored in the item.
constexpr KeySpec kLayout[4][4] = {
    {{"7", '7'}, {"8", '8'}, {"9", '9'}, {"<", 8}},
    {{"4", '4'}, {"5", '5'}, {"6", '6'}, {"C", 12}},
    {{"1", '1'}, {"2", '2'}, {"3", '3'}, {"-", '-'}},
    {{"0", '0'}, {".", '.'}, {"OK", 13}, {"X", 27}},
};

} // namespace

NumberKeypadDef LabelledKeypad(uint16_t keyW, uint16_t keyH, uint16_t face, uint16_t keyColor, uint16_t ink)
{
    const uint16_t gap = 4;
    NumberKeypadDef def;
    // Four key columns with a gap before each and one after. For example, keyW 40 gives 4 + 4*44 =
    // 180.
    def.width = uint16_t(gap + 4 * (keyW + gap));
    // Five rows: the value box row and four key rows. For example, keyH 30 gives 4 + 5*34 = 174.
    def.height = uint16_t(gap + 5 * (keyH + gap));
    // The value box fills the first row, inset by gap on every side.
    def.box = {gap, gap, uint16_t(def.width - gap - 1), uint16_t(gap + keyH - 1)};
    def.boxColor = 0xFFFF;
    def.picture.assign(size_t(def.width) * def.height, face);
    Canvas canvas{def.width, def.picture};
    canvas.Fill(def.box.x0, def.box.y0, def.box.x1, def.box.y1, def.boxColor);
    // Labels scale with key height: keyH 30 gives 3, and anything below 20 gives 1.
    const int scale = std::max(1, keyH / 10);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // row + 1 skips the value box's row.
            const int x0 = gap + col * (keyW + gap), y0 = gap + (row + 1) * (keyH + gap);
            const int x1 = x0 + keyW - 1, y1 = y0 + keyH - 1;
            // Ink fills the whole key, then keyColor fills it one pixel in, leaving a one-pixel
            // ink frame.
            canvas.Fill(x0, y0, x1, y1, ink);
            canvas.Fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, keyColor);
            canvas.Label(kLayout[row][col].label, (x0 + x1) / 2, (y0 + y1) / 2, scale, ink);
            // The stored rectangle is the drawn one, relative to the keypad with edges included.
            def.keys.push_back({{uint16_t(x0), uint16_t(y0), uint16_t(x1), uint16_t(y1)}, kLayout[row][col].code});
        }
    }
    return def;
}

} // namespace tavi::test
