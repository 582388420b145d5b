// The number command's text: the last digits of a value in one of three layouts.
#include <array>
#include <cstring>

#include "display/number_text.h"

namespace tavi {
namespace {

constexpr uint8_t kMaxDigits = 10;
constexpr uint8_t kModeLeft = 1;
constexpr uint8_t kModeRight = 2;

using DigitText = std::array<char, kMaxDigits + 2>; // digits, NUL, and room to read past it

// Mode 1: the text from p on moves left over each leading zero, blanks
// coming in at the end; a text of zeros keeps its last one.
void AlignLeft(DigitText& text, size_t p, size_t last)
{
    size_t j = p;
    while (text[p] == '0') {
        std::memmove(&text[p], &text[p + 1], last - p + 1);
        if (j < last) {
            ++j;
            text[last] = ' ';
        } else {
            text[j] = '0';
            break;
        }
    }
}

// Mode 2: leading zeros become blanks, a sign moving right with them; a
// text of zeros keeps its last one.
void AlignRight(DigitText& text, size_t p, size_t last, bool negative)
{
    for (size_t j = p; j <= last && text[j] == '0'; ++j) {
        text[j] = negative ? '-' : ' ';
        if (negative)
            text[j - 1] = ' ';
        if (j == last) {
            text[j] = '0';
            break;
        }
    }
}

} // namespace

std::string NumberDisplayText(int32_t value, uint8_t digits, uint8_t mode)
{
    if (digits == 0 || digits > kMaxDigits)
        return {};
    const auto ten = UIntToTenDigits(value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value));
    DigitText text{};
    std::memcpy(text.data(), ten.data() + (kMaxDigits - digits), digits);
    const bool negative = value < 0;
    if (negative)
        text[0] = '-';
    const size_t p = negative ? 1 : 0;
    const size_t last = digits - 1u;
    if (mode == kModeLeft)
        AlignLeft(text, p, last);
    else if (mode == kModeRight)
        AlignRight(text, p, last, negative);
    return std::string(text.data());
}

} // namespace tavi
