// The touch area: its record by LEN, its pressed looks (a press and its
// release leave the face as it was), touch, focus and Enter, and the end of a
// key click on its timer.

#include <gtest/gtest.h>

#include <string>

#include "controls/touch_area/touch_area.h"
#include "tests/controls/button_screen.h"
#include "writers/records/touch_area_record.h"

namespace tavi::test {
namespace {

// The rectangle covers (10,10)-(41,29), 32 x 20 pixels, and is used for any record whose x1 is 0.
const BodyClass kClass = TouchAreaClass();
constexpr RecordRect kRect{10, 10, 41, 29};

std::vector<uint8_t> Text(const std::string& s)
{
    return {s.begin(), s.end()};
}

// Each area gets id 120 and is built on a black page with the given touch setting. It is drawn
// once, so every test starts from its finished face.
struct Area {
    explicit Area(TouchAreaRecord record, uint8_t touch = 1)
    {
        record.id = 120;
        if (record.rect.x1 == 0)
            record.rect = kRect;
        screen.Page(0x0000);
        body = screen.Build<CTavi_BodyTouchArea>(kClass, TouchAreaRecordFrame(record), touch);
        if (body)
            body->Draw();
    }
    uint8_t Touch(uint8_t kind, uint16_t x, uint16_t y)
    {
        // The event is kept in last because the area writes its report code and body id into it,
        // and the touch tests read them from there.
        last = TouchEvent{kind, x, y};
        return body->OnTouch(last);
    }
    // A key defaults to Enter, so a test passes only the key event.
    uint16_t Key(uint8_t event, uint8_t key = kModuleKeyEnter) { return body->OnKey(KeyInput{key, event}); }

    ButtonScreen screen;
    std::unique_ptr<CTavi_BodyTouchArea> body;
    TouchEvent last;
};

// ---- Record

// The caption is set apart from the designated fields: GCC 12 at -O3 takes a
// vector set in a designated initializer of this table for uninitialized.
TouchAreaRecord Captioned(const std::string& caption, TouchAreaRecord record = {})
{
    record.caption = Text(caption);
    return record;
}

struct RecordCase {
    const char* name;
    TouchAreaRecord record;
    std::string caption;
    uint16_t firstFont;
    uint16_t vectorSize;
    uint8_t radius;
    uint8_t reportToMcu;
};

TEST(TouchArea, RecordFieldsByLen)
{
    const std::string twentyFive = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    // A missing report byte defaults to 1. A caption of 25 bytes keeps 20, and a length of 10 past
    // the record's end keeps the 3 bytes present. A vector size turns 0xFFFF into 0xC002 and 5
    // into 0x4005. The corner radius is kept for face styles 1 and 100 and dropped for 0 and 101.
    const RecordCase cases[] = {
        {"shortest", Captioned("OK"), "OK", 0x8001, 0, 0, 1},
        {"report byte", Captioned("OK", {.reportToMcu = 0}), "OK", 0x8001, 0, 0, 0},
        {"caption of 25 keeps 20", Captioned(twentyFive), twentyFive.substr(0, 20), 0x8001, 0, 0, 1},
        {"length beyond the record", Captioned("abc", {.captionLength = 10}), "abc", 0x8001, 0, 0, 1},
        {"empty caption", {}, "", 0x8001, 0, 0, 1},
        {"vector size, no font", {.firstFont = 0xFFFF, .vectorSize = 24}, "", 0xC002, 24, 0, 1},
        {"vector size, font 5", {.firstFont = 0x0005, .vectorSize = 24}, "", 0x4005, 24, 0, 1},
        {"radius on a frame", {.faceStyle = 1, .cornerRadius = 6}, "", 0x8001, 0, 6, 1},
        {"radius on no face", {.faceStyle = 0, .cornerRadius = 6}, "", 0x8001, 0, 0, 1},
        {"radius on a bevel", {.faceStyle = 101, .cornerRadius = 6}, "", 0x8001, 0, 0, 1},
        {"radius and report", {.faceStyle = 100, .reportToMcu = 0, .cornerRadius = 4}, "", 0x8001, 0, 4, 0},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Area a(c.record);
        ASSERT_TRUE(a.body);
        auto caption = a.body->Caption();
        EXPECT_EQ(std::string(caption.begin(), caption.end()), c.caption);
        // The caption text must end with a 0 byte just after the caption.
        EXPECT_EQ(a.body->GetCaptionText()[caption.size()], 0);
        EXPECT_EQ(a.body->GetFirstFont(), c.firstFont);
        EXPECT_EQ(a.body->GetVectorSize(), c.vectorSize);
        EXPECT_EQ(a.body->GetCornerRadius(), c.radius);
        EXPECT_EQ(a.body->ReportToMcu, c.reportToMcu);
        EXPECT_EQ(a.body->LinkBodyID, kNoBody);
        EXPECT_EQ(a.body->GetPressState(), kPressIdle);
    }
}

// ---- Looks

TEST(TouchArea, SolidFaceAndItsInvertedInside)
{
    // Face style 100 is filled with 0x001F, which reads back as 248,0,0. DrawState(true) shows
    // look 0x19, whose XOR covers (11,11)-(40,28) and leaves the one-pixel border at x 10 and 41
    // and y 10 and 29.
    Area a({.pressedLook = 0x19, .faceStyle = 100, .fillColor = 0x001F});
    EXPECT_EQ(a.screen.Px(10, 10), (ScreenPixel{248, 0, 0}));
    EXPECT_EQ(a.screen.Px(9, 10), (ScreenPixel{0, 0, 0})) << "nothing outside the rectangle";
    a.body->DrawState(true);
    EXPECT_EQ(a.screen.Px(10, 10), (ScreenPixel{248, 0, 0})) << "the inset of 1 is left";
    EXPECT_EQ(a.screen.Px(11, 11), (ScreenPixel{0, 252, 248})) << "248,0,0 XOR 248,252,248";
    EXPECT_EQ(a.screen.Px(40, 28), (ScreenPixel{0, 252, 248}));
    EXPECT_EQ(a.screen.Px(41, 29), (ScreenPixel{248, 0, 0}));
}

struct LookCase {
    const char* name;
    uint8_t faceStyle;
    uint8_t look;
    uint8_t radius;
};

TEST(TouchArea, APressAndItsReleaseLeaveTheFaceByteForByte)
{
    // Each case pairs a face style with a pressed look, some with rounded corners, and puts a
    // two-letter caption on top. The release must return every byte of the screen, caption
    // included, to the face drawn first.
    const LookCase cases[] = {
        {"square frame look", 2, 0x13, 0},
        {"inverted inside", 100, 0x2A, 0},
        {"translucent face", 50, 0x0F, 0},
        {"rounded frame look", 5, 0x14, 3},
        {"rounded inside", 100, 0x09, 6},
        {"bevel redrawn", 103, 0x02, 0},
        {"bevel inside", 103, 0x0A, 0},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        TouchAreaRecord record{.pressedLook = c.look, .faceStyle = c.faceStyle, .frameColor = 0xF800,
                               .fillColor = 0x7BEF, .caption = Text("Go")};
        // A radius is set only when the case gives one, so the others keep the record's default.
        if (c.radius)
            record.cornerRadius = c.radius;
        Area a(record);
        std::vector<uint8_t> face = a.screen.Bytes();
        EXPECT_EQ(a.Touch(kTouchPress, 20, 20), kTouchConsumed);
        EXPECT_NE(a.screen.Bytes(), face) << "the pressed look shows";
        EXPECT_EQ(a.Touch(kTouchRelease, 20, 20), kTouchConsumed);
        EXPECT_EQ(a.screen.Bytes(), face);
    }
}

TEST(TouchArea, ARoundedFaceTooSmallForItsCornersDrawsNothing)
{
    // The face is 6 x 6 pixels with corners of 5. The screen stays as black as the page, so not
    // even the fill is drawn.
    Area a({.rect = {10, 10, 15, 15}, .faceStyle = 100, .fillColor = 0xFFFF, .cornerRadius = 5});
    std::vector<uint8_t> black(a.screen.Bytes().size(), 0);
    EXPECT_EQ(a.screen.Bytes(), black);
}

// ---- Touch

struct TouchStep {
    uint8_t kind;
    uint16_t x, y;
    uint8_t result;
    uint8_t code;
};

struct TouchCase {
    const char* name;
    uint8_t flags;
    std::vector<TouchStep> steps;
};

TEST(TouchArea, TouchSequences)
{
    // Result 1 is consumed, 2 comes from a drag inside and 0 means not its. Code 2 reports a press
    // and 1 a release, sent only when flag 0x02 or 0x01 is set. The corners 10,10 and 41,29 count
    // as inside, and x 9 or 42 and y 30 do not. A drag out of a pressed area releases it and
    // claims the drag, so the later release is not its.
    const TouchCase cases[] = {
        {"press, drag inside, release; both reports", 0x03,
         {{kTouchPress, 20, 20, 1, 2}, {kTouchDrag, 25, 22, 2, 0}, {kTouchRelease, 25, 22, 1, 1}}},
        {"release only", 0x01, {{kTouchPress, 10, 10, 1, 0}, {kTouchRelease, 41, 29, 1, 1}}},
        {"press only", 0x02, {{kTouchPress, 41, 29, 1, 2}, {kTouchRelease, 41, 29, 1, 0}}},
        {"dragged out: released and claimed", 0x03,
         {{kTouchPress, 20, 20, 1, 2}, {kTouchDrag, 42, 20, 1, 1}, {kTouchRelease, 42, 20, 0, 0}}},
        {"a drag into it presses", 0x02, {{kTouchDrag, 20, 20, 1, 2}}},
        {"a release alone is not its", 0x03, {{kTouchRelease, 20, 20, 0, 0}}},
        {"outside", 0x03, {{kTouchPress, 9, 20, 0, 0}, {kTouchRelease, 20, 30, 0, 0}}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Area a({.reportFlags = c.flags, .faceStyle = 100});
        for (const TouchStep& s : c.steps) {
            EXPECT_EQ(a.Touch(s.kind, s.x, s.y), s.result);
            EXPECT_EQ(a.last.reportCode, s.code);
            // The body id is written only with a report.
            if (s.code) {
                EXPECT_EQ(a.last.bodyId, 120);
            }
        }
    }
}

TEST(TouchArea, ATouchReportIsOfItsTypeWithTheCodeFirst)
{
    // The report holds 0, the id 120, the type 0x20 and code 2 for a press, followed by zeros.
    Area a({.reportFlags = 0x02});
    a.Touch(kTouchPress, 20, 20);
    BodyEvent e = a.body->TouchResult(kTouchConsumed, a.last);
    ASSERT_TRUE(e.report);
    EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{0, 120, 0x20, 2, 0, 0, 0}));
    EXPECT_TRUE(e.drew);
    EXPECT_TRUE(e.followUp);
}

TEST(TouchArea, AFullDrawEndsAPressWithoutAReport)
{
    // A full Draw resets the press state to idle, so the release that follows is kTouchNotMine.
    Area a({.faceStyle = 100});
    a.Touch(kTouchPress, 20, 20);
    a.body->Draw();
    EXPECT_EQ(a.body->GetPressState(), kPressIdle);
    EXPECT_EQ(a.Touch(kTouchRelease, 20, 20), kTouchNotMine);
}

// ---- Focus and keys

struct KeyCase {
    uint8_t flags;
    uint16_t click, press, release;
};

TEST(TouchArea, EnterResultsByReportFlags)
{
    // A press returns 0x40, a release 0x40 and a click 0x80. Flag 0x02 adds 2 to the press and the
    // click, and flag 0x01 adds 1 to the release. A click with flag 0x01 alone stays 0x80.
    const KeyCase cases[] = {
        {0x00, 0x80, 0x40, 0x40},
        {0x01, 0x80, 0x40, 0x41},
        {0x02, 0x82, 0x42, 0x40},
        {0x03, 0x82, 0x42, 0x41},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(int(c.flags));
        // Touch 0 builds the area for keys only. Before focus, and for a key other than Enter, it
        // answers 0. SetFocus returns 1.
        Area a({.reportFlags = c.flags, .faceStyle = 100}, 0);
        EXPECT_EQ(a.Key(kKeyEventPress), 0) << "a press acts only on the focused area";
        EXPECT_EQ(a.body->SetFocus(true, 0), 1);
        EXPECT_EQ(a.Key(kKeyEventPress, 0x1B), 0) << "only Enter";
        EXPECT_EQ(a.Key(kKeyEventPress), c.press);
        EXPECT_EQ(a.body->GetPressState(), kPressEnterHeld);
        EXPECT_EQ(a.Key(kKeyEventRelease), c.release);
        EXPECT_EQ(a.body->GetPressState(), kPressHeld);
        EXPECT_EQ(a.Key(kKeyEventRelease), 0) << "nothing to release";
        EXPECT_EQ(a.Key(kKeyEventClick), c.click);
        EXPECT_EQ(a.body->GetPressState(), kPressClicked);
    }
}

// A second Enter press while Enter is held, or while a click waits for its
// timer, reports the press again (state 2) and leaves the pressed look as it
// is; the release then restores the focused look.
TEST(TouchArea, EnterPressedAgainReportsAgainAndKeepsThePressedLook)
{
    for (uint8_t flags : {uint8_t(0x00), uint8_t(0x02)}) {
        SCOPED_TRACE(int(flags));
        const uint16_t press = flags ? 0x42 : 0x40;
        Area a({.reportFlags = flags, .pressedLook = 0x09, .faceStyle = 100}, 0);
        a.body->SetFocus(true, 0);
        const std::vector<uint8_t> focused = a.screen.Bytes();

        EXPECT_EQ(a.Key(kKeyEventPress), press);
        const std::vector<uint8_t> pressed = a.screen.Bytes();
        ASSERT_NE(pressed, focused);
        uint16_t again = a.Key(kKeyEventPress);
        EXPECT_EQ(again, press);
        EXPECT_EQ(a.body->GetPressState(), kPressEnterHeld);
        EXPECT_EQ(a.screen.Bytes(), pressed) << "the pressed look does not flip back";
        BodyEvent e = a.body->KeyResult(again);
        EXPECT_TRUE(e.taken);
        EXPECT_EQ(bool(e.report), flags != 0);
        if (e.report) {
            EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{0, 120, 0x20, 2, 0, 0, 0}));
        }
        // Only the kKeyHandled bit of the release's result is checked.
        EXPECT_EQ(a.Key(kKeyEventRelease) & kKeyHandled, kKeyHandled);
        EXPECT_EQ(a.screen.Bytes(), focused);

        EXPECT_EQ(a.Key(kKeyEventClick) & kKeyStartTimer, kKeyStartTimer);
        EXPECT_EQ(a.Key(kKeyEventPress), press) << "a press during a pending click";
        EXPECT_EQ(a.body->GetPressState(), kPressEnterHeld);
        EXPECT_EQ(a.screen.Bytes(), pressed);
        EXPECT_FALSE(a.body->TimerStep(false).report) << "the click's tick finds the key held";
        EXPECT_EQ(a.screen.Bytes(), pressed);
        a.Key(kKeyEventRelease);
        EXPECT_EQ(a.body->GetPressState(), kPressHeld);
        EXPECT_EQ(a.screen.Bytes(), focused);
    }
}

TEST(TouchArea, FocusOnAndOffRestoresThePixels)
{
    // Focus draws a look that differs from the face. Taking focus away while Enter is held returns
    // every byte of the face and sets the press state to idle.
    Area a({.pressedLook = 0x0B, .faceStyle = 100}, 0);
    std::vector<uint8_t> face = a.screen.Bytes();
    a.body->SetFocus(true, 0);
    EXPECT_NE(a.screen.Bytes(), face);
    EXPECT_TRUE(a.body->ShowsFocus());
    a.Key(kKeyEventPress);
    a.body->SetFocus(false, 0);
    EXPECT_EQ(a.screen.Bytes(), face) << "focus off from Enter held: released look, then the frame removed";
    EXPECT_EQ(a.body->GetPressState(), kPressIdle);
}

TEST(TouchArea, AKeyClickEndsOnTheTimerWithAReleaseReport)
{
    // Flags 0x02: the release is reported all the same.
    Area a({.reportFlags = 0x02, .pressedLook = 0x09, .faceStyle = 100}, 0);
    a.body->SetFocus(true, 0);
    std::vector<uint8_t> focused = a.screen.Bytes();
    BodyEvent clicked = a.body->KeyResult(a.Key(kKeyEventClick));
    EXPECT_EQ(clicked.timer, BodyTimer::Start);
    EXPECT_EQ(clicked.timerPeriodMs, 300u);
    EXPECT_EQ(a.body->Update(), 0) << "the update pass leaves the click to the timer";
    EXPECT_EQ(a.body->GetPressState(), kPressClicked);

    BodyEvent end = a.body->TimerStep(false);
    ASSERT_TRUE(end.report);
    EXPECT_EQ(end.report->Payload(), (std::array<uint8_t, 7>{0, 120, 0x20, 1, 0, 0, 0}));
    EXPECT_EQ(end.timer, BodyTimer::Stop);
    EXPECT_TRUE(end.drew && end.followUp);
    EXPECT_EQ(a.body->GetPressState(), kPressHeld);
    EXPECT_EQ(a.screen.Bytes(), focused);

    BodyEvent idle = a.body->TimerStep(false);
    EXPECT_FALSE(idle.report);
    EXPECT_EQ(idle.timer, BodyTimer::Stop) << "no click pending: the timer stops";
}

TEST(TouchArea, ADrawKeepsTheFocusOnlyWithoutTouch)
{
    // An area without touch keeps its held state through a Draw after a click. With touch, Draw
    // drops a focused area to idle.
    Area keys({.faceStyle = 100}, 0);
    keys.body->SetFocus(true, 0);
    keys.Key(kKeyEventClick);
    keys.body->Draw();
    EXPECT_EQ(keys.body->GetPressState(), kPressHeld);

    Area touch({.faceStyle = 100}, 1);
    touch.body->SetFocus(true, 0);
    touch.body->Draw();
    EXPECT_EQ(touch.body->GetPressState(), kPressIdle);
}

} // namespace
} // namespace tavi::test
