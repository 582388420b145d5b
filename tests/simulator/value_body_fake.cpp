#include "tests/simulator/value_body_fake.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "simulator/body_value.h"

namespace tavi::test {
namespace {

ValueBody& Of(CTavi_BodyGlo& body)
{
    return static_cast<ValueBody&>(body);
}

const ValueBody& Of(const CTavi_BodyGlo& body)
{
    return static_cast<const ValueBody&>(body);
}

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

std::unique_ptr<CTavi_BodyGlo> Build(const BodyRecord& record, const BodyContext& context)
{
    auto body = std::make_unique<ValueBody>();
    StoreCommonFields(*body, record, context);
    ByteReader r = record.Reader();
    body->LinkBodyID = r.U16BeAt(13);
    body->variant = r.U8At(15);
    body->value = r.U8At(16);
    body->previousEnd = body->X0;
    return body;
}

BodyOpResult Integer(CTavi_BodyGlo& b, uint8_t op, const BodyValue& v, uint32_t limit)
{
    ValueBody& body = Of(b);
    body.applied.push_back(Describe(op, v));
    uint32_t before = body.value;
    switch (op) {
    case kOpReset: body.value = 0; break;
    case kOpAdd: body.value = SaturatingAdd(body.value, v.n, limit); break;
    case kOpSubtract: body.value = FlooredSubtract(body.value, v.n); break;
    case kOpSet: body.value = std::min(SetInteger(v), limit); break;
    }
    if (body.value == before)
        return {};
    return {true, BodyValue::Integer(body.value)};
}

BodyOpResult Dial(CTavi_BodyGlo& b, uint8_t op, const BodyValue& v)
{
    return Integer(b, op, v, 0xFFFF);
}

BodyOpResult List(CTavi_BodyGlo& b, uint8_t op, const BodyValue& v)
{
    return Integer(b, op, v, 4);
}

BodyOpResult FloatBox(CTavi_BodyGlo& b, uint8_t op, const BodyValue& v)
{
    ValueBody& body = Of(b);
    body.applied.push_back(Describe(op, v));
    float operand = v.kind == ValueKind::Float ? v.f : float(v.n);
    switch (op) {
    case kOpReset: body.floatValue = 0; break;
    case kOpAdd: body.floatValue += operand; break;
    case kOpSubtract: body.floatValue -= operand; break;
    case kOpSet: body.floatValue = SetFloat(v); break;
    }
    return {true, BodyValue::Float(body.floatValue)};
}

BodyOpResult TextBox(CTavi_BodyGlo& b, uint8_t op, const BodyValue& v)
{
    ValueBody& body = Of(b);
    body.applied.push_back(Describe(op, v));
    switch (op) {
    case kOpReset: body.text.clear(); break;
    case kOpAdd: body.text.push_back(char(uint8_t(v.n))); break;
    case kOpSubtract: if (!body.text.empty()) body.text.pop_back(); break;
    case kOpSet: body.text = v.text; return {};
    }
    return {true, BodyValue::Text(body.text)};
}

std::optional<uint8_t> ToggleState(const CTavi_BodyGlo& b)
{
    const ValueBody& body = Of(b);
    return body.variant == 1 ? std::optional<uint8_t>(uint8_t(body.value)) : std::nullopt;
}

BodyOpResult Button(CTavi_BodyGlo& b, uint8_t op, const BodyValue& v)
{
    ValueBody& body = Of(b);
    if (!ToggleState(b))
        return {};
    body.applied.push_back(Describe(op, v));
    body.value = op == kOpAdd ? 1 : op == kOpSet ? uint8_t(v.n) : 0;
    return {true, BodyValue::Integer(body.value)};
}

std::optional<ColumnSpan> BarSpan(const CTavi_BodyGlo& b)
{
    const ValueBody& bar = Of(b);
    return ColumnSpan{bar.previousEnd, int32_t(bar.value)};
}

void MarkChanged(CTavi_BodyGlo& box)
{
    Of(box).valueChanged = true;
}

void Settle(CTavi_BodyGlo& owner)
{
    ++Of(owner).settled;
}

const BodyOps kDialOps{.apply = Dial, .settlePopup = Settle};
const BodyOps kListOps{.apply = List, .settlePopup = Settle};
const BodyOps kFloatOps{.apply = FloatBox, .markValueChanged = MarkChanged, .settlePopup = Settle};
const BodyOps kTextOps{.takesText = true,
                       .apply = TextBox,
                       .markValueChanged = MarkChanged,
                       .settlePopup = Settle,
                       .keyboardElement = [](const CTavi_BodyGlo& b) { return Of(b).keyboard; }};
const BodyOps kButtonOps{.apply = Button,
                         .toggleState = ToggleState,
                         .backgroundChanged = [](const CTavi_BodyGlo& b) { return Of(b).backgroundChanged; }};
const BodyOps kBarOps{.apply = Dial, .changedSpan = BarSpan};
const BodyOps kNoValueOps{};

BodyTypeRow Row(uint8_t type, const BodyOps* ops)
{
    BodyTypeRow row{type, Build};
    row.ops = ops;
    return row;
}

BodyTypeRow BarRow()
{
    BodyTypeRow row = Row(0x10, &kBarOps);
    row.valueBoxId = [](const CTavi_BodyGlo& b) { return uint16_t(Of(b).variant); };
    return row;
}

BodyTypeRow ButtonRow()
{
    BodyTypeRow row = Row(0x21, &kButtonOps);
    row.inMergeMode = [](const CTavi_BodyGlo& b) { return Of(b).variant == 1; };
    row.clearBackgroundChanged = [](CTavi_BodyGlo& b) { Of(b).backgroundChanged = false; };
    return row;
}

const std::array<BodyTypeRow, 8> kRows = {
    BarRow(),           Row(0x12, &kNoValueOps), Row(0x15, &kDialOps), Row(0x20, nullptr),
    ButtonRow(),        Row(0x22, &kFloatOps),   Row(0x23, &kTextOps), Row(0x25, &kListOps),
};

} // namespace

void ValueBody::Draw()
{
    Updated = 0;
    ++draws;
}

uint8_t ValueBody::Update()
{
    Updated = 0;
    ++updates;
    return updateResult;
}

std::span<const BodyTypeRow> ValueBodyTable()
{
    return kRows;
}

ValueBody& AsValueBody(CTavi_BodyGlo* body)
{
    return static_cast<ValueBody&>(*body);
}

} // namespace tavi::test
