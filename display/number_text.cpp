// Numbers to texts and back.
#include <algorithm>
#include <cmath>
#include <limits>

#include "display/number_text.h"

namespace tavi {
namespace {

constexpr uint8_t kMaxFractionDigits = 18; // beyond this a double holds no more digits

uint32_t Magnitude(int32_t value)
{
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

// Past leading characters up to the first '-' or digit.
size_t NumberStart(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] != '\0' && text[i] != '-' && (text[i] < '0' || text[i] > '9'))
        ++i;
    return i;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The sign goes in front by appending: "-" + std::string trips a false
// -Wrestrict in GCC 12's optimised string code.
std::string Signed(bool negative, const std::string& digits)
{
    std::string text;
    text.reserve(digits.size() + 1);
    if (negative)
        text += '-';
    return text += digits;
}

} // namespace

std::string UIntToText(uint32_t value)
{
    return std::to_string(value);
}

std::string IntToText(int32_t value)
{
    return Signed(value < 0, UIntToText(Magnitude(value)));
}

std::string IntToTextDigits(int32_t value, uint8_t digits)
{
    std::string text = UIntToText(Magnitude(value));
    if (text.size() < digits)
        text.insert(0, digits - text.size(), '0');
    else
        text.erase(0, text.size() - digits);
    return Signed(value < 0, text);
}

std::array<char, 10> UIntToTenDigits(uint32_t value)
{
    std::array<char, 10> digits{};
    for (size_t i = digits.size(); i-- > 0; value /= 10)
        digits[i] = static_cast<char>('0' + value % 10);
    return digits;
}

// Rounds half up by adding (or, below 0, subtracting) half the last place
// first. NaN counts as 0; magnitudes beyond 32 bits stop at 4294967295.
std::string FloatToText(double value, uint8_t decimals)
{
    if (std::isnan(value))
        value = 0;
    double rounding = 0.5;
    for (uint8_t k = 0; k < decimals; ++k)
        rounding *= 0.1;
    value = value >= 0 ? value + rounding : value - rounding;
    const bool negative = value < 0;
    const double magnitude = std::min(std::fabs(value), double{std::numeric_limits<uint32_t>::max()});
    const double whole = std::trunc(magnitude);
    std::string text = Signed(negative, UIntToText(static_cast<uint32_t>(whole))) + ".";
    if (decimals == 0)
        return text + "0";
    const uint8_t exact = std::min(decimals, kMaxFractionDigits);
    const auto fraction = static_cast<uint64_t>((magnitude - whole) * std::pow(10.0, exact));
    const std::string digits = std::to_string(std::min<uint64_t>(fraction, uint64_t(std::pow(10.0, exact)) - 1));
    return text + std::string(exact - digits.size(), '0') + digits + std::string(decimals - exact, '0');
}

uint8_t DigitCount(int32_t value)
{
    return static_cast<uint8_t>(IntToText(value).size());
}

uint8_t StrLen255(std::span<const uint8_t> text)
{
    const size_t limit = std::min<size_t>(text.size(), 255);
    return static_cast<uint8_t>(std::find(text.begin(), text.begin() + limit, 0) - text.begin());
}

// At most ten characters after an optional '-', up to the end or a blank;
// each counts as its distance from '0'.
int32_t TextToInt(std::string_view text)
{
    size_t i = NumberStart(text);
    const bool negative = i < text.size() && text[i] == '-';
    i += negative ? 1 : 0;
    uint32_t value = 0;
    for (size_t n = 0; n < 10 && i < text.size() && text[i] != '\0' && text[i] != ' '; ++n, ++i)
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

uint32_t TextToUInt(std::string_view text)
{
    const size_t i = NumberStart(text);
    if (i < text.size() && text[i] == '-')
        return 0;
    return static_cast<uint32_t>(TextToInt(text));
}

double TextToFloat(std::string_view text)
{
    size_t i = NumberStart(text);
    const bool negative = i < text.size() && text[i] == '-';
    i += negative ? 1 : 0;
    double value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double weight = 0.1;
        for (++i; i < text.size() && IsDigit(text[i]); ++i, weight *= 0.1)
            value += (text[i] - '0') * weight;
    }
    return negative ? -value : value;
}

} // namespace tavi
