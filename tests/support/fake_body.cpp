/*
 * Builds the byte records of fake controls and reads them back. FakeRecordPayload writes the fixed
 * head and then the tail fields in order. FakeBody::ReadTail reads those fields back at fixed
 * offsets. kFakeClasses holds the four fake types that FakeBodyTable and FakeClass hand to tests.
 */
#include "tests/support/fake_body.h"

#include <array>

#include "display/back_bmp_driver.h"

namespace tavi::test {
namespace {

// These are the payload offsets of the tail fields, in the order FakeRecordPayload appends them
// after the colour at bytes 11-12.
constexpr size_t kLink = 13, kVariant = 15, kValue = 16, kPeriod = 17, kValueBox = 19, kFrame = 21;

const std::array<BodyClass, 4> kFakeClasses = {{
    {.type = 0x10, .build = BuildWithTail<FakeBar>},
    {.type = 0x12,
     .build = BuildWithTail<FakeAnimation>,
     .timerAtShow = true,
     .stopTimerOnRelease = true,
     .actionTrigger = ActionTrigger::AnyReport},
    {.type = 0x20, .build = BuildWithTail<FakeTouchArea>, .actionTrigger = ActionTrigger::Release},
    {.type = 0x22, .build = BuildWithTail<FakeNumberBox>, .ownsPopup = true},
}};

} // namespace

std::vector<uint8_t> FakeRecordPayload(const FakeRecord& r)
{
    RecordPayload p(r.type, r.id, r.rect);
    p.U16(r.color).U16(r.link, kNoBody).U8(r.variant).U8(r.value).U16(r.period).U16(r.valueBox, kNoBody).U8(r.frame);
    return p.Payload();
}

std::vector<uint8_t> FakeRecordFrame(const FakeRecord& record)
{
    return EncodeFrame(kBodyRecordCommand, FakeRecordPayload(record));
}

bool FakeBody::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    // has tells whether the payload reaches past a field; for example, has(kValueBox, 2) needs at
    // least 21 bytes. Only link and valueBox are checked this way.
    auto has = [&](size_t offset, size_t width) { return record.payload.size() >= offset + width; };
    color = r.U16BeAt(11);
    // Init runs after the colour and before the rest of the tail, so each ReadTail adds exactly
    // one to inits.
    Init();
    if (has(kLink, 2))
        LinkBodyID = r.U16BeAt(kLink);
    variant = r.U8At(kVariant);
    firstValue = r.U8At(kValue);
    period = r.U16BeAt(kPeriod);
    // A record that ends before byte 21 leaves valueBox as kNoBody, so ValueShownBy of a bar then
    // returns kNoBody.
    valueBox = has(kValueBox, 2) ? r.U16BeAt(kValueBox) : kNoBody;
    frame = r.U8At(kFrame);
    return true;
}

void FakeBody::Draw()
{
    // Updated is cleared before the early return, so it is reset even for a hidden body or one
    // with no Driver; draws counts only real fills.
    Updated = 0;
    if (IsHidden() || !Driver)
        return;
    ++draws;
    Driver->FillRect565(uint16_t(X0), uint16_t(Y0), uint16_t(X1), uint16_t(Y1), color);
}

std::span<const BodyClass> FakeBodyTable()
{
    return kFakeClasses;
}

BodyClass FakeClass(uint8_t type)
{
    const BodyClass* found = FindBodyClass(kFakeClasses, type);
    // An unknown type gives a value-initialised BodyClass rather than a null.
    return found ? *found : BodyClass{};
}

} // namespace tavi::test
