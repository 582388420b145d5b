#pragma once
// The number keypad's typed text: what each key does to it (digits, '.',
// '-', backspace, clear) under the keypad's input mode, and the parse of
// the text into the 4-byte result a number box takes.

#include <array>
#include <cstdint>
#include <span>

namespace tavi {

// Key codes the keypad acts on; any other code goes back to the caller.
inline constexpr uint8_t kKeypadBackspace = 8;
inline constexpr uint8_t kKeypadClear = 12;
inline constexpr uint8_t kKeypadCommit = 13;
inline constexpr uint8_t kKeypadClose = 27;

// InputMode bits.
inline constexpr uint8_t kKeypadAllowMinus = 0x01;
inline constexpr uint8_t kKeypadAllowPoint = 0x02;

inline constexpr uint8_t kKeypadMaxChars = 10;
inline constexpr size_t kKeypadTextBytes = 12;

struct KeypadText {
    std::array<uint8_t, kKeypadTextBytes> chars; // blanks behind the typed ones
    uint8_t length = 0;                          // 0-10

    KeypadText() { chars.fill(' '); }
    std::span<const uint8_t> Typed() const { return std::span(chars).first(length); }
    bool operator==(const KeypadText&) const = default;
};

// One key's rule on the text; true when the text changed.
bool ApplyKeypadKey(KeypadText& text, uint8_t code, uint8_t mode);

struct KeypadParse {
    uint32_t bits = 0;     // a 32-bit signed integer, or IEEE single bits
    bool hasPoint = false;
};

// A leading '-' negates; a '.' makes a float of the digits over 10^(digits
// after it); without one, modes 2 and 3 give a float, the others an integer
// that wraps past 32 bits.
KeypadParse ParseKeypadText(std::span<const uint8_t> typed, uint8_t mode);

} // namespace tavi
