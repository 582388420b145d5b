#pragma once
// The soft keyboard's checks for the IPv4 (input type 7) and IPv6 (type 8)
// entries: a character typed at the caret is taken only when the text stays
// a well-formed beginning of an address, and the next separator follows a
// full group by itself. The text is ASCII, at most maxLength bytes.

#include <cstdint>
#include <string>

namespace tavi {

struct AddressEdit {
    std::string text;
    size_t caret = 0;
};

// Groups of at most 3 digits up to 255, at most 3 points.
bool IsIpv4Prefix(const std::string& text);
// Groups of at most 4 hexadecimal digits, at most 7 colons, one empty group.
bool IsIpv6Prefix(const std::string& text);

// The text after typing ch at the caret; none when the character is refused.
// A blank counts as the separator.
bool TypeIpv4(AddressEdit& edit, uint8_t ch, size_t maxLength);
bool TypeIpv6(AddressEdit& edit, uint8_t ch, size_t maxLength);

// The commit of an IPv4 entry: empty stays empty; otherwise missing groups
// are completed with 0 (10.1 -> 10.1.0.0). False when the text is not an
// address or the completed one would not fit maxLength.
bool CompleteIpv4(std::string& text, size_t maxLength);

} // namespace tavi
