/*
 * Fake controls that carry a value, for the simulator's link tests. Each class overrides the value
 * operations its control type has and records every operation it receives, as text, in applied.
 * Each operation returns a BodyEvent: a refresh plus the new value to hand on, or an empty event
 * when nothing changed. kClasses maps record type codes to builders through BuildWithTail, and
 * ValueBodyTable exposes that table. ReadTail seeds value and previousEnd from the record. Tests
 * reach a body's state through AsValueBody.
 */
#include "tests/simulator/value_body_fake.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "controls/body_value.h"

namespace tavi::test {
namespace {

// Formats one operation for applied. A text value gives "op text:...", a float gives op, f and n,
// and anything else gives op and n, so op 2 with n 5 gives "2 5".
std::string Describe(uint8_t op, const BodyValue& v)
{
    char text[64];
    if (v.IsText())
        return std::to_string(op) + " text:" + v.text;
    if (v.kind == ValueKind::Float)
        std::snprintf(text, sizeof text, "%u f:%g n:%u", unsigned(op), double(v.f), unsigned(v.n));
    else
        std::snprintf(text, sizeof text, "%u %u", unsigned(op), unsigned(v.n));
    return text;
}

// Builds an event that asks for a refresh and hands value on as the new value for linked controls;
// an empty BodyEvent means nothing changed.
BodyEvent Changed(BodyValue value)
{
    BodyEvent event;
    event.refresh = true;
    event.passOn = std::move(value);
    return event;
}

class Bar : public ValueBody {
public:
    // A bar's value is clamped to 0..0xFFFF by ApplyInteger.
    BodyEvent ApplyOp(uint8_t op, const BodyValue& v) override { return ApplyInteger(op, v, 0xFFFF); }
    uint16_t ValueShownBy() const override { return valueBox; }
    std::optional<ColumnSpan> RepaintedColumns() const override
    {
        // The span runs from previousEnd, which ReadTail seeds from X0, to the current value read
        // as a column.
        return ColumnSpan{previousEnd, int32_t(value)};
    }
};

class Dial : public ValueBody {
public:
    BodyEvent ApplyOp(uint8_t op, const BodyValue& v) override { return ApplyInteger(op, v, 0xFFFF); }
};

class List : public ValueBody {
public:
    // Limit 4 keeps the choice in 0..4, which is five items.
    BodyEvent ApplyOp(uint8_t op, const BodyValue& v) override { return ApplyInteger(op, v, 4); }
};

class FloatBox : public ValueBody {
public:
    BodyEvent ApplyOp(uint8_t op, const BodyValue& v) override
    {
        applied.push_back(Describe(op, v));
        // An integer operand is widened to float, so one body accepts both kinds.
        float operand = v.kind == ValueKind::Float ? v.f : float(v.n);
        switch (op) {
        case kOpReset: floatValue = 0; break;
        case kOpAdd: floatValue += operand; break;
        case kOpSubtract: floatValue -= operand; break;
        // Any other op code leaves floatValue as it is, but an event is still returned below.
        case kOpSet: floatValue = SetFloat(v); break;
        }
        // Always reports a change, even when floatValue did not move.
        return Changed(BodyValue::Float(floatValue));
    }
    bool MarkShownValueChanged() override { return valueChanged = true; }
};

class TextBox : public ValueBody {
public:
    BodyEvent ApplyOp(uint8_t op, const BodyValue& v) override
    {
        applied.push_back(Describe(op, v));
        switch (op) {
        case kOpReset: text.clear(); break;
        // Add appends the low byte of n as one character; Subtract drops the last character and
        // does nothing on an empty text.
        case kOpAdd: text.push_back(char(uint8_t(v.n))); break;
        case kOpSubtract: if (!text.empty()) text.pop_back(); break;
        // A set changes the text but returns an empty event, so there is no refresh and nothing is
        // passed on.
        case kOpSet: text = v.text; return {};
        }
        return Changed(BodyValue::Text(text));
    }
    bool MarkShownValueChanged() override { return valueChanged = true; }
    uint16_t OwnKeyboardElement() const override { return keyboard; }
};

class Button : public ValueBody {
public:
    std::optional<uint8_t> ToggleState() const override
    {
        // Only variant 1 is a toggle, and its state is the low byte of value.
        return variant == 1 ? std::optional<uint8_t>(uint8_t(value)) : std::nullopt;
    }
    BodyEvent ApplyOp(uint8_t op, const BodyValue& v) override
    {
        // A push button takes no value operation and records nothing.
        if (!ToggleState())
            return {};
        applied.push_back(Describe(op, v));
        // Add turns the toggle on, Set takes the low byte of n, and every other op turns it off.
        value = op == kOpAdd ? 1 : op == kOpSet ? uint8_t(v.n) : 0;
        return Changed(BodyValue::Integer(value));
    }
    bool InMergeMode() const override { return variant == 1; }
    bool BackgroundChanged() const override { return backgroundChanged; }
    void ClearBackgroundChanged() override { backgroundChanged = false; }
};

// Maps record type codes to builders. 0x12 and 0x20 build the plain ValueBody, which overrides no
// value operation here.
const std::array<BodyClass, 8> kClasses = {{
    {.type = 0x10, .build = BuildWithTail<Bar>},
    {.type = 0x12, .build = BuildWithTail<ValueBody>, .actionTrigger = ActionTrigger::AnyReport},
    {.type = 0x15, .build = BuildWithTail<Dial>},
    {.type = 0x20, .build = BuildWithTail<ValueBody>, .actionTrigger = ActionTrigger::Release},
    {.type = 0x21, .build = BuildWithTail<Button>, .actionTrigger = ActionTrigger::ToggleState},
    {.type = 0x22, .build = BuildWithTail<FloatBox>, .ownsPopup = true},
    {.type = 0x23, .build = BuildWithTail<TextBox>, .takesText = true, .ownsPopup = true},
    {.type = 0x25, .build = BuildWithTail<List>, .actionTrigger = ActionTrigger::ChosenItem, .ownsPopup = true},
}};

} // namespace

bool ValueBody::ReadTail(const BodyRecord& record)
{
    FakeBody::ReadTail(record);
    // Runs after the base has read the record, so firstValue and X0 are already filled.
    value = firstValue;
    previousEnd = X0;
    // Never refuses a record.
    return true;
}

BodyEvent ValueBody::ApplyInteger(uint8_t op, const BodyValue& v, uint32_t limit)
{
    applied.push_back(Describe(op, v));
    // Kept so that a real change can be told apart from a no-op.
    uint32_t before = value;
    switch (op) {
    case kOpReset: value = 0; break;
    // Clamped at limit: 0xFFF0 plus 0x20 with limit 0xFFFF gives 0xFFFF.
    case kOpAdd: value = SaturatingAdd(value, v.n, limit); break;
    // Stops at 0 instead of wrapping.
    case kOpSubtract: value = FlooredSubtract(value, v.n); break;
    // A set above the limit is clamped too; SetInteger converts a float operand first.
    case kOpSet: value = std::min(SetInteger(v), limit); break;
    }
    // An unchanged value, such as a subtract from 0 or an unknown op, yields an empty event, so
    // linked controls are not touched.
    if (value == before)
        return {};
    return Changed(BodyValue::Integer(value));
}

void ValueBody::Draw()
{
    // Clears the Updated mark and counts the call; tests read draws and updates.
    Updated = 0;
    ++draws;
}

uint8_t ValueBody::Update()
{
    Updated = 0;
    ++updates;
    // Returns whatever the test stored in updateResult.
    return updateResult;
}

std::span<const BodyClass> ValueBodyTable()
{
    return kClasses;
}

ValueBody& AsValueBody(CTavi_BodyGlo* body)
{
    // The cast is only valid for bodies built from kClasses.
    return static_cast<ValueBody&>(*body);
}

} // namespace tavi::test
