/*
 * Builds the three value kinds, and gives the conversions and capped arithmetic that controls
 * apply when an action or link writes a value.
 */
#include "controls/body_value.h"

#include <cmath>
#include <utility>

namespace tavi {

BodyValue BodyValue::Integer(uint32_t n)
{
    BodyValue v;
    v.n = n;
    return v;
}

BodyValue BodyValue::Float(float f, uint32_t n)
{
    BodyValue v;
    v.kind = ValueKind::Float;
    v.n = n;
    v.f = f;
    return v;
}

BodyValue BodyValue::Text(std::string text)
{
    BodyValue v;
    v.kind = ValueKind::Text;
    v.text = std::move(text);
    return v;
}

uint32_t SetInteger(const BodyValue& value)
{
    if (value.kind == ValueKind::Integer)
        return value.n;
    // Truncating before the clamp makes 3.9 give 3 and -3.9 give -3.
    double f = std::trunc(double(value.f));
    if (std::isnan(f))
        return 0;
    // INT32_MIN .. UINT32_MAX holds both the signed and the unsigned readings.
    f = std::fmax(f, -2147483648.0);
    f = std::fmin(f, 4294967295.0);
    // Going through int64 keeps negatives in two's complement: -1.0 yields 0xFFFFFFFF, while 5e9
    // saturates to 4294967295.
    return uint32_t(int64_t(f));
}

float SetFloat(const BodyValue& value)
{
    return value.kind == ValueKind::Float ? value.f : float(value.n);
}

uint32_t SaturatingAdd(uint32_t current, uint32_t n, uint32_t limit)
{
    uint64_t sum = uint64_t(current) + n;
    return sum < limit ? uint32_t(sum) : limit;
}

uint32_t FlooredSubtract(uint32_t current, uint32_t n)
{
    return current > n ? current - n : 0;
}

} // namespace tavi
