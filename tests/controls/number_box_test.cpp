// The number box: its record by LEN, the range its width allows, its value
// writes and readings per format, touch and focus, the value-box drawing,
// and the key edit in number-key and spin mode.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "controls/body_class.h"
#include "controls/number_box/number_box.h"
#include "controls/number_box/number_edit_text.h"
#include "tests/display/driver_test_screen.h"
#include "writers/records/number_box_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Reinterprets the float's IEEE bits as a 32-bit word, so the tests compare stored values bit for
// bit; NaN never equals itself as a float, but its bits can be compared.
uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// The view's answer whether a page has loaded a number keypad.
struct KeypadFlag final : PopupInputs {
    // Tests set this after the box is built to choose whether a tap ends by opening the keypad or
    // only by releasing focus.
    bool defined = false;
    bool IsKeypadDefined() const override { return defined; }
};

// Builds one number box from a record. The record is written to a frame, read back, and built by
// BuildBody with the number box as the only class, so every test goes through the same parse path
// as a loaded page.
struct Box {
    // touch goes into the context's fourth field; tests pass 1 where the box must react to
    // touches. withDriver false leaves the context without a driver, which the width test uses so
    // that no character width is known.
    explicit Box(const NumberBoxRecord& record, uint8_t touch = 0, bool withDriver = true) : screen(120, 60)
    {
        const BodyClass cls = NumberBoxClass();
        frame = NumberBoxRecordFrame(record);
        auto parsed = ReadBodyRecord(frame);
        // Only an expectation, so a failed parse falls through to a null body, which each test
        // then catches with ASSERT_TRUE(box.body) or by dereferencing.
        EXPECT_TRUE(parsed.has_value());
        BodyContext context{withDriver ? &screen.driver : nullptr, 0, 0, touch};
        context.popups = &popups;
        // The context holds pointers into screen and popups. Those members are declared before
        // body, so they are destroyed after it and stay valid for the body's whole life.
        body = parsed ? BuildBody(std::span(&cls, 1), *parsed, context) : nullptr;
    }
    // The static_cast is sound only because NumberBoxClass is the single class passed to
    // BuildBody, so any body built here is a number edit box.
    CTavi_BodyNumberEdit& operator*() { return static_cast<CTavi_BodyNumberEdit&>(*body); }
    CTavi_BodyNumberEdit* operator->() { return static_cast<CTavi_BodyNumberEdit*>(body.get()); }

    TestScreen screen;
    KeypadFlag popups;
    // Kept so tests can check the encoded length: its size less the four framing bytes is LEN.
    std::vector<uint8_t> frame;
    std::unique_ptr<CTavi_BodyGlo> body;
};

// A box 100 pixels wide with room for 11 characters of the 8 x 16 font:
// the record's range stays as it is.
NumberBoxRecord Wide(uint8_t format, int32_t min, uint32_t max, uint8_t decimals = 0)
{
    // Id 120 is the body id the tap test expects back in a released touch, and touchLook 1 is what
    // lets these boxes take touches and focus.
    return {.id = 120, .rect = {2, 2, 100, 21}, .format = format, .touchLook = 1, .frameKind = 20,
            .minValue = min, .maxValue = max, .decimals = decimals};
}

// ---- Record

TEST(NumberBoxRecord, TrailingFieldsFollowLen)
{
    // Each case gives a record, the LEN the writer should produce for it, and the trailing fields
    // the parsed body should hold.
    struct Case {
        const char* name;
        NumberBoxRecord record;
        size_t len;
        uint8_t report;
        uint16_t link;
        uint32_t vectorSize;
        uint16_t font;
    };
    // LEN grows with the trailing fields a record sets. Fields a shorter record lacks fall back to
    // the values the first row shows: report 1, link kNoBody, vector size 0, font 0x8001. With
    // font kind 2 the expected font adds bit 14 (0x4000) to the font number. Any other kind leaves
    // the vector size at 0.
    const std::vector<Case> cases = {
        {"LEN 33: the fixed tail", {.id = 5}, 33, 1, kNoBody, 0, 0x8001},
        {"LEN 34: the report flag in byte 32", {.id = 5, .reportOnly = 0}, 34, 0, kNoBody, 0, 0x8001},
        {"LEN 35: the link, reporting", {.id = 5, .link = 7}, 35, 1, 7, 0, 0x8001},
        {"LEN 36: the report flag in byte 34", {.id = 5, .link = 7, .report = 0}, 36, 0, 7, 0, 0x8001},
        {"LEN 39 with font kind 2: a vector font",
         {.id = 5, .textFont = 0xFFFF, .link = 7, .report = 1, .fontKind = 2, .vectorSize = 24}, 39, 1, 7, 24,
         0xC002},
        {"LEN 39 with font kind 2 keeps its font, bit 14 set",
         {.id = 5, .textFont = 0x0003, .link = 7, .report = 1, .fontKind = 2, .vectorSize = 24}, 39, 1, 7, 24,
         0x4003},
        {"LEN 39 with another font kind", {.id = 5, .link = 7, .report = 1, .fontKind = 1, .vectorSize = 24}, 39,
         1, 7, 0, 0x8001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box(c.record);
        ASSERT_TRUE(box.body);
        EXPECT_EQ(box.frame.size() - 4, c.len) << "0x55, LEN, checksum and 0xAA around LEN bytes";
        EXPECT_EQ(box->ReportToMcu, c.report);
        EXPECT_EQ(box->LinkBodyID, c.link);
        EXPECT_EQ(box->VectorFontSize, c.vectorSize);
        EXPECT_EQ(box->GetTextFont(), c.font);
        // Every freshly built box starts with a zero value and no edit under way, whatever its
        // LEN.
        EXPECT_EQ(box->GetValueBits(), 0u);
        EXPECT_EQ(box->GetEditState(), kEditIdle);
    }
}

TEST(NumberBoxRecord, ShortRecordIsRefusedAndDecimalsAreCapped)
{
    // A valid minimal frame, cut down below so that only the body's length check can refuse it.
    std::vector<uint8_t> frame = NumberBoxRecordFrame({.id = 5});
    // Drops three bytes at each end. EncodeFrame adds its framing back, leaving a record one byte
    // below the fixed tail.
    std::vector<uint8_t> payload(frame.begin() + 3, frame.end() - 3); // one byte short of the fixed tail
    std::vector<uint8_t> shortFrame = EncodeFrame(0xE0, payload);
    const BodyClass cls = NumberBoxClass();
    // The framing of the short frame is still valid, so ReadBodyRecord is dereferenced directly;
    // it is BuildBody that refuses the short record and returns nullptr. An empty context is
    // enough because no body is built.
    EXPECT_EQ(BuildBody(std::span(&cls, 1), *ReadBodyRecord(shortFrame), {}), nullptr);

    // A decimals field of 30 is capped at 9, and the text shows exactly nine places after the
    // point.
    Box box(Wide(kNumberFloat, 0, 1000, 30));
    EXPECT_EQ(box->GetDecimals(), 9);
    EXPECT_EQ(box->ValueText(), "0.000000000");
}

// ---- Range narrowed by the width (8-pixel font, frame 0: inset 1)

TEST(NumberBoxInit, RangeNarrowedToWhatFits)
{
    // Each case builds a box with X0 = 0 and frame kind 0 (inset 1). The usable width is W = x1 −
    // 2, and n = W / 8 characters of the 8-pixel font, capped at 11. For example x1 = 26 gives 24
    // / 8 = 3, x1 = 12 gives 10 / 8 = 1, and x1 = 200 gives 198 / 8 = 24, capped to 11.
    struct Case {
        const char* name;
        uint16_t x1; // X0 = 0
        int32_t min;
        uint32_t max;
        uint8_t n;
        int32_t narrowedMin;
        uint32_t narrowedMax;
    };
    // The maximum becomes 10^n − 1 when that is lower, so n = 3 gives 999, n = 1 gives 9 and n = 0
    // gives 0. For n = 10 that would be 9 999 999 999, above 0xFFFFFFFF, so the maximum stays. The
    // maximum is compared unsigned, so 0x80000000 is lowered too. A range already inside what
    // fits, such as 5..50, is kept.
    const std::vector<Case> cases = {
        {"n = 3: W = 26 - 2", 26, -5000, 5000, 3, -100, 999},
        {"n = 3 keeps a narrower range", 26, 5, 50, 3, 5, 50},
        {"n = 3 lowers a maximum above 2^31 unsigned", 26, 0, 0x80000000u, 3, 0, 999},
        {"n = 0: W = 2 is not wider than 2p", 2, -5000, 5000, 0, -1, 0},
        {"n = 1", 12, -5000, 5000, 1, 0, 9},
        {"n = 10", 82, std::numeric_limits<int32_t>::min(), 0xFFFFFFFFu, 10, -999999999, 0xFFFFFFFFu},
        {"n = 11 (capped)", 200, std::numeric_limits<int32_t>::min(), 0xFFFFFFFFu, 11,
         std::numeric_limits<int32_t>::min(), 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box({.id = 1, .rect = {0, 0, c.x1, 20}, .minValue = c.min, .maxValue = c.max});
        EXPECT_EQ(box->GetFitChars(), c.n);
        EXPECT_EQ(box->GetMinValue(), c.narrowedMin);
        EXPECT_EQ(box->GetMaxValue(), c.narrowedMax);
    }
}

TEST(NumberBoxInit, NoCharacterWidthFitsElevenAndKeepsTheRange)
{
    // Without a driver there is no character width. The box then takes the full 11 characters and
    // leaves the record's range alone, even though the rectangle is only 10 pixels wide.
    Box box({.id = 1, .rect = {0, 0, 10, 20}, .minValue = -5000, .maxValue = 5000}, 0, false);
    EXPECT_EQ(box->GetFitChars(), 11);
    EXPECT_EQ(box->GetMinValue(), -5000);
    EXPECT_EQ(box->GetMaxValue(), 5000u);
}

// ---- Value writes

TEST(NumberBoxValue, SetValueCheckedPerFormat)
{
    // bits is the raw 4-byte write. floatGiven tells a fixed-point box whether those bits are
    // already a float or an integer to be divided by 10^decimals. On refusal the stored bits stay
    // at the fresh value 0.
    struct Case {
        const char* name;
        uint8_t format;
        int32_t min;
        uint32_t max;
        uint8_t decimals;
        uint32_t bits;
        bool floatGiven;
        uint8_t accepted;
        uint32_t stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const uint32_t intMin = 0x80000000u;
    // In the unsigned format, a minimum of −5 compares as 0xFFFFFFFB, so 50 is below it. Signed
    // values pass on min <= v and |v| <= max, so INT32_MIN needs a maximum of 2^31. Floats are
    // truncated for the check (99.9 → 99) but stored whole. A fixed-point integer 1234 with 2
    // decimals is stored as 12.34f. Zero-padded compares −3 as the unsigned 0xFFFFFFFD, which is
    // above 100.
    const std::vector<Case> cases = {
        {"unsigned within", 0, 10, 100, 0, 100, false, 1, 100},
        {"unsigned below min (unsigned compare)", 0, 10, 100, 0, 9, false, 0, 0},
        {"unsigned with negative min compares unsigned", 0, -5, 100, 0, 50, false, 0, 0},
        {"signed: -50 with |v| <= max", 1, -100, 100, 0, uint32_t(-50), false, 1, uint32_t(-50)},
        {"signed: -101 below min", 1, -200, 100, 0, uint32_t(-101), false, 0, 0},
        {"signed: INT32_MIN's magnitude is 2^31", 1, std::numeric_limits<int32_t>::min(), 0x7FFFFFFFu, 0, intMin,
         false, 0, 0},
        {"signed: INT32_MIN within a max of 2^31", 1, std::numeric_limits<int32_t>::min(), 0x80000000u, 0, intMin,
         false, 1, intMin},
        {"float: 99.9 truncates to 99", 2, 0, 99, 1, Bits(99.9f), false, 1, Bits(99.9f)},
        {"float: -5.5 with |t| > max", 3, -10, 4, 1, Bits(-5.5f), false, 0, 0},
        {"float: NaN refused", 2, -10, 100, 1, Bits(nan), false, 0, 0},
        {"float: infinity refused", 3, -10, 100, 1, Bits(inf), false, 0, 0},
        {"fixed point: integer 1234 / 100", 5, 0, 100, 2, 1234, false, 1, Bits(12.34f)},
        {"fixed point: negative integer / 100", 5, -100, 100, 2, uint32_t(-250), false, 1, Bits(-2.5f)},
        {"fixed point: the float itself", 5, 0, 100, 2, Bits(12.34f), true, 1, Bits(12.34f)},
        {"fixed point: above max", 5, 0, 10, 2, 1234, false, 0, 0},
        {"fixed point: a float that is not a number", 5, 0, 10, 2, Bits(nan), true, 0, 0},
        {"zero-padded: signed min, unsigned max", 4, -5, 100, 3, uint32_t(-3), false, 0, 0},
        {"zero-padded: within", 4, -5, 100, 3, 42, false, 1, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box(Wide(c.format, c.min, c.max, c.decimals));
        // Clears the changed mark left by construction, so the check below sees only this write.
        box->ClearChangedForTest();
        EXPECT_EQ(box->SetValueChecked(c.bits, c.floatGiven), c.accepted);
        EXPECT_EQ(box->GetValueBits(), c.stored);
        // The mark equals acceptance because every accepted case stores bits that differ from the
        // initial 0.
        EXPECT_EQ(box->GetChanged(), c.accepted);
    }
}

TEST(NumberBoxValue, NoValueOnlyEndsTheWaitOfATouchModule)
{
    // Touch 1 makes this a touch-module box, which is the case where a write without a value ends
    // the keypad wait.
    Box box(Wide(0, 0, 100), 1);
    box->SetEditStateForTest(kEditEditing);
    // Returns 1 and drops the edit state to idle, but stores nothing, so the changed mark stays
    // clear.
    EXPECT_EQ(box->SetValueChecked(std::nullopt, false), 1);
    EXPECT_EQ(box->GetEditState(), kEditIdle);
    EXPECT_EQ(box->GetChanged(), 0);
}

TEST(NumberBoxValue, SettersDropOutOfRangeAndMarkOnlyRealChanges)
{
    Box box(Wide(kNumberSigned, -10, 100));
    EXPECT_TRUE(box->SetValueInt(5));
    EXPECT_EQ(box->GetChanged(), 1);
    box->ClearChangedForTest();
    // Writing the value already held is accepted but sets no mark, because the stored 4 bytes do
    // not change.
    EXPECT_TRUE(box->SetValueInt(5));
    EXPECT_EQ(box->GetChanged(), 0) << "the same 4 bytes";
    EXPECT_FALSE(box->SetValueInt(-11));
    EXPECT_FALSE(box->SetValueInt(101));
    // The uint setter on a signed box compares the bits as signed, so 0xFFFFFFF0 is −16 and falls
    // below the minimum of −10.
    EXPECT_FALSE(box->SetValueUInt(0xFFFFFFF0u)) << "-16 compared signed is below -10";
    EXPECT_FALSE(box->SetValueFloat(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(box->SetValueFloat(-std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(box->SetValueFloat(-9.9f));
    // −9.9 is truncated toward zero to −9, not floored to −10.
    EXPECT_EQ(int32_t(box->GetValueBits()), -9) << "an integer box stores the float truncated";
    EXPECT_EQ(box->GetChanged(), 1);

    Box floats(Wide(kNumberFloat, 0, 100, 2));
    // A float box turns an integer write into its float: 7 is stored as the bits of 7.0f.
    EXPECT_TRUE(floats->SetValueUInt(7));
    EXPECT_EQ(floats->GetValueBits(), Bits(7.0f));
    EXPECT_TRUE(floats->SetValueFloat(99.5f));
    EXPECT_EQ(floats->GetValueBits(), Bits(99.5f));
    // Two decimals pad the text to two places: 99.5 shows as 99.50.
    EXPECT_EQ(floats->ValueText(), "99.50");
}

TEST(NumberBoxValue, ReadingsTruncateSaturateAndScaleInSinglePrecision)
{
    Box fixed(Wide(kNumberFixedPoint, 0, 100, 2));
    // Scaling by 10^decimals is done in float. 1.15f is about 1.14999998, and in single precision
    // the product ×100 rounds to exactly 115.0 before truncation. A double product would be about
    // 114.9999976 and truncate to 114. The same holds for 0.29f → 29 and 2.01f → 201.
    for (auto [value, scaled] : std::vector<std::pair<float, int32_t>>{{1.15f, 115}, {0.29f, 29}, {2.01f, 201}}) {
        fixed->SetValueBitsForTest(Bits(value));
        EXPECT_EQ(fixed->GetValueScaled(), scaled) << value;
    }
    fixed->SetValueBitsForTest(Bits(-2.5f));
    EXPECT_EQ(fixed->GetValueScaled(), -250);
    // −2.5 scales to −250, while the integer reading truncates toward zero to −2.
    EXPECT_EQ(fixed->GetValueAsInt(), -2);

    Box floats(Wide(kNumberFloat, 0, 100, 2));
    floats->SetValueBitsForTest(Bits(1e10f));
    // Readings saturate instead of wrapping: 1e10 gives 0xFFFFFFFF, −1e10 gives the INT32_MIN
    // pattern 0x80000000, and NaN gives 0.
    EXPECT_EQ(floats->GetValueAsUInt(), 0xFFFFFFFFu);
    floats->SetValueBitsForTest(Bits(-1e10f));
    EXPECT_EQ(floats->GetValueAsUInt(), 0x80000000u);
    floats->SetValueBitsForTest(Bits(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(floats->GetValueAsUInt(), 0u);
    fixed->SetValueBitsForTest(Bits(1e10f));
    // The scaled reading saturates at INT32_MAX; 1e10 × 100 does not wrap.
    EXPECT_EQ(fixed->GetValueScaled(), std::numeric_limits<int32_t>::max());

    Box sign(Wide(kNumberSigned, -100, 100));
    sign->SetValueBitsForTest(uint32_t(-7));
    EXPECT_EQ(sign->GetValueFloat(), -7.0f);
    Box padded(Wide(kNumberZeroPadded, 0, 100, 4));
    padded->SetValueBitsForTest(42);
    // In the zero-padded format the decimals field sets the digit count, so 42 with 4 shows as
    // 0042.
    EXPECT_EQ(padded->ValueText(), "0042");
}

// ---- The line's read (0xE0) and write (0xE5)

TEST(NumberBoxLine, ReadAnswersTheValueByFormat)
{
    struct Case {
        uint8_t format;
        uint32_t value;
        std::vector<uint8_t> answer;
    };
    // The answer is always 4 bytes, big-endian. Integer formats send the word itself, float
    // formats send the IEEE bits (1.5f is 0x3FC00000), and fixed point sends the scaled integer:
    // 12.34 × 100 = 1234 = 0x04D2.
    const std::vector<Case> cases = {
        {kNumberUnsigned, 0x01020304, {1, 2, 3, 4}},
        {kNumberSigned, uint32_t(-2), {0xFF, 0xFF, 0xFF, 0xFE}},
        {kNumberZeroPadded, 7, {0, 0, 0, 7}},
        {kNumberFloat, Bits(1.5f), {0x3F, 0xC0, 0, 0}},
        {kNumberFloatSigned, Bits(-2.0f), {0xC0, 0, 0, 0}},
        {kNumberFixedPoint, Bits(12.34f), {0, 0, 0x04, 0xD2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        // Range −100..100 with 2 decimals holds every value in the table, so no case is refused.
        Box box(Wide(c.format, -100, 100, 2));
        box->SetValueBitsForTest(c.value);
        EXPECT_EQ(box->ReadValue(), c.answer);
    }
}

TEST(NumberBoxLine, ShortWritesAreUnsignedFourByteWritesAreChecked)
{
    Box fixed(Wide(kNumberFixedPoint, 0, 10000, 2));
    const uint8_t four[] = {0, 0, 0x04, 0xD2};
    const uint8_t two[] = {0x04, 0xD2};
    // A 4-byte write to a fixed-point box is the scaled integer: 1234 / 100 is stored as 12.34f,
    // handed on as a float and marked for refresh.
    BodyEvent e = fixed->WriteValue({four});
    EXPECT_EQ(fixed->GetValueBits(), Bits(12.34f)) << "4 bytes: divided by 10^Decimals";
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->kind, ValueKind::Float);
    EXPECT_TRUE(e.refresh);
    // A write shorter than 4 bytes is read as an unsigned number and is not scaled, so 0x04D2 is
    // stored as 1234.0f and handed on as an integer.
    e = fixed->WriteValue({two});
    EXPECT_EQ(fixed->GetValueBits(), Bits(1234.0f)) << "2 bytes: the unsigned value itself";
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->kind, ValueKind::Integer);

    Box ints(Wide(kNumberUnsigned, 0, 100));
    const uint8_t big[] = {0, 0, 0x01, 0x00};
    // 0x00000100 = 256 is above the maximum of 100. The value stays 0 and nothing is handed on.
    e = ints->WriteValue({big});
    EXPECT_EQ(ints->GetValueBits(), 0u) << "256 is out of range";
    EXPECT_FALSE(e.passOn);
    const uint8_t one[] = {0x63};
    // A single byte works too: 0x63 = 99 is in range and is handed on.
    e = ints->WriteValue({one});
    EXPECT_EQ(ints->GetValueBits(), 99u);
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->n, 99u);
}

TEST(NumberBoxLine, PanelWriteSendsTheFormsPacket)
{
    Box ints(Wide(kNumberSigned, -100, 100));
    // The panel write stores the value and returns the same big-endian bytes a line read would
    // send.
    PanelWriteResult r = ints->WritePanelValue({.value = uint32_t(-3)});
    EXPECT_EQ(int32_t(ints->GetValueBits()), -3);
    EXPECT_EQ(r.packet, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFD}));
    EXPECT_TRUE(r.event.taken);

    Box fixed(Wide(kNumberFixedPoint, 0, 100, 2));
    PanelWrite w;
    // The fixed-point packet relies on the single-precision scaling tested above: 2.01f becomes
    // 201, not 200.
    w.fields.floatValue = 2.01f;
    r = fixed->WritePanelValue(w);
    EXPECT_EQ(fixed->GetValueBits(), Bits(2.01f));
    EXPECT_EQ(r.packet, (std::vector<uint8_t>{0, 0, 0, 201}));
}

TEST(NumberBoxOps, PageActionsAndLinksByFormat)
{
    Box ints(Wide(kNumberUnsigned, 0, 100));
    ints->ApplyOp(kOpSet, BodyValue::Integer(40));
    // Page actions go through the range check as well. 40 + 5 = 45 is stored and handed on to a
    // link.
    BodyEvent e = ints->ApplyOp(kOpAdd, BodyValue::Integer(5));
    EXPECT_EQ(ints->GetValueBits(), 45u);
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->n, 45u);
    ints->ApplyOp(kOpSubtract, BodyValue::Integer(50));
    EXPECT_EQ(ints->GetValueBits(), 45u) << "45 - 50 wraps past the maximum and is dropped";

    // With a float format, an integer operand is converted (3 → 3.0) and a float operand is added
    // as is.
    Box floats(Wide(kNumberFloat, 0, 100, 1));
    floats->ApplyOp(kOpSet, BodyValue::Integer(3));
    floats->ApplyOp(kOpAdd, BodyValue::Float(0.5f));
    EXPECT_EQ(floats->GetValueBits(), Bits(3.5f));
    // Reset returns the box to 0 and still hands on a float value to any link.
    e = floats->ApplyOp(kOpReset, {});
    EXPECT_EQ(floats->GetValueBits(), Bits(0.0f));
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->kind, ValueKind::Float);
}

// ---- Touch and focus

TEST(NumberBoxTouch, TapOpensTheKeypadOnlyWhenOneIsDefined)
{
    // The same press–drag–release runs with and without a keypad. Only the release and what
    // follows differ.
    for (bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad defined" : "no keypad");
        Box box(Wide(kNumberUnsigned, 0, 100), 1);
        box.popups.defined = keypad;
        // (50, 10) lies inside Wide's rectangle 2..100 × 2..21. The press takes focus, and a small
        // drag inside only holds it.
        TouchEvent press{kTouchPress, 50, 10};
        EXPECT_EQ(box->OnTouch(press), kTouchConsumed);
        EXPECT_EQ(box->GetEditState(), kEditFocused);
        TouchEvent drag{kTouchDrag, 51, 11};
        EXPECT_EQ(box->OnTouch(drag), kTouchHeld);
        TouchEvent release{kTouchRelease, 51, 11};
        uint8_t r = box->OnTouch(release);
        // TouchResult turns the release code into the view's event; the release alone never
        // produces a report.
        BodyEvent e = box->TouchResult(r, release);
        EXPECT_FALSE(e.report) << "a tap reports nothing itself";
        if (keypad) {
            EXPECT_EQ(r, kTouchOpenKeypad);
            // The release event is filled in place with the report code and the box's id 120,
            // ready for the view to send.
            EXPECT_EQ(release.reportCode, kReportReleased);
            EXPECT_EQ(release.bodyId, 120);
            EXPECT_EQ(box->GetEditState(), kEditEditing);
            EXPECT_TRUE(e.openPopup);
            TouchEvent again{kTouchPress, 50, 10};
            // While the keypad is open the box ignores new touches, until OnPopupClosed returns it
            // to idle.
            EXPECT_EQ(box->OnTouch(again), kTouchNotMine) << "waiting for the keypad";
            box->OnPopupClosed();
            EXPECT_EQ(box->GetEditState(), kEditIdle);
        } else {
            EXPECT_EQ(r, kTouchConsumed);
            EXPECT_EQ(box->GetEditState(), kEditIdle);
            EXPECT_FALSE(e.openPopup);
        }
    }
}

TEST(NumberBoxTouch, PressedLookIsUndoneWhenTheTouchLeaves)
{
    NumberBoxRecord record = Wide(kNumberUnsigned, 0, 100);
    // touchLook is a packed field; per the note this value means an XOR fill with inset 2.
    record.touchLook = 0x29; // an XOR fill, inset 2
    Box box(record, 1);
    TouchEvent press{kTouchPress, 50, 10};
    box->OnTouch(press);
    // On the black screen the XOR turns (4, 4), inset 2 from the corner (2, 2), to near white,
    // while (3, 3) inside the inset stays black.
    EXPECT_EQ(box.screen.Px(4, 4), (Rgb{248, 252, 248})) << "inset 2 from (2, 2), XOR white";
    EXPECT_EQ(box.screen.Px(3, 3), (Rgb{0, 0, 0}));
    // x = 110 is beyond the right edge at 100. Leaving the box undoes the XOR, drops focus and
    // consumes the drag; a further touch there is no longer the box's.
    TouchEvent away{kTouchDrag, 110, 50};
    EXPECT_EQ(box->OnTouch(away), kTouchConsumed);
    EXPECT_EQ(box->GetEditState(), kEditIdle);
    EXPECT_EQ(box.screen.Px(4, 4), (Rgb{0, 0, 0}));
    EXPECT_EQ(box->OnTouch(away), kTouchNotMine);
}

TEST(NumberBoxTouch, ValueBoxesAndBoxesWithoutLookTakeNoTouchOrFocus)
{
    NumberBoxRecord noLook = Wide(kNumberUnsigned, 0, 100);
    // This touchLook value gives a box that takes neither touch nor focus.
    noLook.touchLook = 0x20;
    Box plain(noLook, 1);
    TouchEvent press{kTouchPress, 50, 10};
    EXPECT_EQ(plain->OnTouch(press), kTouchNotMine);
    EXPECT_EQ(plain->SetFocus(true, 0), 0);

    Box valueBox(Wide(kNumberUnsigned, 0, 100), 1);
    // ShowValueOf turns the box into a value box, which, like the box without a look, refuses both
    // touch and focus.
    EXPECT_TRUE(valueBox->ShowValueOf(30));
    EXPECT_TRUE(valueBox->IsValueBox());
    EXPECT_EQ(valueBox->OnTouch(press), kTouchNotMine);
    EXPECT_EQ(valueBox->SetFocus(true, 0), 0);

    NumberBoxRecord never = Wide(kNumberUnsigned, 0, 100);
    // A box with frame kind 128 refuses focus too.
    never.frameKind = 128;
    Box hidden(never);
    EXPECT_EQ(hidden->SetFocus(true, 0), 0);
}

TEST(NumberBoxFocus, FocusBitsByState)
{
    // keyMode 1 is number-key mode and 0 is spin mode, as the KeyBox tests below use them. off is
    // the bit set the focus loss should return.
    struct Case {
        const char* name;
        uint8_t keyMode;
        bool editing;
        uint16_t off;
    };
    const std::vector<Case> cases = {
        {"focused only", 0, false, kFocusDrew},
        {"spin edit abandoned: update pass, stop the blink", 0, true, kFocusDrew | kFocusUpdatePass | kFocusStopTimer},
        {"number-key edit abandoned: update pass", 1, true, kFocusDrew | kFocusUpdatePass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box(Wide(kNumberUnsigned, 0, 100));
        // Gaining focus draws a frame 2 pixels outside the rectangle, so (0, 0) takes the focus
        // colour. A second request returns 0 and draws nothing.
        EXPECT_EQ(box->SetFocus(true, c.keyMode), kFocusDrew);
        EXPECT_EQ(box->GetKeyMode(), c.keyMode);
        EXPECT_TRUE(box->ShowsFocus());
        EXPECT_EQ(box.screen.Px(0, 0), (Rgb{0, 252, 248})) << "the focus frame, 2 wide around (2, 2)";
        EXPECT_EQ(box->SetFocus(true, c.keyMode), 0) << "already focused";
        // An Enter click on a focused box starts an edit, so the focus loss below also has an edit
        // to end.
        if (c.editing)
            box->OnKey({kModuleKeyEnter, kKeyClick, c.keyMode});
        // Losing focus always ends in idle and erases the frame. An abandoned edit adds an update
        // pass, and spin mode also stops the blink timer.
        EXPECT_EQ(box->SetFocus(false, c.keyMode), c.off);
        EXPECT_EQ(box->GetEditState(), kEditIdle);
        EXPECT_EQ(box.screen.Px(0, 0), (Rgb{0, 0, 0}));
        EXPECT_EQ(box->SetFocus(false, c.keyMode), 0);
    }
}

// ---- Drawing

TEST(NumberBoxDraw, FrameFillAndAlignedText)
{
    // Frame kind 0 draws a 1-pixel frame with no fill. The colours are RGB565: red frame, blue
    // back and green text. align is read as the note below describes.
    NumberBoxRecord record{.id = 1, .rect = {10, 10, 60, 30}, .format = kNumberUnsigned, .frameKind = 0,
                           .frameColor = 0xF800, .backColor = 0x001F, .textColor = 0x07E0, .maxValue = 100,
                           .align = 0x12};
    Box box(record);
    box->SetValueUInt(7);
    box->Draw();
    const Rgb red{0, 0, 248}, green{0, 252, 0};
    EXPECT_EQ(box.screen.Px(10, 10), red) << "frame of width 1 for FrameKind 0";
    EXPECT_EQ(box.screen.Px(60, 30), red);
    EXPECT_EQ(box.screen.Px(35, 20), (Rgb{0, 0, 0})) << "a frame is not filled";
    // Drawing clears the changed mark and records that one character was drawn.
    EXPECT_EQ(box->GetChanged(), 0);
    EXPECT_EQ(box->GetDrawnChars(), 1);
    // One 8 x 16 glyph right-aligned in the inset box at (11, 11), 48 x 18 (X1 - X0 less
    // twice the inset), centred vertically: columns 51-58, rows 12-27.
    int ink = 0;
    // Every green pixel must fall inside the glyph's cell, which checks the inset, the right
    // alignment and the vertical centring together.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (box.screen.Px(x, y) == green) {
                ++ink;
                EXPECT_TRUE(x >= 51 && x <= 58 && y >= 12 && y <= 27) << x << "," << y;
            }
    // Guards against a pass with no text drawn at all.
    EXPECT_GT(ink, 0);
}

TEST(NumberBoxDraw, ValueBoxDrawsOnlyItsTextAndClearsWithTheBarsPicture)
{
    NumberBoxRecord record{.id = 1, .rect = {10, 10, 60, 30}, .format = kNumberUnsigned, .frameKind = 0,
                           .frameColor = 0xF800, .textColor = 0x07E0, .maxValue = 1000};
    Box box(record);
    box->ShowValueOf(30);
    box->SetValueUInt(100);
    // A value box draws no frame, even with frame kind 0.
    box->Draw();
    EXPECT_EQ(box.screen.Px(10, 10), (Rgb{0, 0, 0})) << "no frame for a value box";
    box->DrawShownValue();
    EXPECT_EQ(box->GetDrawnChars(), 3);
    // "100" is three 8-pixel glyphs from the inset left edge 11, so the extent runs 11 to 11 + 24
    // = 35.
    EXPECT_EQ(box->GetTextExtentLast().left, 11) << "a value box always keeps its extent";
    EXPECT_EQ(box->GetTextExtentLast().right, 35);

    // The bar's picture in buffer 4: a shorter text clears the box from it.
    const Rgb bar{0x40, 0x80, 0xC0};
    // Fills only the back-picture buffer; the visible screen is not touched until the box updates.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            box.screen.Set(x, y, bar, kBufferTextBack);
    box->SetValueUInt(5);
    EXPECT_TRUE(box->MarkShownValueChanged());
    // Redrawing the shorter "5" first copies the whole rectangle back from that buffer. So the
    // rectangle's edge and the old digits' place take the bar colour, while pixels outside the
    // rectangle stay black.
    EXPECT_EQ(box->Update(), kUpdateDrawn);
    EXPECT_EQ(box.screen.Px(10, 10), bar);
    EXPECT_EQ(box.screen.Px(34, 20), bar) << "where the 3-digit text was";
    EXPECT_EQ(box.screen.Px(61, 20), (Rgb{0, 0, 0})) << "nothing beyond the rectangle";
}

TEST(NumberBoxDraw, UpdateRedrawsOnlyAChangedValueAndNotDuringAnEdit)
{
    Box box(Wide(kNumberUnsigned, 0, 100));
    // Nothing has changed since construction, so Update draws nothing.
    EXPECT_EQ(box->Update(), 0);
    box->SetValueUInt(5);
    EXPECT_EQ(box->Update(), kUpdateDrawn);
    EXPECT_EQ(box->GetChanged(), 0);
    box->SetFocus(true, 1);
    box->OnKey({kModuleKeyEnter, kKeyClick, 1});
    box->SetValueUInt(6);
    // During a number-key edit Update skips the redraw but keeps the mark, so the change is drawn
    // once the edit ends.
    EXPECT_EQ(box->Update(), 0) << "a key edit is not redrawn";
    EXPECT_EQ(box->GetChanged(), 1) << "the mark stays";
}

// ---- Key edit: number-key mode

uint8_t Low(uint16_t result)
{
    // Keeps the low byte of a 16-bit key result, where the commit code or 0xFF for Esc sits,
    // dropping any higher bits.
    return uint8_t(result);
}

// A box that is focused in the given key mode on construction and sends every key with that same
// mode. It uses Box's defaults: touch 0 and a driver.
struct KeyBox : Box {
    KeyBox(const NumberBoxRecord& record, uint8_t mode) : Box(record), mode(mode)
    {
        (*this)->SetFocus(true, mode);
    }
    uint16_t Key(uint8_t key, uint8_t event = kKeyClick) { return (*this)->OnKey({key, event, mode}); }
    uint8_t mode;
};

TEST(NumberBoxKeys, EnterSelectsAllThenADigitReplacesIt)
{
    KeyBox box(Wide(kNumberUnsigned, 0, 999), 1);
    box->SetValueUInt(123);
    // Only Enter's release starts the edit; the press is taken but changes nothing.
    EXPECT_EQ(box.Key(kModuleKeyEnter, kKeyPress), kNumberKeyUsed) << "an Enter press does nothing";
    EXPECT_EQ(box->GetEditState(), kEditFocused);
    EXPECT_EQ(box.Key(kModuleKeyEnter, kKeyRelease), kNumberKeyUsed | kNumberKeyDrew);
    EXPECT_EQ(box->GetEditState(), kEditEditing);
    EXPECT_EQ(box->GetEditText(), "123");
    // Caret 255 marks the whole text as selected, so the next typed key replaces it.
    EXPECT_EQ(box->GetCaret(), 255);
    EXPECT_EQ(box.Key('7'), kNumberKeyUsed | kNumberKeyDrew);
    EXPECT_EQ(box->GetEditText(), "7");
    EXPECT_EQ(box.Key('-'), kNumberKeyUsed) << "no '-' with a minimum of 0";
    EXPECT_EQ(box.Key('.'), kNumberKeyUsed) << "no '.' in an integer format";
    EXPECT_EQ(box->GetEditText(), "7");
    box.Key('8', kKeyPress);
    box.Key('8', kKeyRelease);
    // Unlike Enter, a digit types on both its press and its release, giving two 8s.
    EXPECT_EQ(box->GetEditText(), "788") << "a press and its release each type";
    // The maximum 999 has three digits, so a fourth digit is taken but not typed.
    EXPECT_EQ(box.Key('9'), kNumberKeyUsed) << "three digits reach the maximum's digit count";

    uint16_t commit = box.Key(kModuleKeyEnter, kKeyRelease);
    EXPECT_EQ(commit, kNumberKeyCommitted | kNumberKeyDrew);
    EXPECT_EQ(box->GetValueBits(), 788u);
    EXPECT_EQ(box->GetEditState(), kEditFocused);
    BodyEvent e = box->KeyResult(commit);
    ASSERT_TRUE(e.report);
    EXPECT_EQ(e.report->type, kBodyNumberBox);
    // The report carries the committed 788 big-endian: 3 × 256 + 20 = 788, so 0x03 0x14.
    EXPECT_EQ(e.report->d, (std::array<uint8_t, 4>{0, 0, 0x03, 0x14}));
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->n, 788u);
    // followUp is set with the report and the handed-on value.
    EXPECT_TRUE(e.followUp);
}

// One key edit on a text: the keys in turn, then the text and the caret.
struct EditCase {
    // caret 255 means the whole text is selected; any other value is a character index.
    const char* name;
    uint8_t format;
    int32_t min;
    uint32_t max;
    uint8_t decimals;
    std::string text;
    uint8_t caret;
    std::vector<uint8_t> keys;
    std::string result;
    uint8_t resultCaret;
};

using EditFn = EditStep (*)(std::string&, uint8_t&, uint8_t, const NumberEditRules&);

// Runs the edit functions directly on a string, with no box, so each format's rules can be checked
// on any starting text and caret. Each step's return value is ignored; only the final text and
// caret are compared.
void RunEditCases(const std::vector<EditCase>& cases, EditFn edit)
{
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        uint8_t caret = c.caret;
        NumberEditRules rules{c.format, c.decimals, c.min, c.max};
        for (uint8_t k : c.keys)
            edit(text, caret, k, rules);
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(caret, c.resultCaret);
    }
}

TEST(NumberBoxKeys, TypedKeysPerFormatTable)
{
    // A '-' is allowed only at index 0 and only with a negative minimum. A '.' is allowed only in
    // float formats and only with at most decimals characters behind the caret: "123" at caret 0
    // has 3 behind, more than 1, so it is refused. LEFT and RIGHT wrap around the ends, BSP at
    // index 0 deletes the last character, and BSP on a selection empties the text.
    const std::vector<EditCase> cases = {
        {"'.' refused in format 0", 0, 0, 999, 0, "12", 2, {'.'}, "12", 2},
        {"'.' refused in format 1", 1, -99, 999, 0, "12", 2, {'.'}, "12", 2},
        {"'.' refused in format 4", 4, 0, 999, 3, "12", 2, {'.'}, "12", 2},
        {"'-' typed first with a negative minimum", 1, -99, 99, 0, "", 255, {'-', '5'}, "-5", 2},
        {"'-' only at the front", 1, -99, 99, 0, "5", 1, {'-'}, "5", 1},
        {"no digit before a leading '-'", 1, -99, 99, 0, "-5", 0, {'3'}, "-5", 0},
        {"decimals limit the digits after the point", 2, 0, 999, 2, "1.", 2, {'2', '3', '4', '5'}, "1.23", 4},
        {"'.' only with at most Decimals characters behind", 3, -9, 999, 1, "123", 0, {'.'}, "123", 0},
        {"LEFT from 0 wraps to the end", 0, 0, 999, 0, "12", 0, {kModuleKeyLeft}, "12", 2},
        {"RIGHT at the end wraps to 0", 0, 0, 999, 0, "12", 2, {kModuleKeyRight}, "12", 0},
        {"BSP at 0 deletes the last", 0, 0, 999, 0, "123", 0, {kModuleKeyBackspace}, "12", 2},
        {"Del behind the caret", 0, 0, 999, 0, "123", 1, {kModuleKeyDel}, "13", 1},
        {"Clr empties", 0, 0, 999, 0, "123", 1, {kModuleKeyClr}, "", 0},
        {"BSP on a selection empties", 0, 0, 999, 0, "123", 255, {kModuleKeyBackspace}, "", 0},
    };
    RunEditCases(cases, TypeNumberKey);
}

// Every key on the state Enter starts an edit in (number-key mode: the whole
// text selected; spin mode: the caret on the last character), then Enter:
// the text and caret the key leaves, whether the selection or highlight is
// still shown, and the value the commit stores (Esc: no commit).
struct StartCase {
    const char* name;
    uint8_t format;
    int32_t min;
    uint8_t decimals;
    float value;
    uint8_t key;
    std::string text;
    uint8_t caret;
    uint8_t caretShown;
    float committed;
};

// The maximum is fixed at 999. A float box gets its value through SetValueFloat; every other
// format gets it as an integer.
void RunStartCases(const std::vector<StartCase>& cases, uint8_t mode)
{
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBox box(Wide(c.format, c.min, 999, c.decimals), mode);
        if (c.format == kNumberFloat)
            box->SetValueFloat(c.value);
        else
            box->SetValueInt(int32_t(c.value));
        // An Enter click starts the edit: selection in number-key mode, the caret on the last
        // character in spin mode.
        box.Key(kModuleKeyEnter);
        uint16_t result = box.Key(c.key);
        // Esc and Enter end the edit right away: Enter returns the commit code in the low byte,
        // Esc returns 0xFF, and both leave the box focused. Every other key leaves the edit
        // running, so it is checked and then committed.
        if (c.key == kModuleKeyEnter || c.key == kModuleKeyEsc) {
            EXPECT_EQ(Low(result), c.key == kModuleKeyEnter ? kNumberKeyCommitted : 0xFF);
            EXPECT_EQ(box->GetEditState(), kEditFocused);
        } else {
            EXPECT_EQ(box->GetEditState(), kEditEditing);
            EXPECT_EQ(box->GetEditText(), c.text);
            EXPECT_EQ(box->GetCaret(), c.caret);
            EXPECT_EQ(box->GetCaretShown(), c.caretShown);
            EXPECT_EQ(Low(box.Key(kModuleKeyEnter)), kNumberKeyCommitted);
        }
        if (c.format == kNumberFloat)
            EXPECT_EQ(box->GetValueBits(), Bits(c.committed));
        else
            EXPECT_EQ(int32_t(box->GetValueBits()), int32_t(c.committed));
    }
}

TEST(NumberBoxKeys, EveryKeyOnTheSelectedText)
{
    // Empty, "-" and "." texts all commit as 0. LEFT, RIGHT and Clr only drop the selection: the
    // caret goes to the start for LEFT, and to the end for RIGHT and Clr.
    const std::vector<StartCase> cases = {
        {"a digit replaces the selection", kNumberUnsigned, 0, 0, 123, '7', "7", 1, 0, 7},
        {"'-' refused with a minimum of 0", kNumberUnsigned, 0, 0, 123, '-', "123", 255, 1, 123},
        {"'-' replaces the selection", kNumberSigned, -99, 0, 12, '-', "-", 1, 0, 0},
        {"'.' refused in an integer format", kNumberUnsigned, 0, 0, 123, '.', "123", 255, 1, 123},
        {"'.' replaces the selection", kNumberFloat, 0, 1, 1.5f, '.', ".", 1, 0, 0.0f},
        {"LEFT unselects to the start", kNumberUnsigned, 0, 0, 123, kModuleKeyLeft, "123", 0, 0, 123},
        {"RIGHT unselects to the end", kNumberUnsigned, 0, 0, 123, kModuleKeyRight, "123", 3, 0, 123},
        {"BSP empties", kNumberUnsigned, 0, 0, 123, kModuleKeyBackspace, "", 0, 0, 0},
        {"Del empties", kNumberUnsigned, 0, 0, 123, kModuleKeyDel, "", 0, 0, 0},
        {"Clr only unselects: the old value stays", kNumberUnsigned, 0, 0, 123, kModuleKeyClr, "123", 3, 0, 123},
        {"Esc ends the edit without a commit", kNumberUnsigned, 0, 0, 123, kModuleKeyEsc, "", 0, 0, 123},
        {"Enter commits the text unchanged", kNumberUnsigned, 0, 0, 123, kModuleKeyEnter, "", 0, 0, 123},
    };
    RunStartCases(cases, 1);
}

TEST(NumberBoxSpin, EveryKeyOnTheLastCharacter)
{
    // The spin caret starts on index 2 of "123". UP and DOWN count that digit. With three digits
    // the 999 maximum has no free place, so RIGHT wraps to 0. The highlight stays shown (1)
    // through every key except Esc and Enter.
    const std::vector<StartCase> cases = {
        {"a digit replaces the character", kNumberUnsigned, 0, 0, 123, '7', "127", 2, 1, 127},
        {"'-' only at the first place", kNumberUnsigned, 0, 0, 123, '-', "123", 2, 1, 123},
        {"'.' refused in an integer format", kNumberUnsigned, 0, 0, 123, '.', "123", 2, 1, 123},
        {"'.' refused in a text with a point", kNumberFloat, 0, 1, 12.5f, '.', "12.5", 3, 1, 12.5f},
        {"UP counts up", kNumberUnsigned, 0, 0, 123, kModuleKeyUp, "124", 2, 1, 124},
        {"DOWN counts down", kNumberUnsigned, 0, 0, 123, kModuleKeyDown, "122", 2, 1, 122},
        {"LEFT moves back", kNumberUnsigned, 0, 0, 123, kModuleKeyLeft, "123", 1, 1, 123},
        {"RIGHT with every place used wraps to 0", kNumberUnsigned, 0, 0, 123, kModuleKeyRight, "123", 0, 1, 123},
        {"BSP deletes and moves left", kNumberUnsigned, 0, 0, 123, kModuleKeyBackspace, "12", 1, 1, 12},
        {"Del deletes, the caret stays on the last", kNumberUnsigned, 0, 0, 123, kModuleKeyDel, "12", 1, 1, 12},
        {"Clr gives 0", kNumberUnsigned, 0, 0, 123, kModuleKeyClr, "0", 0, 1, 0},
        {"Esc ends the edit without a commit", kNumberUnsigned, 0, 0, 123, kModuleKeyEsc, "", 0, 0, 123},
        {"Enter commits the text unchanged", kNumberUnsigned, 0, 0, 123, kModuleKeyEnter, "", 0, 0, 123},
    };
    RunStartCases(cases, 0);
}

TEST(NumberBoxKeys, FixedPointCommitStoresTheTypedNumber)
{
    KeyBox box(Wide(kNumberFixedPoint, 0, 100, 2), 1);
    box.Key(kModuleKeyEnter);
    for (char k : std::string("12.34"))
        box.Key(uint8_t(k));
    EXPECT_EQ(box->GetEditText(), "12.34");
    uint16_t r = box.Key(kModuleKeyEnter);
    EXPECT_EQ(Low(r), kNumberKeyCommitted);
    EXPECT_EQ(box->GetValueBits(), Bits(12.34f));
    EXPECT_EQ(box->ReadValue(), (std::vector<uint8_t>{0, 0, 0x04, 0xD2}));
    BodyEvent e = box->KeyResult(r);
    ASSERT_TRUE(e.report);
    EXPECT_EQ(e.report->d, (std::array<uint8_t, 4>{0, 0, 0x04, 0xD2})) << "the report carries 1234";
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->kind, ValueKind::Float);
}

TEST(NumberBoxKeys, OutOfRangeCommitKeepsTheOldValueAndStillReports)
{
    KeyBox box(Wide(kNumberUnsigned, 10, 500), 1);
    box->SetValueUInt(42);
    box.Key(kModuleKeyEnter);
    box.Key('7');
    uint16_t r = box.Key(kModuleKeyEnter);
    EXPECT_EQ(Low(r), kNumberKeyCommitted);
    EXPECT_EQ(box->GetValueBits(), 42u);
    // A commit below the minimum of 10 stores nothing. The edit text goes back to the old 42, and
    // the report still goes out with 42.
    EXPECT_EQ(box->GetEditText(), "42") << "the edit text shows the stored value again";
    EXPECT_EQ(box->KeyResult(r).report->d, (std::array<uint8_t, 4>{0, 0, 0, 42}));
}

TEST(NumberBoxKeys, EscCancelsAnEditAndIsNotUsedOnAFocusedBox)
{
    KeyBox box(Wide(kNumberUnsigned, 0, 999), 1);
    box->SetValueUInt(5);
    box->ClearChangedForTest();
    // Esc outside an edit is not the box's key: it returns 0, and KeyResult marks it not taken, so
    // the view can handle it.
    EXPECT_EQ(box.Key(kModuleKeyEsc), 0) << "focused, not editing: the view takes the focus away";
    EXPECT_FALSE(box->KeyResult(0).taken);
    box.Key(kModuleKeyEnter);
    box.Key('7');
    uint16_t r = box.Key(kModuleKeyEsc);
    EXPECT_EQ(Low(r), 0xFF);
    EXPECT_EQ(box->GetEditState(), kEditFocused);
    EXPECT_EQ(box->GetChanged(), 1);
    // After Esc the box is marked changed and its drawn-character count is set to 255, so the next
    // update redraws the old 5.
    EXPECT_EQ(box->GetDrawnChars(), 255);
    EXPECT_EQ(box->GetValueBits(), 5u);
    EXPECT_FALSE(box->KeyResult(r).report);
    // After Esc the box is only focused again, so a digit is not used; only Enter starts a new
    // edit.
    EXPECT_EQ(box.Key('3'), 0) << "after Esc only Enter starts an edit again";
}

// ---- Key edit: spin mode

TEST(NumberBoxSpin, RightOpensABlankUpFillsItLeftWraps)
{
    KeyBox box(Wide(kNumberUnsigned, 0, 99), 0);
    box->SetValueUInt(5);
    uint16_t start = box.Key(kModuleKeyEnter);
    // Starting a spin edit also starts the blink, which KeyResult turns into a 500 ms timer
    // request.
    EXPECT_EQ(start, kNumberKeyUsed | kNumberKeyDrew | kNumberKeyStartBlink);
    EXPECT_EQ(box->KeyResult(start).timer, BodyTimer::Start);
    EXPECT_EQ(box->KeyResult(start).timerPeriodMs, 500u);
    EXPECT_EQ(box->GetCaret(), 0);
    // RIGHT past the last digit opens a blank place, because the maximum 99 allows two digits, and
    // UP fills that blank with 0.
    box.Key(kModuleKeyRight);
    EXPECT_EQ(box->GetEditText(), "5 ");
    EXPECT_EQ(box->GetCaret(), 1);
    box.Key(kModuleKeyUp);
    EXPECT_EQ(box->GetEditText(), "50");
    box.Key(kModuleKeyLeft);
    EXPECT_EQ(box->GetCaret(), 0);
    box.Key(kModuleKeyLeft);
    // LEFT at index 0 opens a place in front only when the digit count allows one; "50" already
    // has the two digits of 99, so the caret wraps instead.
    EXPECT_EQ(box->GetEditText(), "50") << "two digits already fill a maximum of 99";
    EXPECT_EQ(box->GetCaret(), 1) << "the caret wraps to the last character";
    EXPECT_EQ(Low(box.Key(kModuleKeyEnter)), kNumberKeyCommitted);
    EXPECT_EQ(box->GetValueBits(), 50u);
}

TEST(NumberBoxSpin, SpinKeysTable)
{
    // DOWN on a leading 0 cycles through a blank, then '9' or, with a negative minimum, '-'. UP on
    // a last 9 gives a blank, or '.' in a float without a point. Format 4 keeps every place a
    // digit, so 9 and 0 wrap into each other and Clr zeroes each one. Blanks are moved or dropped
    // by RIGHT and LEFT at the ends.
    const std::vector<EditCase> cases = {
        {"DOWN on a leading 0 gives a blank", 0, 0, 99, 0, "05", 0, {kModuleKeyDown}, " 5", 0},
        {"DOWN again: '9' with a minimum >= 0", 0, 0, 99, 0, "05", 0, {kModuleKeyDown, kModuleKeyDown}, "95", 0},
        {"DOWN again: '-' with a negative minimum", 1, -9, 99, 0, "05", 0, {kModuleKeyDown, kModuleKeyDown}, "-5", 0},
        {"one character: blank replaced by '9'", 0, 0, 99, 0, "0", 0, {kModuleKeyDown}, "9", 0},
        {"one character: blank replaced by '-'", 1, -9, 99, 0, "0", 0, {kModuleKeyDown}, "-", 0},
        {"UP counts a digit up", 0, 0, 99, 0, "15", 1, {kModuleKeyUp}, "16", 1},
        {"UP on the last 9 of an integer gives a blank", 0, 0, 99, 0, "19", 1, {kModuleKeyUp}, "1 ", 1},
        {"UP on the last 9 of a float without point gives '.'", 2, 0, 99, 1, "19", 1, {kModuleKeyUp}, "1.", 1},
        {"format 4 wraps 9 to 0", 4, 0, 999, 3, "009", 2, {kModuleKeyUp}, "000", 2},
        {"format 4 DOWN wraps 0 to 9", 4, 0, 999, 3, "000", 0, {kModuleKeyDown}, "900", 0},
        {"'-' at 0 with a negative minimum", 1, -9, 99, 0, " 5", 0, {'-'}, "-5", 0},
        {"'-' at 0 becomes a blank", 1, -9, 99, 0, "-5", 0, {'-'}, " 5", 0},
        {"a digit replaces the character", 0, 0, 99, 0, "15", 0, {'7'}, "75", 0},
        {"BSP deletes and moves left from 0 to the end", 0, 0, 999, 0, "123", 0, {kModuleKeyBackspace}, "23", 1},
        {"Del on one character gives 0", 0, 0, 999, 0, "7", 0, {kModuleKeyDel}, "0", 0},
        {"Clr gives 0", 0, 0, 999, 0, "123", 2, {kModuleKeyClr}, "0", 0},
        {"format 4 Clr zeroes every digit", 4, 0, 999, 3, "123", 2, {kModuleKeyClr}, "000", 2},
        {"RIGHT on a trailing blank moves it to the front", 0, 0, 999, 0, "5 ", 1, {kModuleKeyRight}, " 5", 0},
        {"RIGHT from a leading blank removes it", 0, 0, 999, 0, " 5", 0, {kModuleKeyRight}, "5", 0},
        {"LEFT on a trailing blank removes it", 0, 0, 999, 0, "5 ", 1, {kModuleKeyLeft}, "5", 0},
        {"LEFT at 0 opens a place in front", 0, 0, 999, 0, "5", 0, {kModuleKeyLeft}, " 5", 0},
        {"a float with point opens a decimal place", 2, 0, 9, 2, "1.5", 2, {kModuleKeyRight}, "1.5 ", 3},
        {"'.' in a float without point", 2, 0, 999, 2, "123", 1, {'.'}, "1.3", 1},
    };
    RunEditCases(cases, SpinNumberKey);
}

TEST(NumberBoxSpin, BlinkXorsTheCaretWith0xFFE0)
{
    NumberBoxRecord record{.id = 100, .rect = {10, 10, 60, 30}, .format = kNumberUnsigned, .touchLook = 1,
                           .frameKind = 20, .maxValue = 99};
    KeyBox box(record, 0);
    box->SetValueUInt(5);
    // Draws "5" so the blink below has pixels to XOR against.
    box->Update();
    // "5" left-aligned at the top of the inset box (11, 11): the highlight is its 8 x 16 cell.
    auto xored = [](Rgb p) { return Rgb{p.b, uint8_t(p.g ^ 252), uint8_t(p.r ^ 248)}; };
    // (18, 26) is the bottom-right pixel of the cell spanning columns 11–18 and rows 11–26. Its
    // neighbours to the right and below lie outside the cell.
    const Rgb corner = box.screen.Px(18, 26), right = box.screen.Px(19, 26), below = box.screen.Px(18, 27);
    box.Key(kModuleKeyEnter);
    EXPECT_EQ(box->GetCaretShown(), 1);
    EXPECT_EQ(box.screen.Px(18, 26), xored(corner));
    EXPECT_EQ(box.screen.Px(19, 26), right) << "one character wide";
    EXPECT_EQ(box.screen.Px(18, 27), below) << "one character tall";
    // Each timer step toggles the highlight and redraws it, so two steps bring back the XORed
    // cell.
    BodyEvent tick = box->TimerStep(false);
    EXPECT_TRUE(tick.drew);
    EXPECT_EQ(box->GetCaretShown(), 0);
    EXPECT_EQ(box.screen.Px(18, 26), corner);
    box->TimerStep(false);
    EXPECT_EQ(box->GetCaretShown(), 1);
    EXPECT_EQ(box.screen.Px(18, 26), xored(corner));
}

// ---- On a page: the line's commands and a link to a neighbour

struct NumberPage {
    NumberPage()
    {
        // A page with two boxes: 300 is fixed point with 2 decimals and links to 301, an unsigned
        // box placed below it.
        TvrPage page = FilledPage(0x0000);
        NumberBoxRecord fixed = Wide(kNumberFixedPoint, 0, 1000, 2);
        fixed.id = 300;
        fixed.link = 301;
        page.frames.push_back(NumberBoxRecordFrame(fixed));
        NumberBoxRecord ints = Wide(kNumberUnsigned, 0, 1000);
        ints.id = 301;
        ints.rect = {2, 30, 100, 49};
        page.frames.push_back(NumberBoxRecordFrame(ints));
        TvrWriter w;
        w.AddPage(page);
        ViewOptions options;
        options.bodyClasses = classes;
        // The rig opens the written page with the number box class. OnInitialUpdate draws it, and
        // clearing the host afterwards leaves only the packets the test itself causes.
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
        rig->host.Clear();
    }
    CTavi_BodyNumberEdit& Find(uint16_t id) { return static_cast<CTavi_BodyNumberEdit&>(*rig->view->FindBody(id)); }

    // Declared before rig, so the class array is built before the constructor uses it and
    // destroyed after the rig.
    std::array<BodyClass, 1> classes{NumberBoxClass()};
    std::unique_ptr<ViewRig> rig;
};

TEST(NumberBoxOnPage, LineWriteReadAndLink)
{
    NumberPage p;
    // Two bytes of body id (0x012C = 300), then the 4-byte scaled integer 1234. Box 300 stores
    // 12.34, and the link hands the float to 301, which truncates it to 12.
    p.rig->view->SetBodyData(std::vector<uint8_t>{0x01, 0x2C, 0x00, 0x00, 0x04, 0xD2}, false);
    EXPECT_EQ(p.Find(300).GetValueBits(), Bits(12.34f));
    EXPECT_EQ(p.Find(301).GetValueBits(), 12u) << "the float reached the linked integer box";
    p.rig->view->ReadBodyData(300, false);
    // The read is logged as one packet: 0xE0, the id, a byte the test pins as 0x22, and the
    // big-endian scaled value 1234.
    EXPECT_EQ(p.rig->host.loggedPackets,
              (std::vector<std::vector<uint8_t>>{{0xE0, 0x01, 0x2C, 0x22, 0x00, 0x00, 0x04, 0xD2}}));
    // Only two value bytes follow the id, so 0x01F4 = 500 is stored unscaled, as 500.0f.
    p.rig->view->SetBodyData(std::vector<uint8_t>{0x01, 0x2C, 0x01, 0xF4}, false);
    EXPECT_EQ(p.Find(300).GetValueBits(), Bits(500.0f)) << "two bytes: SetValueUInt";
}

TEST(NumberBoxOnPage, KeypadCommitReportsAndHandsOn)
{
    NumberPage p;
    CTavi_BodyNumberEdit& box = p.Find(300);
    // A keypad commit stores the float and reports its scaled value: 2.5 × 100 = 250.
    BodyEvent e = box.CommitKeypadValue(Bits(2.5f));
    EXPECT_EQ(box.GetValueBits(), Bits(2.5f));
    ASSERT_TRUE(e.report);
    EXPECT_EQ(e.report->d, (std::array<uint8_t, 4>{0, 0, 0, 250}));
    // Passing the event to the view hands the value on to 301, which truncates 2.5 to 2.
    p.rig->view->AfterBodyEvent(box, e);
    EXPECT_EQ(p.Find(301).GetValueBits(), 2u);
    // 5000 is above the maximum of 1000. The old 2.5 stays and no report is made.
    EXPECT_EQ(box.CommitKeypadValue(Bits(5000.0f)).report, std::nullopt) << "out of range: nothing to report";
    EXPECT_EQ(box.GetValueBits(), Bits(2.5f));
}

} // namespace
} // namespace tavi::test
