// The string box: its record by LEN, its text operations and their limits,
// what it shows for each input type, the touch that asks for the keyboard,
// the update held back while the keyboard is open, the value-box role, and
// the line's read and write through a view.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/body_record.h"
#include "controls/string_box/string_box.h"
#include "display/back_bmp_driver.h"
#include "display/frame_layout.h"
#include "writers/records/string_box_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kW = 120, kH = 40;
constexpr uint16_t kRed = 0xF800, kBlue = 0x001F, kWhite = 0xFFFF;

// A small screen with the backup and text-background buffers, and a box built on it.
struct Screen {
    Screen()
    {
        memory.resize(FrameBytes(kW, kH));
        driver.AttachScreen(kW, kH, memory);
        driver.AllocBackupBuffer();
        driver.AllocLayerBuffers();
    }
    std::unique_ptr<CTavi_BodyStringEdit> Build(const StringBoxRecord& r, uint8_t resMode = 0)
    {
        frame = StringBoxRecordFrame(r);
        std::optional<BodyRecord> record = ReadBodyRecord(frame);
        EXPECT_TRUE(record.has_value());
        BodyClass cls = StringBoxClass();
        std::unique_ptr<CTavi_BodyGlo> body =
            BuildBody(std::span(&cls, 1), *record, BodyContext{&driver, 0, resMode, 1});
        return std::unique_ptr<CTavi_BodyStringEdit>(static_cast<CTavi_BodyStringEdit*>(body.release()));
    }
    void Fill(FrameBufferId id, uint16_t color)
    {
        driver.SelectBuffer(id);
        driver.FillRect565(0, 0, kW - 1, kH - 1, color);
        driver.SelectBuffer(kBufferMain);
    }
    uint32_t Px(uint16_t x, uint16_t y) const { return driver.GetPixel24(x, y, driver.BufferPixels(kBufferMain)); }
    Bytes Main() const
    {
        auto p = driver.BufferPixels(kBufferMain);
        return Bytes(p.begin(), p.end());
    }

    std::vector<uint8_t> memory;
    CTavi_BackBMPDriver driver;
    Bytes frame;
};

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

std::string Shown(const CTavi_BodyStringEdit& box)
{
    auto t = box.GetText();
    return std::string(t.begin(), t.end());
}

// ---- Record

struct LenCase {
    const char* name;
    StringBoxRecord record;
    uint16_t len;
    uint8_t reportToMcu;
    uint16_t link;
    uint16_t keyboard;
    uint16_t textSize;
    uint16_t textFont;
};

// Each case copies `base` through `with` and changes one field, so every other expected value is
// the base default: report flag 1, kNoBody, kNoElement, size 0, font 0x0003. The expected len is
// 27 for the base record and 28, 30, 32 or 35 once the report flag, link, keyboard element or size
// fields are set. For example, size flag 1 with size 24 turns font 0x0003 into 0x0003 | 0x4000 =
// 0x4003. Size flag 0 keeps size 0 and the font unchanged, even with textSize 24 and len 35.
TEST(StringBox, ReadsTheTailByLen)
{
    const StringBoxRecord base{.id = 7, .rect = {1, 2, 100, 30}, .textFont = 0x0003};
    auto with = [&](auto change) {
        StringBoxRecord r = base;
        change(r);
        return r;
    };
    const std::vector<LenCase> cases = {
        {"27: the fixed tail", base, 27, 1, kNoBody, kNoElement, 0, 0x0003},
        {"28: report flag", with([](auto& r) { r.reportToMcu = 0; }), 28, 0, kNoBody, kNoElement, 0, 0x0003},
        {"30: link", with([](auto& r) { r.link = 9; }), 30, 1, 9, kNoElement, 0, 0x0003},
        {"32: keyboard element", with([](auto& r) { r.keyboardElement = 4; }), 32, 1, kNoBody, 4, 0, 0x0003},
        {"35: vector size, font gets bit 14",
         with([](auto& r) { r.sizeFlag = 1, r.textSize = 24; }), 35, 1, kNoBody, kNoElement, 24, 0x4003},
        {"35: font 0xFFFF becomes 0xC002",
         with([](auto& r) { r.textFont = 0xFFFF, r.sizeFlag = 2, r.textSize = 16; }), 35, 1, kNoBody, kNoElement,
         16, 0xC002},
        {"35: flag 0 keeps the bitmap fonts",
         with([](auto& r) { r.sizeFlag = 0, r.textSize = 24; }), 35, 1, kNoBody, kNoElement, 0, 0x0003},
    };
    // Each case gets a fresh Screen, so one case's frame and buffers never reach the next. Every
    // parsed box must also start with limit 128, empty text and the idle edit state.
    for (const LenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        auto box = s.Build(c.record);
        ASSERT_TRUE(box);
        EXPECT_EQ(ReadBodyRecord(s.frame)->len, c.len);
        EXPECT_EQ(box->ReportToMcu, c.reportToMcu);
        EXPECT_EQ(box->LinkBodyID, c.link);
        EXPECT_EQ(box->GetKeyboardElement(), c.keyboard);
        EXPECT_EQ(box->OwnKeyboardElement(), c.keyboard);
        EXPECT_EQ(box->GetTextSize(), c.textSize);
        EXPECT_EQ(box->GetTextFont(), c.textFont);
        EXPECT_EQ(box->GetMaxLength(), 128);
        EXPECT_EQ(box->GetLength(), 0);
        EXPECT_EQ(box->GetEditState(), kStringIdle);
    }
}

// The record sets limit and align together; reading both back shows that neither field shifts the
// other.
TEST(StringBox, MaxLengthAndAlignAreInRecordOrder)
{
    Screen s;
    auto box = s.Build({.id = 1, .rect = {0, 0, 50, 20}, .maxLength = 20, .align = 0x12});
    EXPECT_EQ(box->GetMaxLength(), 20);
    EXPECT_EQ(box->GetAlign(), 0x12);
}

// ---- Text operations

struct SetTextCase {
    const char* name;
    uint8_t maxLength;
    Bytes source;
    size_t expected;
};

// SetText copies until the source ends, a NUL appears or the limit is reached, whichever comes
// first. A limit above 128 is held to 128. "abc\0d" keeps 3 bytes and drops the 'd'. With limit 3
// over 'a',D6,D0,D6,D0 the cut falls after 3 bytes, splitting the second pair, and no byte is
// given back. Each case, even limit 0, expects a NUL just behind the text and the changed mark set
// to 1.
TEST(StringBox, SetTextStopsAtTheEndTheNulOrTheLimit)
{
    Bytes nul = Text("abc");
    nul.push_back(0);
    nul.push_back('d');
    const std::vector<SetTextCase> cases = {
        {"200 bytes into 20", 20, Bytes(200, 'x'), 20},
        {"stops at the NUL", 20, nul, 3},
        {"stops at the source's end", 20, Text("ab"), 2},
        {"limit 200 acts as 128", 200, Bytes(200, 'x'), 128},
        {"limit 0 keeps nothing", 0, Text("ab"), 0},
        {"cut inside a double-byte character", 3, {'a', 0xD6, 0xD0, 0xD6, 0xD0}, 3},
    };
    for (const SetTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        auto box = s.Build({.id = 1, .rect = {0, 0, 50, 20}, .maxLength = c.maxLength});
        box->SetText(c.source);
        EXPECT_EQ(box->GetLength(), c.expected);
        EXPECT_EQ(box->GetTextBuffer()[c.expected], 0) << "the NUL behind the text";
        EXPECT_EQ(box->GetChanged(), 1);
    }
}

// Indices 2 and 5 lie past the new end of "xy" but inside the old "abcdef", so both zeros prove
// the old tail was wiped, not just ended by one NUL.
TEST(StringBox, SetTextShorterClearsTheOldTail)
{
    Screen s;
    auto box = s.Build({.id = 1, .rect = {0, 0, 50, 20}});
    box->SetText(Text("abcdef"));
    box->SetText(Text("xy"));
    EXPECT_EQ(Shown(*box), "xy");
    EXPECT_EQ(box->GetTextBuffer()[2], 0);
    EXPECT_EQ(box->GetTextBuffer()[5], 0);
}

// With limit 3, the fourth AppendChar finds the text full and is ignored, so "abcd" leaves "abc"
// with its NUL at index 3.
TEST(StringBox, AppendCharStopsAtTheLimit)
{
    Screen s;
    auto box = s.Build({.id = 1, .rect = {0, 0, 50, 20}, .maxLength = 3});
    for (char c : std::string("abcd"))
        box->AppendChar(uint8_t(c));
    EXPECT_EQ(Shown(*box), "abc");
    EXPECT_EQ(box->GetTextBuffer()[3], 0);
}

// `changed` is the mark expected after DeleteLastChar; the test clears it first, so a 1 can only
// come from the delete itself.
struct DeleteCase {
    const char* name;
    Bytes before;
    Bytes after;
    uint8_t changed;
};

// A byte at 0x80 or above before the last byte is taken as a lead, and the pair is removed
// together: 'a',D6,D0 becomes "a". A lone lead byte at the end removes the byte before it too:
// 'a','b',B0 becomes "a". Alone it is removed by itself. Deleting from empty text leaves the mark
// at 0. The two zero checks show the removed bytes are cleared, not just cut off by one NUL.
TEST(StringBox, DeleteLastCharTakesWholeCharacters)
{
    const std::vector<DeleteCase> cases = {
        {"ASCII byte", Text("abc"), Text("ab"), 1},
        {"GBK pair", {'a', 0xD6, 0xD0}, Text("a"), 1},
        {"lone lead byte alone", {0xB0}, {}, 1},
        {"lone lead byte goes with the byte before it", {'a', 'b', 0xB0}, Text("a"), 1},
        {"empty text", {}, {}, 0},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        auto box = s.Build({.id = 1, .rect = {0, 0, 50, 20}});
        box->SetText(c.before);
        box->ClearChangedForTest();
        box->DeleteLastChar();
        EXPECT_EQ(Bytes(box->GetText().begin(), box->GetText().end()), c.after);
        EXPECT_EQ(box->GetTextBuffer()[c.after.size()], 0);
        EXPECT_EQ(box->GetTextBuffer()[c.after.size() + 1], 0);
        EXPECT_EQ(box->GetChanged(), c.changed);
    }
}

// ---- Drawing

// A black box with a white frame of width 1 on a red page, text in the 6 x 10 font.
StringBoxRecord DrawnBox(uint8_t type)
{
    // The corners (10,5) and (89,24) are the pixels the drawing and update tests probe for the
    // white frame edge.
    return {.id = 1, .rect = {10, 5, 89, 24}, .inputType = type, .frameKind = 0, .frameColor = kWhite,
            .textFont = 0x8000, .textColor = kWhite, .align = 0x10};
}

// The reference box of type none shows a literal "****", and its screen is the expected image.
// Each password type given "1234" must match it byte for byte, one star per stored byte, while
// GetText still returns the digits.
TEST(StringBox, PasswordTypesShowOneStarPerByte)
{
    Screen stars;
    stars.Fill(kBufferMain, kRed);
    auto reference = stars.Build(DrawnBox(kStringTypeNone));
    reference->SetText(Text("****"));
    reference->Draw();
    for (uint8_t type : {kStringTypePassword, kStringTypeDigitPassword}) {
        SCOPED_TRACE(int(type));
        Screen s;
        s.Fill(kBufferMain, kRed);
        auto box = s.Build(DrawnBox(type));
        box->SetText(Text("1234"));
        box->Draw();
        EXPECT_EQ(s.Main(), stars.Main());
        EXPECT_EQ(Shown(*box), "1234") << "the text itself is kept";
    }
}

// The expected image is an empty box of type none. Type 9 given "1234" must equal it, so only
// frame and background are drawn. ReadValue still returns the length byte 4 followed by the four
// digits.
TEST(StringBox, TypeNineAndAboveDrawsTheFrameButNoText)
{
    Screen empty;
    empty.Fill(kBufferMain, kRed);
    empty.Build(DrawnBox(kStringTypeNone))->Draw();
    Screen s;
    s.Fill(kBufferMain, kRed);
    auto box = s.Build(DrawnBox(9));
    box->SetText(Text("1234"));
    box->Draw();
    EXPECT_EQ(s.Main(), empty.Main());
    EXPECT_EQ(s.Px(10, 5), Widen565To32(kWhite)) << "the frame";
    EXPECT_EQ(s.Px(11, 6), Widen565To32(kRed)) << "inside the frame the page shows";
    EXPECT_EQ(box->ReadValue(), (Bytes{4, '1', '2', '3', '4'})) << "and reports its text";
}

// The glyph is checked loosely: more than 10 white pixels in columns 11-16, rows 6-23, rather than
// an exact bitmap. (40,15) staying red shows no further glyph was drawn.
TEST(StringBox, TextIsDrawnInsideTheFrame)
{
    Screen s;
    s.Fill(kBufferMain, kRed);
    auto box = s.Build(DrawnBox(kStringTypeText));
    box->SetText(Text("H"));
    box->Draw();
    // 'H' of the 6 x 10 font, left-aligned at x = 11, centred in rows 6-23.
    uint32_t ink = 0;
    for (uint16_t y = 6; y <= 23; ++y)
        for (uint16_t x = 11; x <= 16; ++x)
            ink += s.Px(x, y) == Widen565To32(kWhite);
    EXPECT_GT(ink, 10u);
    EXPECT_EQ(s.Px(40, 15), Widen565To32(kRed)) << "nothing beyond the one character";
}

struct BackgroundCase {
    const char* name;
    uint8_t resMode;
    uint8_t frameKind;
    // The page is red in main and the other colour in backup, so each probed pixel tells which
    // source was drawn there.
    uint16_t inside;     // expected at (12, 7), inside the frame
    uint16_t frameEdge;  // expected at (10, 5)
};

// Kind 2 draws only the frame, so the inside stays red, unless resource mode 1 fills with
// backColor first. Kind 9 fills the whole rectangle, edge included, with blue. Kind 16 copies the
// backup under the rectangle, so even the edge pixel shows the backup colour.
TEST(StringBox, BackgroundByFrameKindAndResourceMode)
{
    const std::vector<BackgroundCase> cases = {
        {"frame only", 0, 2, kRed, kWhite},
        {"resource mode 1 fills then frames", 1, 2, kBlue, kWhite},
        {"fill kind", 0, 9, kBlue, kBlue},
        {"page background kind restores the backup", 0, 16, 0x07E0, 0x07E0},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        s.Fill(kBufferMain, kRed);
        s.Fill(kBufferBackup, 0x07E0);
        StringBoxRecord r = DrawnBox(kStringTypeText);
        r.frameKind = c.frameKind;
        r.backColor = kBlue;
        s.Build(r, c.resMode)->Draw();
        EXPECT_EQ(s.Px(12, 7), Widen565To32(c.inside));
        EXPECT_EQ(s.Px(10, 5), Widen565To32(c.frameEdge));
    }
}

TEST(StringBox, HiddenBoxDrawsNothing)
{
    Screen s;
    s.Fill(kBufferMain, kRed);
    auto box = s.Build(DrawnBox(kStringTypeText));
    // Once hidden, Draw must leave even the frame corner red.
    box->SetState(kBodyHidden);
    box->Draw();
    EXPECT_EQ(s.Px(10, 5), Widen565To32(kRed));
}

// ---- Touch

TouchEvent Touch(uint8_t kind, uint16_t x, uint16_t y)
{
    // Only kind and position are set; the report code and body id are filled in by OnTouch, as the
    // tap test checks after release.
    TouchEvent t;
    t.kind = kind;
    t.x = x;
    t.y = y;
    return t;
}

// The full tap sequence runs as follows. A press inside the box is consumed, enters the pressed
// state and XORs the select frame. A drag inside is held. The release returns kTouchOpenKeyboard,
// undraws the frame, enters the keyboard-open state and stamps the release with the released code
// and body id 1. TouchResult then asks for the keyboard instead of reporting. The request carries
// a limit of 128 rather than the record's 200, and a position of (89,24), the rectangle's
// lower-right corner.
TEST(StringBox, TapAsksForTheKeyboard)
{
    Screen s;
    s.Fill(kBufferMain, kRed);
    StringBoxRecord r = DrawnBox(kStringTypeChinese);
    r.touchLook = 0x12; // frame of width 2, inset 1
    r.keyboardElement = 3;
    r.maxLength = 200;
    auto box = s.Build(r);
    box->SetText(Text("ab"));
    box->Draw();
    // The select frame of width 2 lies around the look's rectangle (11, 6)-(88, 23).
    uint32_t before = s.Px(9, 4);

    TouchEvent press = Touch(kTouchPress, 20, 10);
    EXPECT_EQ(box->OnTouch(press), kTouchConsumed);
    EXPECT_EQ(box->GetEditState(), kStringPressed);
    EXPECT_NE(s.Px(9, 4), before) << "the XOR frame, inset 1";
    TouchEvent drag = Touch(kTouchDrag, 21, 10);
    EXPECT_EQ(box->OnTouch(drag), kTouchHeld);

    TouchEvent release = Touch(kTouchRelease, 21, 10);
    uint8_t result = box->OnTouch(release);
    EXPECT_EQ(result, kTouchOpenKeyboard);
    EXPECT_EQ(s.Px(9, 4), before) << "the look is undrawn";
    EXPECT_EQ(box->GetEditState(), kStringKeyboardOpen);
    EXPECT_EQ(release.reportCode, kReportReleased);
    EXPECT_EQ(release.bodyId, 1);

    BodyEvent event = box->TouchResult(result, release);
    EXPECT_FALSE(event.report.has_value()) << "the commit reports, not the tap";
    ASSERT_TRUE(event.openKeyboard.has_value());
    EXPECT_EQ(event.openKeyboard->text, Text("ab"));
    EXPECT_EQ(event.openKeyboard->inputType, kStringTypeChinese);
    EXPECT_EQ(event.openKeyboard->maxLength, 128);
    EXPECT_EQ(event.openKeyboard->x, 89);
    EXPECT_EQ(event.openKeyboard->y, 24);
    EXPECT_EQ(event.openKeyboard->keyboardElement, 3);

    TouchEvent again = Touch(kTouchPress, 20, 10);
    // While the keyboard state holds, every touch is refused; only OnPopupClosed returns the box
    // to idle.
    EXPECT_EQ(box->OnTouch(again), kTouchNotMine) << "waiting for the keyboard";
    box->OnPopupClosed();
    EXPECT_EQ(box->GetEditState(), kStringIdle);
}

// Look 9 XOR-fills, so the pressed pixel reads red XOR white. Dragging outside undraws it: the
// whole screen equals the copy taken before the press, and the state drops to idle. After that, a
// release outside, or a release inside with no press, is not the box's.
TEST(StringBox, LeavingThePressedBoxUndrawsTheLook)
{
    Screen s;
    s.Fill(kBufferMain, kRed);
    StringBoxRecord r = DrawnBox(kStringTypeText);
    r.touchLook = 9; // XOR fill
    auto box = s.Build(r);
    Bytes before = s.Main();
    TouchEvent press = Touch(kTouchPress, 20, 10);
    box->OnTouch(press);
    EXPECT_EQ(s.Px(20, 10), Widen565To32(kRed) ^ Widen565To32(kWhite));
    TouchEvent out = Touch(kTouchDrag, 100, 30);
    EXPECT_EQ(box->OnTouch(out), kTouchConsumed);
    EXPECT_EQ(box->GetEditState(), kStringIdle);
    EXPECT_EQ(s.Main(), before);
    TouchEvent elsewhere = Touch(kTouchRelease, 100, 30);
    EXPECT_EQ(box->OnTouch(elsewhere), kTouchNotMine);
    TouchEvent releaseIdle = Touch(kTouchRelease, 20, 10);
    EXPECT_EQ(box->OnTouch(releaseIdle), kTouchNotMine) << "a release without a press";
}

// Look 0x30 gives no touch look, so the press is refused. ShowValueOf returns true and makes the
// box a value box, which refuses the same press even with a look.
TEST(StringBox, NoTouchWithoutALookOrAsAValueBox)
{
    Screen s;
    StringBoxRecord r = DrawnBox(kStringTypeText);
    r.touchLook = 0x30;
    auto noLook = s.Build(r);
    TouchEvent t = Touch(kTouchPress, 20, 10);
    EXPECT_EQ(noLook->OnTouch(t), kTouchNotMine);
    auto valueBox = s.Build(DrawnBox(kStringTypeText));
    EXPECT_TRUE(valueBox->ShowValueOf(50));
    EXPECT_EQ(valueBox->OnTouch(t), kTouchNotMine);
}

// ---- Update

TEST(StringBox, UpdateWaitsWhileTheKeyboardIsOpen)
{
    Screen s;
    s.Fill(kBufferMain, kRed);
    s.Fill(kBufferBackup, kRed);
    auto box = s.Build(DrawnBox(kStringTypeText));
    box->Draw();
    TouchEvent press = Touch(kTouchPress, 20, 10), release = Touch(kTouchRelease, 20, 10);
    box->OnTouch(press);
    box->OnTouch(release);
    Bytes before = s.Main();
    box->WriteValue({.value = Text("HH")});
    EXPECT_EQ(Shown(*box), "HH") << "stored at once";
    EXPECT_EQ(box->Update(), 0);
    EXPECT_EQ(s.Main(), before);
    EXPECT_EQ(box->GetChanged(), 1) << "the mark stays";
    box->OnPopupClosed();
    EXPECT_EQ(box->Update(), kUpdateDrawn);
    EXPECT_NE(s.Main(), before);
    EXPECT_EQ(box->Update(), 0) << "drawn once";
}

// No Draw came first, yet (60,15) inside the frame shows the backup colour, not the red page.
// Update therefore copies the backup under the box before drawing frame and text.
TEST(StringBox, UpdateRestoresThePageUnderAFrame)
{
    Screen s;
    s.Fill(kBufferMain, kRed);
    s.Fill(kBufferBackup, 0x07E0);
    auto box = s.Build(DrawnBox(kStringTypeText));
    box->SetText(Text("x"));
    EXPECT_EQ(box->Update(), kUpdateDrawn);
    EXPECT_EQ(s.Px(60, 15), Widen565To32(0x07E0));
    EXPECT_EQ(s.Px(10, 5), Widen565To32(kWhite));
}

// ---- Value box

TEST(StringBox, ValueBoxDrawsOnlyItsTextOverTheBar)
{
    Screen s;
    s.Fill(kBufferMain, kRed);
    s.Fill(kBufferTextBack, kBlue); // the bar's picture
    auto box = s.Build(DrawnBox(kStringTypeText));
    box->ShowValueOf(40);
    box->SetText(Text("H"));
    Bytes before = s.Main();
    box->Draw();
    EXPECT_EQ(s.Main(), before) << "Draw draws nothing";
    EXPECT_EQ(box->GetChanged(), 0);

    box->DrawShownValue();
    EXPECT_EQ(s.Px(10, 5), Widen565To32(kRed)) << "no frame, no background";
    EXPECT_NE(s.Main(), before);

    EXPECT_TRUE(box->MarkShownValueChanged());
    EXPECT_EQ(box->Update(), kUpdateDrawn);
    EXPECT_EQ(s.Px(10, 5), Widen565To32(kBlue)) << "the bar's picture under the text";
    EXPECT_EQ(s.Px(89, 24), Widen565To32(kBlue));

    auto plain = s.Build(DrawnBox(kStringTypeText));
    EXPECT_FALSE(plain->MarkShownValueChanged());
}

// ---- Value operations

TEST(StringBox, ValueOperationsAppendDeleteClearAndCopy)
{
    Screen s;
    auto box = s.Build(DrawnBox(kStringTypeText));
    BodyEvent add = box->ApplyOp(kOpAdd, BodyValue::Integer('A'));
    box->ApplyOp(kOpAdd, BodyValue::Integer(0x142)); // the low byte
    EXPECT_EQ(Shown(*box), "AB");
    EXPECT_TRUE(add.refresh);
    ASSERT_TRUE(add.passOn.has_value());
    EXPECT_EQ(add.passOn->text, "A");

    BodyEvent sub = box->ApplyOp(kOpSubtract, BodyValue::Integer(0));
    EXPECT_EQ(Shown(*box), "A");
    EXPECT_EQ(sub.passOn->text, "A");

    BodyEvent set = box->ApplyOp(kOpSet, BodyValue::Text("copied"));
    EXPECT_EQ(Shown(*box), "copied");
    EXPECT_FALSE(set.passOn.has_value()) << "a copy goes no further by itself";
    EXPECT_FALSE(set.refresh);

    BodyEvent reset = box->ApplyOp(kOpReset, BodyValue::Integer(0));
    EXPECT_EQ(box->GetLength(), 0);
    EXPECT_TRUE(reset.refresh);
    EXPECT_TRUE(reset.passOn->IsText());
    BodyEvent again = box->ApplyOp(kOpReset, BodyValue::Integer(0));
    EXPECT_FALSE(again.refresh) << "an empty text stays as it was";
}

// ---- Line and panel writes

TEST(StringBox, LineWriteTakesAtMost127BytesAndAnEmptyWriteClears)
{
    Screen s;
    auto box = s.Build(DrawnBox(kStringTypeText));
    Bytes long130(130, 'x');
    BodyEvent e = box->WriteValue({.value = long130});
    EXPECT_EQ(box->GetLength(), 127);
    EXPECT_TRUE(e.refresh);
    EXPECT_EQ(e.passOn->text.size(), 127u);
    box->WriteValue({.value = {}});
    EXPECT_EQ(box->GetLength(), 0);
    Bytes mirrored{3, 'a', 'b', 'c', 'd'};
    box->WriteValue({.value = mirrored, .mirrored = true});
    EXPECT_EQ(Shown(*box), "abc") << "a real module's length byte counts";
    Bytes lying{9, 'a'};
    box->WriteValue({.value = lying, .mirrored = true});
    EXPECT_EQ(Shown(*box), "a") << "never past the packet";
}

// The panel text is cut to 121 of 130 bytes, and the packet carries the same 121 bytes. An empty
// text is still taken and sends an empty packet, marked to go out even though empty.
TEST(StringBox, PanelWriteSendsTheTextEvenWhenEmpty)
{
    Screen s;
    auto box = s.Build(DrawnBox(kStringTypeText));
    PanelWrite w;
    w.fields.text = Bytes(130, 'y');
    PanelWriteResult r = box->WritePanelValue(w);
    EXPECT_EQ(box->GetLength(), 121);
    EXPECT_EQ(r.packet, Bytes(121, 'y'));
    EXPECT_TRUE(r.event.passOn.has_value());
    w.fields.text.clear();
    r = box->WritePanelValue(w);
    EXPECT_TRUE(r.event.taken);
    EXPECT_TRUE(r.packet.empty());
    EXPECT_TRUE(r.sendWhenEmpty);
}

// ---- Through a view: the executor's read (0xE0) and write (0xE5) rows

struct BoxView {
    explicit BoxView(uint8_t maxLength = 128)
    {
        TvrPage page = FilledPage(0x0000);
        // A one-page view with a single string box, id 0x0123, whose limit comes from the
        // constructor.
        page.frames.push_back(StringBoxRecordFrame({.id = 0x0123, .rect = {10, 10, 200, 40}, .maxLength = maxLength}));
        TvrWriter w;
        w.AddPage(page);
        ViewOptions options;
        options.bodyClasses = classes;
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
        // Clearing the host after OnInitialUpdate means each test sees only the packets and
        // presents its own calls cause.
        rig->host.Clear();
        rig->host.loggedPackets.clear();
    }
    void Write(const Bytes& text)
    {
        // The body id is sent high byte first, 0x01 then 0x23, and the text follows it unchanged.
        Bytes data{0x01, 0x23};
        data.insert(data.end(), text.begin(), text.end());
        rig->view->SetBodyData(data, false);
    }
    Bytes Read()
    {
        // The log is cleared first, so the answer is the last packet from this read alone; with no
        // packet the result is empty.
        rig->host.loggedPackets.clear();
        rig->view->ReadBodyData(0x0123, false);
        return rig->host.loggedPackets.empty() ? Bytes{} : rig->host.loggedPackets.back();
    }
    // Members are destroyed in reverse order, so rig, declared after classes, goes before the
    // classes its options were given.
    std::array<BodyClass, 1> classes{StringBoxClass()};
    std::unique_ptr<ViewRig> rig;
};

TEST(StringBox, ExecutorWritesAndReadsTheText)
{
    BoxView v;
    v.Write(Text("hello"));
    // The answer is 0xE0, the two id bytes, a fixed 0x23 byte, the length, then the text: "hello"
    // gives 5 and five bytes. An empty write answers length 0 with no text.
    EXPECT_EQ(v.Read(), (Bytes{0xE0, 0x01, 0x23, 0x23, 5, 'h', 'e', 'l', 'l', 'o'}));
    EXPECT_GT(v.rig->host.presents, 0) << "the update pass drew the new text";
    v.Write({});
    EXPECT_EQ(v.Read(), (Bytes{0xE0, 0x01, 0x23, 0x23, 0}));
}

TEST(StringBox, ExecutorAnswersALongTextWhole)
{
    BoxView v;
    v.Write(Bytes(127, 'q'));
    Bytes answer = v.Read();
    // 127 bytes come back whole: 1 + 3 + 1 + 127 = 132 bytes, with the length 127 at index 4.
    ASSERT_EQ(answer.size(), 1u + 3 + 1 + 127);
    EXPECT_EQ(answer[4], 127);
    EXPECT_EQ(Bytes(answer.begin() + 5, answer.end()), Bytes(127, 'q'));
}

TEST(StringBox, ExecutorAnswerIsCutToTheBoxMaximum)
{
    // With limit 10, a 50-byte write answers length 10 and exactly ten 'z' bytes.
    BoxView v(10);
    v.Write(Bytes(50, 'z'));
    Bytes answer = v.Read();
    EXPECT_EQ(answer, (Bytes{0xE0, 0x01, 0x23, 0x23, 10, 'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z'}));
}

} // namespace
} // namespace tavi::test
