#pragma once
// Numbers to texts and back, as the module converts them: no driver state,
// only the digits. Magnitudes are unsigned, so INT32_MIN has one; texts of
// ten digits wrap as 32-bit values do on the module.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavi {

std::string UIntToText(uint32_t value);
std::string IntToText(int32_t value);
// The magnitude padded with '0' to digits characters or cut to its last
// digits ones; '-' in front of a negative value.
std::string IntToTextDigits(int32_t value, uint8_t digits);
// Rounded half up at the given decimals; always with a point (".0" for 0 decimals).
std::string FloatToText(double value, uint8_t decimals);
std::array<char, 10> UIntToTenDigits(uint32_t value);
uint8_t DigitCount(int32_t value);
uint8_t StrLen255(std::span<const uint8_t> text);
int32_t TextToInt(std::string_view text);
uint32_t TextToUInt(std::string_view text);
double TextToFloat(std::string_view text);

// The text that ShowNumber draws: the last digits of a value, its sign and
// the blanks of the left- and right-aligned modes. Mode 1 moves the digits
// left over the leading zeros, mode 2 blanks the leading zeros (the sign
// moving right), other modes keep the zero-padded text. digits 0 or above 10
// give an empty text.
std::string NumberDisplayText(int32_t value, uint8_t digits, uint8_t mode);

} // namespace tavi
