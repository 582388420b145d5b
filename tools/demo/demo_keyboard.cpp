/*
 * Builds the soft keyboard definition. Each page is first written as four rows of keys, each key
 * with a code, a label, a width in twentieths of a row and a look. DrawPage then lays the keys out
 * left to right, paints each face onto one canvas and records the same rectangle it painted as
 * that key's hit area. DemoKeyboard sets the edit line, candidate line and paging keys before
 * drawing anything, and DrawBase reads those fields back, so DrawBase must run last.
 */
#include "tools/demo/demo_keyboard.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/soft_keyboard/full_width_symbols.h"
#include "platform/text_codec.h"
#include "tools/demo/demo_canvas.h"

namespace tavi::demo {
namespace {

constexpr uint16_t kWidth = 480;
constexpr uint16_t kOriginY = 66;
constexpr int kRows = 4;
constexpr int kRowPitch = 40, kKeyHeight = 36, kTopMargin = 4;
constexpr int kSideMargin = 6, kKeyGap = 4;
constexpr int kUnitsPerRow = 20; // a letter key is 2 units wide
// 4 + 4 * 40 = 164. The last row's keys end at 4 + 3 * 40 + 35 = 159, which leaves a 4-pixel strip
// below them.
constexpr uint16_t kPageHeight = uint16_t(kTopMargin + kRows * kRowPitch);
constexpr uint16_t kHeight = uint16_t(kOriginY + kPageHeight);
constexpr uint32_t kBody = 0x2C3038;

// Key codes of the keyboard's own keys.
constexpr uint8_t kBackspace = 8, kClear = 12, kEnter = 13, kClose = 27, kShiftSymbols = 18;
// The page keys and the letter shift use codes from 144 up, above the ASCII characters that the
// letter and digit keys send.
constexpr uint8_t kToLetters = 144, kToSymbols = 145, kShiftLetters = 146;
constexpr uint8_t kComma = 160, kSlash = 161, kStop = 162;

enum class Look { Letter, Control, Active, Enter, Close };

struct Key {
    uint8_t code;
    std::u16string label;
    // A row's keys add up to at most 20 units. Every row here fills 20, except the third row of
    // the second symbol page, which uses 16.
    int units = 2;
    Look look = Look::Letter;
};
using Row = std::vector<Key>;
using Page = std::array<Row, kRows>;

// If GbkToUtf16 cannot convert a code, the key is labelled "?" so the page still draws.
std::u16string Gbk(std::array<uint8_t, 2> code) { return GbkToUtf16(code).value_or(u"?"); }

Row Letters(std::string_view letters)
{
    Row row;
    for (char c : letters)
        row.push_back({uint8_t(c), std::u16string(1, char16_t(c))});
    return row;
}

// Full-width symbols of the symbol pages, by their index in the module's table.
Row Symbols(size_t first, size_t count)
{
    Row row;
    // Index i gives both the key code, kFirstSymbolCode + i, and the GBK pair drawn on the key. So
    // first + count must stay within the table.
    for (size_t i = first; i < first + count; ++i)
        row.push_back({uint8_t(kFirstSymbolCode + i), Gbk(kFullWidthSymbolTable[i])});
    return row;
}

Row Punctuation()
{
    Row row;
    for (uint8_t code : {kComma, kStop, kSlash})
        row.push_back({code, Gbk(*PunctuationOfKey(code))});
    return row;
}

Row operator+(Row a, const Row& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Key Backspace() { return {kBackspace, u"\u2190", 2, Look::Control}; }

// The bottom row: the two page keys, the blank, clear, Enter and close.
Row BottomRow(std::u16string toLetters, std::u16string toSymbols, std::u16string blank)
{
    // 3 + 3 + 6 + 2 + 4 + 2 = 20 units, so the bottom row fills the whole width.
    return {{kToLetters, std::move(toLetters), 3, Look::Control}, {kToSymbols, std::move(toSymbols), 3, Look::Control},
            {' ', std::move(blank), 6, Look::Letter},          {kClear, u"Clr", 2, Look::Control},
            {kEnter, u"Enter", 4, Look::Enter},                  {kClose, u"\u00D7", 2, Look::Close}};
}

const std::u16string kChinese = u"\u4E2D";            // 中: to the pinyin page
const std::u16string kSymbolsLabel = u"\u7B26\u53F7"; // 符号
const std::u16string kFullBlank = u"\u7A7A\u683C";    // 空格: the full-width blank

Page PinyinPage()
{
    return {Letters("qwertyuiop"), Letters("asdfghjkl") + Row{Backspace()}, Letters("zxcvbnm") + Punctuation(),
            BottomRow(u"ABC", kSymbolsLabel, kFullBlank)};
}

// Ten symbols, nine and backspace, then the shift between the two symbol
// pages and `last` symbols more, followed by the tail.
Page SymbolPage(size_t first, size_t last, std::u16string shift, const Row& tail)
{
    // Page 1 (first 0, last 9) uses symbols 0-9, 10-18 and 19-27. Page 2 (first 28, last 4)
    // continues with 28-37, 38-46 and 47-50, then its punctuation tail.
    return {Symbols(first, 10), Symbols(first + 10, 9) + Row{Backspace()},
            Row{{kShiftSymbols, std::move(shift), 2, Look::Control}} + Symbols(first + 19, last) + tail,
            BottomRow(u"ABC", kChinese, kFullBlank)};
}

Page LetterPage(bool upper)
{
    auto letters = [upper](std::string s) {
        if (upper)
            for (char& c : s)
                c = char(c - 'a' + 'A');
        return Letters(s);
    };
    Key shift{kShiftLetters, u"\u2191", 2, upper ? Look::Active : Look::Control};
    // The trailing ".," goes through Letters directly, because the case offset would turn '.' and
    // ',' into control characters.
    return {letters("qwertyuiop"), letters("asdfghjkl") + Row{Backspace()}, Row{shift} + letters("zxcvbnm") + Letters(".,"),
            BottomRow(kChinese, u"123", u"space")};
}

Page DigitPage()
{
    return {Letters("1234567890"), Letters("+-*/=()@#") + Row{Backspace()}, Letters(".,:;?!_%&'"),
            BottomRow(kChinese, u"ABC", u"space")};
}

// Faces by look: top and bottom of the gradient, the label's colour.
struct Colors {
    uint32_t top, bottom, ink;
};
Colors ColorsOf(Look look)
{
    switch (look) {
    case Look::Letter: return {0xF4F4F6, 0xCDD0D6, 0x202020};
    case Look::Control: return {0xA8B0BC, 0x7C8494, 0xFFFFFF};
    case Look::Active: return {0x90D0FF, 0x4098E0, 0xFFFFFF};
    case Look::Enter: return {0x5C9CF0, 0x2860C0, 0xFFFFFF};
    case Look::Close: return {0xE86060, 0xB02828, 0xFFFFFF};
    }
    return {0, 0, 0};
}

uint16_t LabelSize(const std::u16string& label)
{
    // The label must not be empty, since label[0] is read whatever its length. A label of several
    // ASCII characters, such as "Enter", gets size 15.
    if (label.size() > 1)
        return label[0] < 0x80 ? 15 : 16;
    if (label[0] >= 0x80)
        return 18;
    return std::isalnum(label[0]) ? 20 : 26; // punctuation is small in a font's own size
}

Rect KeyRect(int row, int unit, int units)
{
    // The span counts one extra gap, so the gap taken off the last key falls in the side margin:
    // 480 - 12 + 4 = 472. A 2-unit key at unit 0 runs from x 6 to 6 + 944 / 20 - 5 = 48. A key
    // ending at unit 20 ends at 473, the edit line's right edge.
    const int span = kWidth - 2 * kSideMargin + kKeyGap;
    const int x0 = kSideMargin + unit * span / kUnitsPerRow;
    const int x1 = kSideMargin + (unit + units) * span / kUnitsPerRow - kKeyGap - 1;
    const int y0 = kTopMargin + row * kRowPitch;
    return {x0, y0, x1, y0 + kKeyHeight - 1};
}

void DrawKey(Canvas& canvas, const LabelFaces& face, const Rect& r, const std::u16string& label, Look look)
{
    const Colors c = ColorsOf(look);
    canvas.Face(r, c.top, c.bottom, 5.0);
    canvas.Label(face, LabelSize(label), label, r, c.ink);
}

test::KeyPageDef DrawPage(const Page& page, const LabelFaces& face)
{
    Canvas canvas(kWidth, kPageHeight, kBody);
    test::KeyPageDef def{kWidth, kPageHeight, 0, {}, {}};
    for (int row = 0; row < kRows; ++row) {
        int unit = 0;
        // unit adds up the widths of the keys already placed, so each key's position depends on
        // every key to its left in the row.
        for (const Key& key : page[size_t(row)]) {
            const Rect r = KeyRect(row, unit, key.units);
            DrawKey(canvas, face, r, key.label, key.look);
            def.keys.push_back({key.code, uint16_t(r.x0), uint16_t(r.y0), uint16_t(r.x1), uint16_t(r.y1)});
            unit += key.units;
        }
    }
    def.picture = canvas.Rgb565();
    return def;
}

uint32_t Widen(uint16_t c)
{
    // Each RGB565 field is moved to the top of its byte. For example, 0xE71C has fields 28, 56 and
    // 28 and gives 0xE0E0E0, and 0xFFFF gives 0xF8FCF8.
    return uint32_t(c >> 11 << 3) << 16 | uint32_t((c >> 5 & 0x3F) << 2) << 8 | uint32_t((c & 0x1F) << 3);
}

// The base picture: the body, the two lines in the colours the keyboard fills
// them with, and the paging keys.
std::vector<uint16_t> DrawBase(const test::KeyboardDef& def, const LabelFaces& face)
{
    Canvas canvas(kWidth, kHeight, kBody);
    const auto line = [](const std::array<uint16_t, 4>& r) { return Rect{r[0], r[1], r[2], r[3]}; };
    canvas.Fill(line(def.editLine), Widen(kEditLineColor));
    canvas.Fill(line(def.candidateLine), Widen(kCandidateLineColor));
    for (const test::KeyDef& k : def.paging)
        DrawKey(canvas, face, {k.left, k.top, k.right, k.bottom}, k.code == 149 ? u"<" : u">", Look::Control);
    return canvas.Rgb565();
}

} // namespace

test::KeyboardDef DemoKeyboard(const LabelFaces& labelFace)
{
    test::KeyboardDef def;
    def.width = kWidth;
    def.height = kHeight;
    def.editLine = {6, 6, 473, 33};
    def.editBackground = kEditLineColor;
    def.candidateLine = {6, 38, 405, 61};
    def.candidateBackground = kCandidateLineColor;
    // The paging keys sit on the candidate line's rows, to the right of its end at x 405: one at
    // 410-439 and one at 444-473.
    def.paging = {{{149, 410, 38, 439, 61}, {150, 444, 38, 473, 61}}};
    def.originX = 0;
    def.originY = kOriginY;
    def.pages[0] = DrawPage(PinyinPage(), labelFace);
    def.pages[1] = DrawPage(SymbolPage(0, 9, u"1/2", {}), labelFace);
    def.pages[2] = DrawPage(SymbolPage(28, 4, u"2/2", Punctuation()), labelFace);
    def.pages[3] = DrawPage(LetterPage(false), labelFace);
    def.pages[4] = DrawPage(LetterPage(true), labelFace);
    def.pages[5] = DrawPage(DigitPage(), labelFace);
    def.basePicture = DrawBase(def, labelFace);
    return def;
}

} // namespace tavi::demo
