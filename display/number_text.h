#pragma once
// The text that ShowNumber draws: the last digits of a value, its sign and
// the blanks of the left- and right-aligned modes.

#include <cstdint>
#include <string>

namespace tavi {

// Mode 1 moves the digits left over the leading zeros, mode 2 blanks the
// leading zeros (the sign moving right), other modes keep the zero-padded
// text. digits 0 or above 10 give an empty text.
std::string NumberDisplayText(int32_t value, uint8_t digits, uint8_t mode);

} // namespace tavi
