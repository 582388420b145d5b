/*
 * Applies one keypad key at a time to a text of at most 10 characters, and turns the finished text
 * into 32-bit result bits. ApplyKeypadKey sends each key to a small rule that edits chars and
 * length in place and returns whether anything changed. ParseKeypadText reads only the typed span,
 * so the blanks kept behind it never count.
 */
#include "controls/number_keypad/keypad_text.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tavi {
namespace {

bool IsJustZero(const KeypadText& t)
{
    // Both "0" and "-0" count, so a leading zero is replaced instead of being followed by more
    // digits.
    return (t.length == 1 && t.chars[0] == '0') || (t.length == 2 && t.chars[0] == '-' && t.chars[1] == '0');
}

bool HasPoint(const KeypadText& t)
{
    std::span<const uint8_t> typed = t.Typed();
    return std::find(typed.begin(), typed.end(), '.') != typed.end();
}

bool TypeDigit(KeypadText& t, uint8_t digit)
{
    if (t.length >= kKeypadMaxChars)
        return false;
    // A leading zero is never kept: '0' on "0" changes nothing, and '5' on "-0" gives "-5".
    if (IsJustZero(t)) {
        if (digit == '0')
            return false;
        t.chars[t.length - 1] = digit;
        return true;
    }
    t.chars[t.length++] = digit;
    return true;
}

bool TypePoint(KeypadText& t, uint8_t mode)
{
    bool justMinus = t.length == 1 && t.chars[0] == '-';
    // A point needs a character before it that is not a lone '-', and becomes at most the 9th
    // character, which leaves room for a digit after it; a second point is refused.
    if (!(mode & kKeypadAllowPoint) || t.length < 1 || t.length > 8 || justMinus || HasPoint(t))
        return false;
    t.chars[t.length++] = '.';
    return true;
}

// '-' toggles the sign; a text of 9 or 10 characters keeps its length and loses its last one.
bool TypeMinus(KeypadText& t, uint8_t mode)
{
    if (!(mode & kKeypadAllowMinus))
        return false;
    if (t.length > 0 && t.chars[0] == '-') {
        std::copy(t.chars.begin() + 1, t.chars.begin() + t.length, t.chars.begin());
        t.chars[--t.length] = ' ';
        return true;
    }
    // Example: "123456789" drops its '9', then shifts right to become "-12345678", still 9 long.
    if (t.length >= kKeypadMaxChars - 1)
        t.chars[--t.length] = ' ';
    std::copy_backward(t.chars.begin(), t.chars.begin() + t.length, t.chars.begin() + t.length + 1);
    t.chars[0] = '-';
    ++t.length;
    return true;
}

bool Backspace(KeypadText& t)
{
    if (t.length == 0)
        return false;
    t.chars[--t.length] = ' ';
    return true;
}

bool Clear(KeypadText& t)
{
    KeypadText blank;
    // Comparing the whole struct, blanks included, makes clearing an already empty text report no
    // change.
    bool changed = !(t == blank);
    t = blank;
    return changed;
}

} // namespace

bool ApplyKeypadKey(KeypadText& text, uint8_t code, uint8_t mode)
{
    if (code >= '0' && code <= '9')
        return TypeDigit(text, code);
    switch (code) {
    case '.': return TypePoint(text, mode);
    case '-': return TypeMinus(text, mode);
    case kKeypadBackspace: return Backspace(text);
    case kKeypadClear: return Clear(text);
    default: return false; // commit, close and foreign codes leave the text
    }
}

KeypadParse ParseKeypadText(std::span<const uint8_t> typed, uint8_t mode)
{
    KeypadParse result;
    bool negative = !typed.empty() && typed[0] == '-';
    uint32_t integer = 0; // wraps past 32 bits, as the module's does
    double number = 0;
    int afterPoint = 0;
    for (size_t i = negative ? 1 : 0; i < typed.size(); ++i) {
        if (typed[i] == '.') {
            result.hasPoint = true;
            continue;
        }
        uint32_t digit = uint32_t(typed[i] - '0') & 0xFF;
        integer = integer * 10 + digit;
        number = number * 10 + digit;
        if (result.hasPoint)
            ++afterPoint;
    }
    double signedNumber = negative ? -number : number;
    // Example: "-12.5" gives number 125 and afterPoint 1, so the float -12.5; "-7" in mode 0 gives
    // 0u - 7, the bits 0xFFFFFFF9. Modes 2 and 3 are the point bit alone or with the minus bit.
    if (result.hasPoint)
        result.bits = std::bit_cast<uint32_t>(float(signedNumber / std::pow(10.0, afterPoint)));
    else if (mode == 2 || mode == 3)
        result.bits = std::bit_cast<uint32_t>(float(signedNumber));
    else
        result.bits = negative ? 0u - integer : integer;
    return result;
}

} // namespace tavi
