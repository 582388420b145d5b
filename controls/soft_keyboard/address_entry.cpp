/*
 * Checks and edits IPv4 and IPv6 address text that is typed one character at a time. IsIpv4Prefix
 * and IsIpv6Prefix accept any text that can still grow into an address. TypeIpv4 and TypeIpv6
 * insert into a copy of the edit through Insert, which enforces maxLength and the caret's range.
 * They keep the copy only if it still passes the prefix check, then add the next separator after a
 * full last group. CompleteIpv4 pads a finished IPv4 entry with zero groups.
 */
#include "controls/soft_keyboard/address_entry.h"

#include <cctype>

namespace tavi {
namespace {

constexpr size_t kIpv4Points = 3;
constexpr size_t kIpv6Colons = 7;

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The digits after the last separator.
size_t LastGroupLength(const std::string& text, char separator)
{
    // Measured on the whole text, not at the caret: for "192.16" this is 2, and with no separator
    // it is the full length.
    size_t at = text.rfind(separator);
    return at == std::string::npos ? text.size() : text.size() - at - 1;
}

size_t Count(const std::string& text, char c)
{
    size_t n = 0;
    for (char t : text)
        n += t == c;
    return n;
}

bool Insert(AddressEdit& edit, const std::string& bytes, size_t maxLength)
{
    if (edit.text.size() + bytes.size() > maxLength || edit.caret > edit.text.size())
        return false;
    edit.text.insert(edit.caret, bytes);
    edit.caret += bytes.size();
    return true;
}

} // namespace

bool IsIpv4Prefix(const std::string& text)
{
    size_t points = 0, digits = 0;
    unsigned value = 0;
    for (char c : text) {
        if (c == '.') {
            if (++points > kIpv4Points)
                return false;
            digits = 0, value = 0;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)) || ++digits > 3)
            return false;
        value = value * 10 + unsigned(c - '0');
        // The value is checked as each digit arrives, so "25" passes but "256" fails; a leading
        // zero such as "01" is accepted.
        if (value > 255)
            return false;
    }
    return true;
}

bool IsIpv6Prefix(const std::string& text)
{
    size_t colons = 0, digits = 0;
    bool emptyGroupSeen = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':') {
            if (++colons > kIpv6Colons)
                return false;
            // Two colons in a row mark the one allowed empty group; a second pair, as in
            // "1::2::3", is refused.
            if (i > 0 && text[i - 1] == ':') {
                if (emptyGroupSeen)
                    return false;
                emptyGroupSeen = true;
            }
            digits = 0;
            continue;
        }
        if (!IsHexDigit(c) || ++digits > 4)
            return false;
    }
    return true;
}

// A point typed first or right after a point gets a 0 before it.
bool TypeIpv4(AddressEdit& edit, uint8_t ch, size_t maxLength)
{
    if (ch == ' ')
        ch = '.';
    if (ch != '.' && !std::isdigit(ch))
        return false;
    // A refused character leaves edit untouched because all the work is done on this copy.
    AddressEdit copy = edit;
    // A point at the start or right after a point becomes "0.", so typing a point after "10."
    // gives "10.0.".
    bool afterPoint = copy.caret == 0 || (copy.caret <= copy.text.size() && copy.text[copy.caret - 1] == '.');
    std::string typed = ch == '.' && afterPoint ? "0." : std::string(1, char(ch));
    if (!Insert(copy, typed, maxLength) || !IsIpv4Prefix(copy.text))
        return false;
    // After a third digit, as in "192", a point follows by itself while fewer than three exist; if
    // the point does not fit maxLength, the digit stays without it.
    if (LastGroupLength(copy.text, '.') == 3 && Count(copy.text, '.') < kIpv4Points)
        Insert(copy, ".", maxLength);
    edit = copy;
    return true;
}

bool TypeIpv6(AddressEdit& edit, uint8_t ch, size_t maxLength)
{
    if (ch == ' ')
        ch = ':';
    if (ch != ':' && !IsHexDigit(char(ch)))
        return false;
    AddressEdit copy = edit;
    if (!Insert(copy, std::string(1, char(std::toupper(ch))), maxLength) || !IsIpv6Prefix(copy.text))
        return false;
    if (LastGroupLength(copy.text, ':') == 4 && Count(copy.text, ':') < kIpv6Colons)
        Insert(copy, ":", maxLength);
    edit = copy;
    return true;
}

bool CompleteIpv4(std::string& text, size_t maxLength)
{
    if (!IsIpv4Prefix(text))
        return false;
    if (text.empty())
        return true;
    std::string done = text;
    while (Count(done, '.') < kIpv4Points || LastGroupLength(done, '.') == 0)
        done += LastGroupLength(done, '.') == 0 ? '0' : '.';
    if (done.size() > maxLength)
        return false;
    text = done;
    return true;
}

} // namespace tavi
