// Spin mode: the caret highlights one character, UP and DOWN step it, LEFT
// and RIGHT move the caret and open an empty place (a blank) at the front or
// the end where one more digit is allowed, digits replace the character.

#include <algorithm>

#include "controls/number_box/number_box.h"
#include "controls/number_box/number_edit_text.h"
#include "display/number_text.h"

namespace tavi {
namespace {

constexpr size_t kLongest = kMaxEditChars;

// The facts of the text that the spin rules test.
struct SpinText {
    SpinText(const std::string& text, const NumberEditRules& r)
        : length(text.size()), isFloat(r.kind == kNumberFloat || r.kind == kNumberFloatSigned ||
                                       r.kind == kNumberFixedPoint),
          negative(!text.empty() && text[0] == '-'), dcMax(DigitCount(int32_t(r.max))),
          dcMin(DigitCount(r.min)), minNegative(r.min < 0)
    {
        // The point is looked up before anything is counted, because both the count of integer
        // places and the decimals allowed depend on where it sits.
        size_t point = text.find('.');
        hasPoint = point != std::string::npos;
        size_t end = hasPoint ? point : length;
        // A leading '-' is counted, and only a leading blank is left out. For example, " 12.5"
        // gives before = 2 and "-12" gives before = 3.
        before = end - (!text.empty() && text[0] == ' ' ? 1 : 0);
        size_t after = hasPoint ? size_t(std::count_if(text.begin() + point + 1, text.end(),
                                                       [](char c) { return c != ' '; }))
                                : 0;
        // Only digits after the point count; open blanks there do not. For example, "3.1 " with 2
        // decimals has after = 1, so another decimal is allowed.
        decimalAllowed = after < r.decimals;
        // Every field describes the text as it was before the key, because SpinNumberKey builds
        // this once before any change.
        value = TextToInt(text);
    }

    size_t length;
    bool isFloat;
    bool negative;
    size_t dcMax, dcMin;
    bool minNegative;
    bool hasPoint = false;
    size_t before = 0; // n: the characters before the point, a leading blank not counted
    bool decimalAllowed = false;
    int32_t value = 0;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Writing the same character again is refused, so the caller does no redraw when nothing changed.
EditStep Set(std::string& text, uint8_t caret, char c)
{
    if (text[caret] == c)
        return EditStep::Refused;
    text[caret] = c;
    return EditStep::Redraw;
}

// ---- Characters

EditStep SpinDigit(std::string& text, uint8_t caret, char digit, const SpinText& s)
{
    char c = text[caret];
    // A digit may not replace a '-' when the integer places already exceed the maximum's digit
    // count. It may not fill a leading blank once that count is reached, or replace a point once
    // the text is longer than it.
    if ((c == '-' && s.before > s.dcMax) || (c == ' ' && caret == 0 && s.before >= s.dcMax) ||
        (c == '.' && s.length > s.dcMax))
        return EditStep::Refused;
    return Set(text, caret, digit);
}

EditStep SpinMinus(std::string& text, uint8_t caret, const SpinText& s)
{
    // The sign lives only in the first place. A '-' there becomes a blank, and any other first
    // character, a digit included, is overwritten by '-' only if the minimum is negative.
    if (caret != 0)
        return EditStep::Refused;
    if (text[0] == '-')
        return Set(text, 0, ' ');
    if (s.minNegative && s.before <= s.dcMin)
        return Set(text, 0, '-');
    return EditStep::Refused;
}

EditStep SpinPoint(std::string& text, uint8_t caret, const NumberEditRules& r, const SpinText& s)
{
    // The point must leave at most decimals characters after it. For example, with 2 decimals,
    // "1234" at caret 1 becomes "1.34", but at caret 0 three characters would follow, so it is
    // refused.
    if (!s.isFloat || s.hasPoint || s.length - caret - 1 > r.decimals)
        return EditStep::Refused;
    return Set(text, caret, '.');
}

// ---- UP and DOWN

char UpFirst(char c, const SpinText& s)
{
    bool pointFree = s.isFloat && !s.hasPoint;
    switch (c) {
    // At the front, a blank steps to '0' only while another integer place fits; otherwise it steps
    // to '-' when the minimum is negative, or it stays blank.
    case ' ': return s.before < s.dcMax ? '0' : s.minNegative ? '-' : ' ';
    case '9': return s.minNegative ? '-' : pointFree ? '.' : ' ';
    case '-': return pointFree ? '.' : ' ';
    case '.': return ' ';
    default: return IsDigit(c) ? char(c + 1) : c;
    }
}

char UpLast(char c, const SpinText& s)
{
    bool pointFree = s.isFloat && !s.hasPoint;
    switch (c) {
    // At the end, a blank always steps to '0', and past '9' the cycle passes through a free point
    // back to the blank.
    case ' ': return '0';
    case '9': return pointFree ? '.' : ' ';
    case '.': return ' ';
    default: return IsDigit(c) ? char(c + 1) : c;
    }
}

char UpMiddle(char c, const SpinText& s)
{
    // A middle place never turns blank, since a blank there would split the number; digits wrap
    // through a free point instead.
    if (c == '.')
        return '0';
    if (c == '9')
        return s.isFloat && !s.hasPoint ? '.' : '0';
    return IsDigit(c) ? char(c + 1) : c;
}

char DownFirst(char c, const SpinText& s)
{
    switch (c) {
    // A '-' that could not become a digit without too many integer places steps to blank rather
    // than to '9'.
    case '-': return s.dcMax < s.before ? ' ' : '9';
    case '.': return s.minNegative ? '-' : s.dcMax < s.before ? ' ' : '9';
    case ' ':
        // Integer kinds go from a blank down to '-' when the minimum allows it, else to '9'. Float
        // kinds first offer the point when none is present.
        if (!s.isFloat)
            return s.minNegative ? '-' : '9';
        return !s.hasPoint ? '.' : s.minNegative ? '-' : s.before < s.dcMax ? '9' : ' ';
    case '0': return ' ';
    default: return IsDigit(c) ? char(c - 1) : c;
    }
}

char DownLast(char c, const SpinText& s)
{
    bool pointFree = s.isFloat && !s.hasPoint;
    switch (c) {
    case '.': return '9';
    case ' ': return pointFree ? '.' : '9';
    case '0': return ' ';
    default: return IsDigit(c) ? char(c - 1) : c;
    }
}

char DownMiddle(char c, const SpinText& s)
{
    if (c == '.')
        return '9';
    if (c == '0')
        return s.isFloat && !s.hasPoint ? '.' : '9';
    return IsDigit(c) ? char(c - 1) : c;
}

// A one-character text left blank takes the first character of the other direction.
char FillLoneBlank(bool up, const SpinText& s)
{
    // A single blank character would leave no number, so it takes the first character reached from
    // the opposite end of the cycle.
    if (up)
        return '0';
    if (s.isFloat)
        return '.';
    return s.minNegative ? '-' : '9';
}

EditStep SpinStep(std::string& text, uint8_t caret, bool up, const NumberEditRules& r, const SpinText& s)
{
    char c = text[caret];
    // Zero-padded text keeps its length and layout, so only digits change, wrapping 9 to 0 and 0
    // to 9.
    if (r.kind == kNumberZeroPadded) {
        if (!IsDigit(c))
            return EditStep::Refused;
        return Set(text, caret, up ? (c == '9' ? '0' : char(c + 1)) : (c == '0' ? '9' : char(c - 1)));
    }
    // The first place is checked before the last, so a one-character text uses the first-place
    // cycle.
    char next = caret == 0 ? (up ? UpFirst(c, s) : DownFirst(c, s))
                : caret + 1u == text.size() ? (up ? UpLast(c, s) : DownLast(c, s))
                                            : (up ? UpMiddle(c, s) : DownMiddle(c, s));
    if (text.size() == 1 && next == ' ')
        next = FillLoneBlank(up, s);
    return Set(text, caret, next);
}

// ---- LEFT and RIGHT

bool IntegerKind(const NumberEditRules& r)
{
    return r.kind == kNumberUnsigned || r.kind == kNumberSigned || r.kind == kNumberZeroPadded;
}

// One more place at the end of a negative text.
bool NegativeMayGrow(const NumberEditRules& r, const SpinText& s)
{
    // A negative text may take one more place while its value is above the minimum and its length
    // is below the minimum's digit count.
    return s.value > r.min && s.length < s.dcMin;
}

void AppendBlank(std::string& text)
{
    // At the length cap, no blank is added and the caret still moves.
    if (text.size() < kLongest)
        text.push_back(' ');
}

// LEFT at the front wraps the caret to the end and may open a blank there first.
EditStep LeftFromFront(std::string& text, uint8_t& caret, const NumberEditRules& r, const SpinText& s)
{
    bool integer = IntegerKind(r);
    if (text[0] == '-') {
        bool more = integer ? NegativeMayGrow(r, s) : s.hasPoint ? s.decimalAllowed : s.length < s.dcMax;
        if (more)
            AppendBlank(text);
    } else if (text[0] == ' ') {
        // The leading blank was an unused open place, so it is dropped before the wrap.
        text.erase(0, 1);
        bool floatWithPoint = (r.kind == kNumberFloat || r.kind == kNumberFloatSigned) && s.hasPoint;
        if (floatWithPoint ? s.decimalAllowed : text.size() < s.dcMax)
            AppendBlank(text);
    } else {
        size_t places = integer ? s.length : s.before;
        // Float texts stop one character below the cap, which leaves a character for the point.
        bool front = (places < s.dcMax || places < s.dcMin) && s.length < (integer ? kLongest : kLongest - 1);
        if (front) {
            text.insert(0, 1, ' ');
            // The caret stays at 0, which is now the new blank, so the next UP or DOWN fills it.
            return EditStep::Redraw;
        }
        if (!integer && s.hasPoint && s.decimalAllowed)
            AppendBlank(text);
        caret = uint8_t(text.size() - 1);
        // An integer text with nothing changed only needs its highlight moved.
        return integer ? EditStep::MovedOnly : EditStep::Redraw;
    }
    caret = uint8_t(text.size() - 1);
    return EditStep::Redraw;
}

EditStep SpinLeft(std::string& text, uint8_t& caret, const NumberEditRules& r, const SpinText& s)
{
    if (caret == 0)
        return LeftFromFront(text, caret, r, s);
    // Leaving an open blank removes it, so blanks never stay behind inside the text.
    if (text[caret] == ' ')
        text.erase(caret, 1);
    --caret;
    return EditStep::Redraw;
}

// The blank at the end goes to the front where one more integer place is allowed.
void MoveEndBlank(std::string& text, const NumberEditRules& r, const SpinText& s)
{
    text.pop_back();
    // Integer kinds always reopen the blank at the front after the one at the end is removed, so
    // the length stays the same. Float kinds do so only while an integer place is free.
    bool front = !s.negative && (IntegerKind(r) || ((s.before < s.dcMax || s.before < s.dcMin) && s.length < kLongest));
    if (front)
        text.insert(0, 1, ' ');
}

void RightFromEnd(std::string& text, uint8_t& caret, const NumberEditRules& r, const SpinText& s)
{
    // RIGHT from the last place wraps to the front, or puts the caret on a new blank at the end,
    // where s.length is that blank's index.
    caret = 0;
    if (IntegerKind(r)) {
        bool more = s.negative ? NegativeMayGrow(r, s) : s.length < s.dcMax;
        if (more && s.length < kLongest) {
            text.push_back(' ');
            caret = uint8_t(s.length);
        } else if (!s.negative && s.minNegative && s.length < kLongest) {
            text.insert(0, 1, ' ');
        }
        return;
    }
    if (s.decimalAllowed) {
        bool more = s.hasPoint || s.length < (s.negative ? s.dcMin : s.dcMax);
        if (more && s.length < kLongest) {
            text.push_back(' ');
            caret = uint8_t(s.length);
        }
        return;
    }
    if ((s.before < s.dcMax || s.before < s.dcMin) && !s.negative && s.length < kLongest)
        text.insert(0, 1, ' ');
}

EditStep SpinRight(std::string& text, uint8_t& caret, const NumberEditRules& r, const SpinText& s)
{
    size_t last = text.size() - 1;
    if (caret == last && text[last] == ' ') {
        MoveEndBlank(text, r, s);
        caret = 0;
    } else if (caret == last) {
        RightFromEnd(text, caret, r, s);
    } else if (caret == 0 && text[0] == ' ') {
        // Leaving a leading blank drops it, so the caret, still at 0, lands on the character that
        // followed it.
        text.erase(0, 1);
    } else {
        ++caret;
    }
    return EditStep::Redraw;
}

// ---- Deleting

EditStep SpinBackspace(std::string& text, uint8_t& caret, const NumberEditRules& r)
{
    // In zero-padded text, deleting only zeroes the digit and keeps the length.
    if (r.kind == kNumberZeroPadded) {
        text[caret] = IsDigit(text[caret]) ? '0' : text[caret];
        caret = caret == 0 ? uint8_t(text.size() - 1) : uint8_t(caret - 1);
        return EditStep::Redraw;
    }
    // A one-character text becomes "0" instead of empty, because spin mode needs a character under
    // the caret.
    if (text.size() == 1)
        return Set(text, 0, '0');
    text.erase(caret, 1);
    // The caret moves left past the removed place, and from the front it wraps to the last
    // character.
    caret = caret == 0 ? uint8_t(text.size() - 1) : uint8_t(caret - 1);
    return EditStep::Redraw;
}

EditStep SpinDelete(std::string& text, uint8_t& caret, const NumberEditRules& r)
{
    if (r.kind == kNumberZeroPadded) {
        text[caret] = IsDigit(text[caret]) ? '0' : text[caret];
        caret = caret + 1u >= text.size() ? 0 : uint8_t(caret + 1);
        return EditStep::Redraw;
    }
    if (text.size() == 1)
        return Set(text, 0, '0');
    text.erase(caret, 1);
    // The caret stays at the same index, now on the following character, and is clamped when the
    // last character was removed.
    caret = std::min<uint8_t>(caret, uint8_t(text.size() - 1));
    return EditStep::Redraw;
}

EditStep SpinClear(std::string& text, uint8_t& caret, const NumberEditRules& r)
{
    if (r.kind == kNumberZeroPadded) {
        // Zero-padded Clr zeroes every digit and leaves the caret where it is.
        std::replace_if(text.begin(), text.end(), IsDigit, '0');
        return EditStep::Redraw;
    }
    text.assign(1, '0');
    caret = 0;
    return EditStep::Redraw;
}

} // namespace

EditStep SpinNumberKey(std::string& text, uint8_t& caret, uint8_t key, const NumberEditRules& rules)
{
    // An empty text, as number-key mode may leave behind, becomes "0" so that the caret always
    // indexes a character.
    if (text.empty()) {
        text.assign(1, '0'); // not = "0": GCC 12 warns falsely (-Wrestrict) on that at -O3
        caret = 0;
    }
    // The caret is clamped to the last character, which also turns the whole-text selection value
    // 255 into the last place.
    caret = std::min<uint8_t>(caret, uint8_t(text.size() - 1));
    SpinText s(text, rules);
    if (key >= '0' && key <= '9')
        return SpinDigit(text, caret, char(key), s);
    switch (key) {
    case '-': return SpinMinus(text, caret, s);
    case '.': return SpinPoint(text, caret, rules, s);
    case kModuleKeyUp: return SpinStep(text, caret, true, rules, s);
    case kModuleKeyDown: return SpinStep(text, caret, false, rules, s);
    case kModuleKeyLeft: return SpinLeft(text, caret, rules, s);
    case kModuleKeyRight: return SpinRight(text, caret, rules, s);
    case kModuleKeyBackspace: return SpinBackspace(text, caret, rules);
    case kModuleKeyDel: return SpinDelete(text, caret, rules);
    case kModuleKeyClr: return SpinClear(text, caret, rules);
    default: return EditStep::Refused;
    }
}

} // namespace tavi
