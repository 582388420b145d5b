// Number-key mode: the caret is an insertion point; digits, '-' and '.' are
// typed, the arrows move the caret, BSP, Del and Clr delete.

#include "controls/number_box/number_box.h"
#include "controls/number_box/number_edit_text.h"
#include "display/number_text.h"

namespace tavi {
namespace {

// This is the caret value for a selected whole text, the same value the box uses.
constexpr uint8_t kSelected = 255;
constexpr size_t kLongestBeforeInsert = 8; // a ninth character is the last one

bool IsFloatKind(uint8_t kind)
{
    return kind == kNumberFloat || kind == kNumberFloatSigned || kind == kNumberFixedPoint;
}

bool StartsNegative(const std::string& text)
{
    return !text.empty() && text[0] == '-';
}

// The digit count a text may reach before its point: the minimum's for a
// negative text, the maximum's (read as signed) otherwise.
uint8_t DigitLimit(const std::string& text, const NumberEditRules& r)
{
    return DigitCount(StartsNegative(text) ? r.min : int32_t(r.max));
}

// The typed character replaces the whole selection, and the caret goes behind it.
EditStep Replace(std::string& text, uint8_t& caret, char c)
{
    text.assign(1, c);
    caret = 1;
    return EditStep::Redraw;
}

EditStep Insert(std::string& text, uint8_t& caret, char c)
{
    text.insert(text.begin() + caret, c);
    ++caret;
    return EditStep::Redraw;
}

bool DigitFits(const std::string& text, uint8_t caret, const NumberEditRules& r)
{
    size_t length = text.size();
    // Nothing may be typed before a leading '-'.
    if (caret == 0 && StartsNegative(text))
        return false;
    if (!IsFloatKind(r.kind))
        return length < DigitLimit(text, r) && length <= kLongestBeforeInsert;
    if (length > kLongestBeforeInsert)
        return false;
    size_t point = text.find('.');
    // After the point only decimals are counted. For example, with 2 decimals, "3.1" accepts one
    // more digit and "3.14" accepts none.
    if (point != std::string::npos && caret > point)
        return length - point - 1 < r.decimals;
    size_t before = point == std::string::npos ? length : point;
    return before < DigitLimit(text, r);
}

EditStep TypeDigit(std::string& text, uint8_t& caret, char digit, const NumberEditRules& r)
{
    if (caret == kSelected)
        return Replace(text, caret, digit);
    return DigitFits(text, caret, r) ? Insert(text, caret, digit) : EditStep::Refused;
}

EditStep TypeMinus(std::string& text, uint8_t& caret, const NumberEditRules& r)
{
    // The minus is typed only when the minimum is negative, and only at the front of a text
    // without one.
    if (r.min >= 0 || text.size() > kLongestBeforeInsert)
        return EditStep::Refused;
    if (caret == kSelected)
        return Replace(text, caret, '-');
    if (caret != 0 || StartsNegative(text))
        return EditStep::Refused;
    return Insert(text, caret, '-');
}

EditStep TypePoint(std::string& text, uint8_t& caret, const NumberEditRules& r)
{
    if (!IsFloatKind(r.kind) || text.size() > kLongestBeforeInsert)
        return EditStep::Refused;
    if (caret == kSelected)
        return Replace(text, caret, '.');
    // There may be only one point, with at most decimals characters after the caret. For example,
    // with 2 decimals, "1234" at caret 2 becomes "12.34", and at caret 1 it is refused.
    if (text.find('.') != std::string::npos || text.size() - caret > r.decimals)
        return EditStep::Refused;
    return Insert(text, caret, '.');
}

EditStep MoveLeft(const std::string& text, uint8_t& caret)
{
    // The caret ranges over 0 to the text's length. LEFT from 0 wraps behind the last character,
    // and a selection collapses to the front.
    caret = caret == kSelected ? 0 : caret == 0 ? uint8_t(text.size()) : uint8_t(caret - 1);
    return EditStep::Redraw;
}

EditStep MoveRight(const std::string& text, uint8_t& caret)
{
    size_t end = text.size();
    // RIGHT from behind the last character wraps to 0, and a selection collapses behind the text.
    caret = caret == kSelected ? uint8_t(end) : caret >= end ? 0 : uint8_t(caret + 1);
    return EditStep::Redraw;
}

EditStep Empty(std::string& text, uint8_t& caret)
{
    bool selected = caret == kSelected;
    caret = 0;
    // An already empty text still needs a redraw when a selection highlight goes away.
    if (text.empty())
        return selected ? EditStep::Redraw : EditStep::Refused;
    text.clear();
    return EditStep::Redraw;
}

// A selection is only given up: the text stays, the caret goes behind it.
EditStep Clear(std::string& text, uint8_t& caret)
{
    if (caret != kSelected)
        return Empty(text, caret);
    caret = uint8_t(text.size());
    return EditStep::Redraw;
}

EditStep Backspace(std::string& text, uint8_t& caret)
{
    if (caret == kSelected || text.empty())
        return Empty(text, caret);
    // Backspace at the front wraps around and removes the last character.
    if (caret == 0)
        caret = uint8_t(text.size());
    text.erase(caret - 1, 1);
    --caret;
    return EditStep::Redraw;
}

EditStep Delete(std::string& text, uint8_t& caret)
{
    if (caret == kSelected || text.empty())
        return Empty(text, caret);
    // Behind the last character nothing follows, so Del acts as Backspace.
    if (caret >= text.size())
        return Backspace(text, caret);
    text.erase(caret, 1);
    return EditStep::Redraw;
}

} // namespace

EditStep TypeNumberKey(std::string& text, uint8_t& caret, uint8_t key, const NumberEditRules& rules)
{
    if (key >= '0' && key <= '9')
        return TypeDigit(text, caret, char(key), rules);
    // UP and DOWN are refused here, since only spin mode steps characters.
    switch (key) {
    case '-': return TypeMinus(text, caret, rules);
    case '.': return TypePoint(text, caret, rules);
    case kModuleKeyLeft: return MoveLeft(text, caret);
    case kModuleKeyRight: return MoveRight(text, caret);
    case kModuleKeyBackspace: return Backspace(text, caret);
    case kModuleKeyDel: return Delete(text, caret);
    case kModuleKeyClr: return Clear(text, caret);
    default: return EditStep::Refused;
    }
}

std::string NumberCommitText(const std::string& text)
{
    std::string number;
    for (char c : text)
        if (c != ' ')
            number.push_back(c);
    size_t digits = StartsNegative(number) ? 1 : 0;
    // The '0' goes in after a leading '-'. For example, ".5" becomes "0.5" and "-.5" becomes
    // "-0.5", while an empty text stays empty.
    if (digits < number.size() && number[digits] == '.')
        number.insert(digits, 1, '0');
    return number;
}

} // namespace tavi
