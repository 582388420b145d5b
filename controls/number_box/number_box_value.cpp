// The number box's value: the checked and the plain setters, the readings by
// format, its text, and what a change asks of the view. A float that is not
// a number or is infinite is never stored; outgoing integers saturate.

#include <bit>
#include <cmath>

#include "controls/number_box/number_box.h"
#include "display/number_text.h"

namespace tavi {
namespace {

// 10^decimals in single precision, as the module scales (1.15 x 100 = 115).
float Scale(uint8_t decimals)
{
    float scale = 1.0f;
    for (uint8_t k = 0; k < decimals; ++k)
        scale *= 10.0f;
    return scale;
}

// Truncated toward zero and held to [INT32_MIN, UINT32_MAX], read as 32 bits.
uint32_t SaturatedBits(double f)
{
    if (std::isnan(f))
        return 0;
    double t = std::trunc(f);
    t = std::fmin(std::fmax(t, -2147483648.0), 4294967295.0);
    return uint32_t(int64_t(t));
}

int32_t SaturatedInt(double f)
{
    if (std::isnan(f))
        return 0;
    return int32_t(std::fmin(std::fmax(std::trunc(f), -2147483648.0), 2147483647.0));
}

uint64_t Magnitude(int64_t v)
{
    return uint64_t(v < 0 ? -v : v);
}

} // namespace

bool CTavi_BodyNumberEdit::IsFloatKind() const
{
    uint8_t k = Kind();
    return k == kNumberFloat || k == kNumberFloatSigned || k == kNumberFixedPoint;
}

std::string CTavi_BodyNumberEdit::ValueText() const
{
    switch (Kind()) {
    case kNumberSigned: return IntToText(int32_t(Value));
    case kNumberZeroPadded: return IntToTextDigits(int32_t(Value), Decimals);
    case kNumberFloat:
    case kNumberFloatSigned:
    case kNumberFixedPoint: return FloatToText(GetValueFloat(), Decimals);
    default: return UIntToText(Value);
    }
}

uint8_t CTavi_BodyNumberEdit::KeypadMode() const
{
    switch (Kind()) {
    case kNumberSigned: return 1;
    case kNumberFloat: return 2;
    case kNumberFloatSigned:
    case kNumberFixedPoint: return 3;
    default: return 0;
    }
}

// ---- Checked write (the line's 4-byte write, the keypad and the key commit)

uint8_t CTavi_BodyNumberEdit::SetValueChecked(std::optional<uint32_t> bits, bool floatGiven)
{
    if (TouchEnabled)
        EditState = kEditIdle;
    if (!bits)
        return 1;
    uint32_t v = *bits;
    int64_t low = MinValue, high = MaxValue;
    bool accepted = false;
    switch (Kind()) {
    case kNumberSigned:
        accepted = int32_t(v) >= low && Magnitude(int32_t(v)) <= uint64_t(high);
        break;
    case kNumberFloat:
    case kNumberFloatSigned:
        accepted = AcceptsFloat(std::bit_cast<float>(v));
        break;
    case kNumberFixedPoint: {
        float f = floatGiven ? std::bit_cast<float>(v) : float(int32_t(v)) / Scale(Decimals);
        v = std::bit_cast<uint32_t>(f);
        double t = std::trunc(double(f));
        accepted = std::isfinite(f) && t >= double(low) && (t <= 0 || t <= double(high));
        break;
    }
    case kNumberZeroPadded:
        accepted = int32_t(v) >= low && v <= high;
        break;
    default:
        accepted = v >= uint32_t(MinValue) && v <= high;
        break;
    }
    if (!accepted)
        return 0;
    Value = v;
    Changed = 1;
    return 1;
}

// t = f truncated, within MinValue and |t| <= MaxValue, compared wide.
bool CTavi_BodyNumberEdit::AcceptsFloat(float f) const
{
    if (!std::isfinite(f))
        return false;
    double t = std::trunc(double(f));
    return t >= double(MinValue) && std::fabs(t) <= double(MaxValue);
}

// ---- Plain writes (links, page actions, the panel, short line writes)

// Changed only when the stored bits differ.
bool CTavi_BodyNumberEdit::StoreBits(uint32_t bits)
{
    if (bits != Value)
        Changed = 1;
    Value = bits;
    return true;
}

bool CTavi_BodyNumberEdit::SetValueFloat(float f)
{
    if (!std::isfinite(f))
        return false;
    double t = std::trunc(double(f));
    if (t < double(MinValue) || (f >= 0 && t > double(MaxValue)))
        return false;
    return StoreBits(IsFloatKind() ? std::bit_cast<uint32_t>(f) : SaturatedBits(t));
}

bool CTavi_BodyNumberEdit::SetValueInt(int32_t v)
{
    if (v < MinValue || (v >= 0 && uint32_t(v) > MaxValue))
        return false;
    return StoreBits(IsFloatKind() ? std::bit_cast<uint32_t>(float(v)) : uint32_t(v));
}

bool CTavi_BodyNumberEdit::SetValueUInt(uint32_t v)
{
    if (int32_t(v) < MinValue || v > MaxValue)
        return false;
    return StoreBits(IsFloatKind() ? std::bit_cast<uint32_t>(float(v)) : v);
}

// ---- Readings

uint32_t CTavi_BodyNumberEdit::GetValueAsUInt() const
{
    return IsFloatKind() ? SaturatedBits(GetValueFloat()) : Value;
}

int32_t CTavi_BodyNumberEdit::GetValueScaled() const
{
    if (Kind() != kNumberFixedPoint)
        return GetValueAsInt();
    return SaturatedInt(GetValueFloat() * Scale(Decimals));
}

float CTavi_BodyNumberEdit::GetValueFloat() const
{
    if (IsFloatKind())
        return std::bit_cast<float>(Value);
    return Kind() == kNumberSigned ? float(int32_t(Value)) : float(Value);
}

// ---- What a change asks of the view

BodyValue CTavi_BodyNumberEdit::LinkValue() const
{
    return IsFloatKind() ? BodyValue::Float(GetValueFloat()) : BodyValue::Integer(GetValueAsUInt());
}

// The report carries the scaled value of a fixed-point box, else the stored bits.
uint32_t CTavi_BodyNumberEdit::ReportValue() const
{
    return Kind() == kNumberFixedPoint ? uint32_t(GetValueScaled()) : Value;
}

// The data page shows the value; a commit also reports it and hands it on.
BodyEvent CTavi_BodyNumberEdit::ValueEvent(bool commit) const
{
    BodyEvent event;
    event.refresh = true;
    if (!commit)
        return event;
    uint32_t v = ReportValue();
    event.report = ReportOf(BodyID, Type, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    event.passOn = LinkValue();
    event.followUp = true;
    return event;
}

BodyEvent CTavi_BodyNumberEdit::CommitKeypadValue(uint32_t bits)
{
    if (!SetValueChecked(bits, true)) {
        BodyEvent event;
        event.followUp = true;
        return event;
    }
    return ValueEvent(true);
}

} // namespace tavi
