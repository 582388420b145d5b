#pragma once
// The value that page actions and control links carry to a control: an
// integer, a float or a text, with its kind; the value operations' codes; and
// the arithmetic the value operations of the controls share.

#include <cstdint>
#include <string>

namespace tavi {

// Value operations: those of the action codes, and the copy along a link.
inline constexpr uint8_t kOpReset = 1;
inline constexpr uint8_t kOpAdd = 2;
inline constexpr uint8_t kOpSubtract = 3;
inline constexpr uint8_t kOpSet = 0x80;

enum class ValueKind : uint8_t { Integer = 0, Float = 1, Text = 3 };

struct BodyValue {
    ValueKind kind = ValueKind::Integer;
    uint32_t n = 0;   // the integer part
    float f = 0.0f;   // the float part
    std::string text; // GBK bytes without the NUL, kind Text only

    static BodyValue Integer(uint32_t n);
    // A long action record's operand carries the integer part 0xFFFF.
    static BodyValue Float(float f, uint32_t n = 0);
    static BodyValue Text(std::string text);
    bool IsText() const { return kind == ValueKind::Text; }
};

// The number a set (copy) writes into an integer control: n for an integer,
// the float truncated toward zero otherwise (NaN 0, out of range saturated,
// negative values in two's complement).
uint32_t SetInteger(const BodyValue& value);
// The number a set writes into a float control: f for a float, else n as unsigned.
float SetFloat(const BodyValue& value);

// current + n, at most limit; computed wide, so it never wraps.
uint32_t SaturatingAdd(uint32_t current, uint32_t n, uint32_t limit);
// current - n, at least 0.
uint32_t FlooredSubtract(uint32_t current, uint32_t n);

} // namespace tavi
