// The picture button: its record by LEN, push, toggle and radio kinds under
// touch and Enter, the key click's end on its timer, merge mode, the
// disabled look, look 9's cut from a screen-sized picture, and its rows of
// the line's read and write.

#include <gtest/gtest.h>

#include "controls/picture_button/picture_button.h"
#include "controls/touch_area/touch_area.h"
#include "tests/controls/button_screen.h"
#include "tests/support/picture_doc.h"
#include "writers/picture_items.h"
#include "writers/records/picture_button_record.h"
#include "writers/records/touch_area_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Built once and shared by every Button fixture, which passes it to ButtonScreen::Build with each
// test's record.
const BodyClass kClass = PictureButtonClass();
// The corners are inclusive: the look-9 test finds (29,17) drawn and (30,17) still page blue, so
// the rectangle is 20 by 10 pixels, the same size as the solid items.
constexpr RecordRect kRect{10, 8, 29, 17};
// These are RGB565 colours; kBlue fills the page, so a face still reading blue means the button
// drew nothing there.
constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kGrey = 0x7BEF, kBlue = 0x001F;
// ButtonItems() in order: 0 red and 1 green (a record's default up and down
// pictures), then these.
constexpr uint16_t kDisabled = 2, kScreenPicture = 3, kOneBit = 4;

// The screen-sized picture of look 9: pixel (x, y) is x << 5 | y.
uint16_t ScreenPictureColor(uint32_t x, uint32_t y)
{
    // Worked example: for (20,12), 20 << 5 is 640, and 640 | 12 is 652. The mask keeps y in the
    // low five bits, so rows 32 to 47 repeat the colours of rows 0 to 15; x up to 63 gives at most
    // 2016 in the upper bits.
    return uint16_t(x << 5 | (y & 31));
}

// The order of the AddItem calls fixes the item numbers: 0 red, 1 green, 2 grey, 3 the screen
// picture and 4 the palette item. The constants above and the record defaults depend on that
// order.
TvrWriter ButtonItems()
{
    TvrWriter w;
    // The 64 by 48 header matches the picture added below, so look 9 can cut pixels from it at
    // their screen position.
    w.header.width = 64;
    w.header.height = 48;
    w.AddItem(SolidItem565(20, 10, kRed));
    w.AddItem(SolidItem565(20, 10, kGreen));
    w.AddItem(SolidItem565(20, 10, kGrey));
    // Rows are the outer loop, so index y * 64 + x holds pixel (x, y), the layout Rgb565Item is
    // given.
    std::vector<uint16_t> screen;
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            screen.push_back(ScreenPictureColor(x, y));
    w.AddItem(Rgb565Item(64, 48, screen));
    // This is the item kOneBit names; TheDisabledLook expects a button to refuse it as a disabled
    // picture and fall back to its up picture.
    w.AddItem(PaletteItem(1, 20, 10, {kGrey, kGrey}, std::vector<uint8_t>(200, 1)));
    return w;
}

// Builds one picture button on a blue page and draws it. The document is set on the driver before
// Build, so the button can find its pictures when it is made and drawn.
struct Button {
    explicit Button(PictureButtonRecord record, uint8_t touch = 1)
    {
        EXPECT_TRUE(doc.Open(ButtonItems()));
        screen.driver.SetDocument(&doc.doc());
        // The id and rect are forced for every case, so cases differ only in kind and trailing
        // fields; 150 comes back as the second payload byte in every report check.
        record.id = 150;
        record.rect = kRect;
        screen.Page(kBlue);
        body = screen.Build<CTavi_BodyBitmapButton>(kClass, PictureButtonRecordFrame(record), touch);
        // A failed build leaves body null; returning here lets RecordFieldsByLen's ASSERT_TRUE
        // report it instead of Draw dereferencing null.
        if (!body)
            return;
        // OnScreen must be set before Draw; TheDisabledLook shows DrawEnableState draws nothing
        // once it is 0.
        body->OnScreen = 1;
        body->Draw();
    }
    uint8_t Touch(uint8_t kind, uint16_t x, uint16_t y)
    {
        // The event is kept because the button writes reportCode and state into it, and the tests
        // read them from last.
        last = TouchEvent{kind, x, y};
        return body->OnTouch(last);
    }
    uint16_t Key(uint8_t event) { return body->OnKey(KeyInput{kModuleKeyEnter, event}); }
    // (20,12) lies inside kRect away from its edges and the inset, so it samples the middle of
    // whichever picture is drawn.
    ScreenPixel Face(FrameBufferId id = kBufferMain) const { return screen.Px(20, 12, id); }

    // These are declared before body, so they are destroyed after it and still exist while the
    // button is torn down.
    PictureDoc doc;
    ButtonScreen screen;
    std::unique_ptr<CTavi_BodyBitmapButton> body;
    TouchEvent last;
};

// ---- Record

struct RecordCase {
    const char* name;
    PictureButtonRecord record;
    uint16_t link;
    uint8_t reportToMcu;
    // 0xFFFF is the value GetDisabledPicture is expected to give when the record sets no disabled
    // picture.
    uint16_t disabled;
    uint8_t transparent;
    uint8_t merge;
};

TEST(PictureButton, RecordFieldsByLen)
{
    // Each case sets one more trailing field, so the record grows to the LEN its name gives;
    // reading each field back shows it was read at its own place.
    const RecordCase cases[] = {
        {"LEN 19", {.kind = 0}, kNoBody, 1, 0xFFFF, 0, 0},
        {"link of a toggle, LEN 22", {.kind = 0, .link = 7}, 7, 1, 0xFFFF, 0, 0},
        {"link of a radio", {.kind = 4, .link = 7}, 7, 1, 0xFFFF, 0, 0},
        {"a push button has no link", {.kind = 3, .link = 7}, kNoBody, 1, 0xFFFF, 0, 0},
        {"report byte, LEN 23", {.kind = 1, .reportToMcu = 0}, kNoBody, 0, 0xFFFF, 0, 0},
        {"disabled picture, LEN 25", {.kind = 1, .disabledPicture = 2}, kNoBody, 1, 2, 0, 0},
        {"transparent, LEN 26", {.kind = 1, .transparent = 1}, kNoBody, 1, 0xFFFF, 1, 0},
        {"merge mode, LEN 27", {.kind = 0, .mergeMode = 1}, 0xFFFF, 1, 0xFFFF, 0, 1},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Button b(c.record);
        ASSERT_TRUE(b.body);
        EXPECT_EQ(b.body->LinkBodyID, c.link);
        EXPECT_EQ(b.body->ReportToMcu, c.reportToMcu);
        EXPECT_EQ(b.body->GetDisabledPicture(), c.disabled);
        EXPECT_EQ(b.body->GetTransparent(), c.transparent);
        // The expected byte is compared as c.merge == 1 because InMergeMode gives a bool.
        EXPECT_EQ(b.body->InMergeMode(), c.merge == 1);
        // A picture whose four corners are equal is all key colour when transparent.
        EXPECT_EQ(b.Face(), Widened565(c.transparent ? kBlue : kRed)) << "the up picture";
    }
}

// ---- Push, toggle and radio under touch

struct PushCase {
    uint8_t kind;
    uint8_t pressCode, releaseCode;
};

TEST(PictureButton, PushKindsReportAsTheirKindAsks)
{
    // Every kind starts with toggleState 1, yet GetState stays 0xFF at the end, so push kinds keep
    // no state from the record.
    for (const PushCase& c : {PushCase{1, 0, 1}, PushCase{2, 2, 0}, PushCase{3, 2, 1}}) {
        SCOPED_TRACE(int(c.kind));
        Button b({.kind = c.kind, .toggleState = 1});
        // The mask drops the top bit, so only the consume code is compared. The press lands on the
        // top-left corner (10,8) and the release on the bottom-right (29,17), which shows both
        // inclusive edges count as inside.
        EXPECT_EQ(b.Touch(kTouchPress, 10, 8) & 0x7F, kTouchConsumed);
        EXPECT_EQ(b.last.reportCode, c.pressCode);
        EXPECT_EQ(b.Face(), Widened565(kGreen)) << "the down picture";
        // A drag that stays inside the rectangle is held, not consumed.
        EXPECT_EQ(b.Touch(kTouchDrag, 29, 17), kTouchHeld);
        EXPECT_EQ(b.Touch(kTouchRelease, 29, 17) & 0x7F, kTouchConsumed);
        EXPECT_EQ(b.last.reportCode, c.releaseCode);
        EXPECT_EQ(b.Face(), Widened565(kRed));
        // TouchResult makes a report only when the release code is nonzero, so kind 2, which
        // releases with 0, sends nothing.
        BodyEvent e = b.body->TouchResult(kTouchConsumed, b.last);
        EXPECT_EQ(e.report.has_value(), c.releaseCode != 0);
        if (e.report) {
            EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{0, 150, 0x21, 1, 1, 0, 0}))
                << "the record's state byte goes along";
        }
        EXPECT_FALSE(e.passOn) << "a push button links nothing";
        EXPECT_EQ(b.body->GetState(), 0xFF);
    }
}

TEST(PictureButton, AToggleSwitchesOnReleaseAndOnDragOut)
{
    // Both paths must leave the same switched state, report and passOn.
    for (bool dragOut : {false, true}) {
        SCOPED_TRACE(dragOut ? "dragged out" : "released inside");
        Button b({.kind = 0});
        b.Touch(kTouchPress, 15, 10);
        EXPECT_EQ(b.last.reportCode, 0);
        EXPECT_EQ(b.Face(), Widened565(kGreen)) << "the picture of the state it switches to";
        EXPECT_EQ(b.body->GetState(), 0);
        if (dragOut)
            EXPECT_EQ(b.Touch(kTouchDrag, 40, 10) & 0x7F, kTouchConsumed);
        else
            b.Touch(kTouchRelease, 15, 10);
        EXPECT_EQ(b.body->GetState(), 1) << "switched once";
        EXPECT_EQ(b.last.reportCode, 1);
        EXPECT_EQ(b.last.state, 1);
        EXPECT_EQ(b.Face(), Widened565(kGreen));
        BodyEvent e = b.body->TouchResult(kTouchConsumed, b.last);
        ASSERT_TRUE(e.report && e.passOn);
        EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{0, 150, 0x21, 1, 1, 0, 0}));
        // passOn carries the new state, 1, to the linked body.
        EXPECT_EQ(e.passOn->n, 1u);
    }
}

TEST(PictureButton, AnInvertedLookToggleDrawsItsNewPictureOnRelease)
{
    // 0x1A is a look value; per its comment the inside is inverted with an inset of 1.
    Button b({.kind = 0, .look = 0x1A}); // inside inverted, inset 1
    std::vector<uint8_t> up = b.screen.Bytes();
    EXPECT_EQ(b.Touch(kTouchPress, 15, 10), 0x81) << "pixels other than a frame changed";
    // Widened red is (0,0,248) in b,g,r order, and XOR with (248,252,248) gives (248,252,0).
    EXPECT_EQ(b.Face(), (ScreenPixel{248, 252, 0})) << "red 0,0,248 XOR 248,252,248";
    EXPECT_EQ(b.screen.Px(10, 8), Widened565(kRed)) << "the inset";
    // With X1 = 29, Y1 = 17 and inset 1, the inverted inside ends at 27 and 15, so (28,16) stays
    // red.
    EXPECT_EQ(b.screen.Px(28, 16), Widened565(kRed)) << "the inverted inside ends at X1 - i - 1";
    b.Touch(kTouchRelease, 15, 10);
    EXPECT_EQ(b.Face(), Widened565(kGreen));

    Button frame({.kind = 3, .look = 0x02});
    std::vector<uint8_t> face = frame.screen.Bytes();
    EXPECT_EQ(frame.Touch(kTouchPress, 15, 10), kTouchConsumed) << "an inverted frame alone";
    frame.Touch(kTouchRelease, 15, 10);
    // The bytes match the saved ones after press and release, so inverting the frame twice
    // restores every pixel.
    EXPECT_EQ(frame.screen.Bytes(), face);
}

TEST(PictureButton, ARadioThatIsOnTakesNoTouchNorEnterUntilWrittenOff)
{
    // The radio starts on and is built with touch 0, so the press is refused and Enter is ignored
    // even after SetFocus.
    Button b({.kind = 4, .toggleState = 1}, 0);
    EXPECT_EQ(b.Touch(kTouchPress, 15, 10), kTouchNotMine);
    b.body->SetFocus(true, 0);
    EXPECT_EQ(b.Key(kKeyEventClick), 0);
    const uint8_t off = 0;
    // Writing one byte of 0 turns the radio off; after that the same Enter click is taken.
    EXPECT_TRUE(b.body->WriteValue(BodyWrite{std::span(&off, 1)}).taken);
    EXPECT_EQ(b.Key(kKeyEventClick), 0x80);
}

TEST(PictureButton, WrittenStatesAreKeptAndAnyNonzeroIsOn)
{
    Button b({.kind = 0});
    const uint8_t seven = 7;
    // The byte 7 is stored as it is, not reduced to 1: the report payload and ReadValue both carry
    // 7.
    BodyEvent e = b.body->WriteValue(BodyWrite{std::span(&seven, 1)});
    ASSERT_TRUE(e.report);
    EXPECT_TRUE(e.reportLocal);
    EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{0, 150, 0x21, 1, 7, 0, 0}));
    EXPECT_EQ(b.body->ReadValue(), (std::vector<uint8_t>{7}));
    // Update draws the written state, and the face shows green because any nonzero state is on.
    EXPECT_EQ(b.body->Update(), kUpdateDrawn);
    EXPECT_EQ(b.Face(), Widened565(kGreen)) << "7 is on";
    b.Touch(kTouchPress, 15, 10);
    b.Touch(kTouchRelease, 15, 10);
    // Switching from 7 gives 0, not 6 or 8: a touch only flips between off and on.
    EXPECT_EQ(b.body->GetState(), 0) << "on switches to 0";

    // A span of length zero has no state byte, so the write is refused.
    BodyEvent same = b.body->WriteValue(BodyWrite{std::span(&seven, 0)});
    EXPECT_FALSE(same.taken) << "a write without the state byte";
}

TEST(PictureButton, ValueOperationsOnToggleKindsOnly)
{
    Button toggle({.kind = 0});
    // Adding 5 to state 0 gives 1, not 5: add and subtract only switch the toggle on or off.
    EXPECT_EQ(toggle.body->ApplyOp(kOpAdd, BodyValue::Integer(5)).passOn->n, 1u);
    EXPECT_EQ(toggle.body->ToggleState(), 1);
    EXPECT_EQ(toggle.body->ApplyOp(kOpSubtract, BodyValue::Integer(5)).passOn->n, 0u);
    // 0x103 keeps its low byte, 3, which is stored as it is.
    EXPECT_EQ(toggle.body->ApplyOp(kOpSet, BodyValue::Integer(0x103)).passOn->n, 3u) << "the low 8 bits";
    EXPECT_EQ(toggle.body->ApplyOp(kOpReset, {}).passOn->n, 0u);

    // A push button has no value: operations pass nothing on, and reads and panel writes are
    // refused.
    Button push({.kind = 3});
    EXPECT_FALSE(push.body->ApplyOp(kOpAdd, BodyValue::Integer(1)).passOn);
    EXPECT_FALSE(push.body->ToggleState());
    EXPECT_FALSE(push.body->ReadValue());
    EXPECT_FALSE(push.body->WritePanelValue(PanelWrite{1}).event.taken);
}

TEST(PictureButton, ThePanelDoesNotSwitchARadioOff)
{
    Button radio({.kind = 4, .toggleState = 1});
    // The panel packet {0} is still produced, but the on radio keeps state 1 and makes no report.
    PanelWriteResult off = radio.body->WritePanelValue(PanelWrite{0});
    EXPECT_EQ(off.packet, (std::vector<uint8_t>{0}));
    EXPECT_EQ(radio.body->GetState(), 1);
    EXPECT_FALSE(off.event.report);

    Button toggle({.kind = 0});
    PanelWriteResult on = toggle.body->WritePanelValue(PanelWrite{1});
    EXPECT_EQ(toggle.body->GetState(), 1);
    EXPECT_TRUE(on.event.reportLocal);
}

// ---- Keys and the key timer

TEST(PictureButton, EnterResultsAndTheClickEndingOnTheTimer)
{
    // Built with touch 0 and not yet focused, so the first Enter gives 0.
    Button push({.kind = 2}, 0);
    EXPECT_EQ(push.Key(kKeyEventClick), 0) << "not focused";
    push.body->SetFocus(true, 0);
    EXPECT_EQ(push.Key(kKeyEventPress), 0x42);
    EXPECT_EQ(push.Key(kKeyEventRelease), 0x40) << "kind 2 reports no release";
    // The click draws the down picture and leaves its end to the timer; Update has nothing more to
    // draw.
    EXPECT_EQ(push.Key(kKeyEventClick), 0x82);
    EXPECT_EQ(push.Face(), Widened565(kGreen));
    EXPECT_EQ(push.body->Update(), 0);
    // The timer step draws the up picture and stops; kind 2 makes no release report.
    BodyEvent end = push.body->TimerStep(false);
    EXPECT_TRUE(end.drew) << "its released look was drawn";
    EXPECT_FALSE(end.report);
    EXPECT_EQ(end.timer, BodyTimer::Stop);
    EXPECT_EQ(push.Face(), Widened565(kRed));

    Button toggle({.kind = 0}, 0);
    toggle.body->SetFocus(true, 0);
    EXPECT_EQ(toggle.Key(kKeyEventClick), 0x80);
    // A toggle's click switches on the timer step, reporting state 1 and passing it on.
    BodyEvent switched = toggle.body->TimerStep(false);
    ASSERT_TRUE(switched.report && switched.passOn);
    EXPECT_EQ(switched.report->Payload(), (std::array<uint8_t, 7>{0, 150, 0x21, 1, 1, 0, 0}));
    EXPECT_EQ(toggle.body->GetPressState(), kPressHeld);
    EXPECT_EQ(toggle.Key(kKeyEventPress), 0x40);
    EXPECT_EQ(toggle.Key(kKeyEventRelease), 0x41) << "a toggle's release switches and reports";
    EXPECT_EQ(toggle.body->GetState(), 0);
    // No click is pending after the plain press and release, so the step only stops the timer.
    EXPECT_EQ(toggle.body->TimerStep(false).timer, BodyTimer::Stop) << "no click pending";
}

// ---- Merge mode, disabled look, look 9

TEST(PictureButton, MergeModeHideAndDrawCyclesKeepThePageUnderIt)
{
    // With merge mode the button is also drawn into the backup buffer, so it becomes part of the
    // page under it.
    Button b({.kind = 3, .look = 0x0A, .mergeMode = 1});
    EXPECT_EQ(b.Face(kBufferBackup), Widened565(kRed)) << "the button is part of the page";
    EXPECT_TRUE(b.body->BackgroundChanged());
    // Two rounds show that hiding and drawing again can repeat with the same result in both
    // buffers.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // The flag is cleared before each step, so each check sees only what that step set.
        b.body->ClearBackgroundChanged();
        EXPECT_EQ(b.body->RestoreBackground(), 1);
        EXPECT_EQ(b.Face(), Widened565(kBlue));
        EXPECT_EQ(b.Face(kBufferBackup), Widened565(kBlue));
        EXPECT_TRUE(b.body->BackgroundChanged());
        b.body->Draw();
        EXPECT_EQ(b.Face(), Widened565(kRed));
    }
    b.body->ClearBackgroundChanged();
    b.Touch(kTouchPress, 15, 10);
    // The press inverts the inside in the backup buffer as well, so both buffers show the same
    // face.
    EXPECT_EQ(b.Face(kBufferBackup), b.Face()) << "the inverted inside is inverted in buffer 255 too";
    EXPECT_TRUE(b.body->BackgroundChanged());
    b.body->FreeBackground();
    // After FreeBackground there is nothing left to restore, and the face is not changed.
    EXPECT_EQ(b.body->RestoreBackground(), 0) << "nothing saved after the page release";
}

TEST(PictureButton, TheDisabledLook)
{
    Button b({.kind = 3, .disabledPicture = kDisabled});
    // State is set directly, then Draw picks the grey disabled picture.
    b.body->State = kBodyDisabled;
    b.body->Draw();
    EXPECT_EQ(b.Face(), Widened565(kGrey));
    b.body->State = kBodyShown;
    // Going back to shown makes DrawEnableState return 1 and draw the up picture again.
    EXPECT_EQ(b.body->DrawEnableState(), 1);
    EXPECT_EQ(b.Face(), Widened565(kRed));
    b.body->OnScreen = 0;
    b.body->State = kBodyDisabled;
    EXPECT_EQ(b.body->DrawEnableState(), 0) << "a button of a page not shown draws nothing";
    EXPECT_EQ(b.Face(), Widened565(kRed));

    // 99 is past the five items and 0xFFFF names none; both are refused like the palette item.
    for (uint16_t refused : {kOneBit, uint16_t(99), uint16_t(0xFFFF)}) {
        SCOPED_TRACE(refused);
        Button c({.kind = 3, .disabledPicture = refused});
        c.body->State = kBodyDisabled;
        c.body->Draw();
        EXPECT_EQ(c.Face(), Widened565(kRed)) << "no usable disabled picture: the up picture";
        EXPECT_EQ(c.body->DrawEnableState(), 0);
    }
}

TEST(PictureButton, LookNineCutsTheScreenPictureAtItsPosition)
{
    // The up and down pictures are both the screen picture, so the face looks the same before and
    // after a press.
    Button b({.kind = 3, .look = 0x09, .upPicture = kScreenPicture, .downPicture = kScreenPicture});
    // For (20,12) the expected colour is 652, the screen picture's own pixel at that screen
    // position, not at the button's (10,2).
    for (auto [x, y] : {std::pair{10u, 8u}, std::pair{29u, 17u}, std::pair{20u, 12u}})
        EXPECT_EQ(b.screen.Px(x, y), Widened565(ScreenPictureColor(x, y))) << x << "," << y;
    EXPECT_EQ(b.screen.Px(9, 8), Widened565(kBlue));
    EXPECT_EQ(b.screen.Px(30, 17), Widened565(kBlue));
}

TEST(PictureButton, MissingPicturesDrawNothing)
{
    // 500 is past the last item; with no picture to draw, the face stays page blue even after a
    // press.
    Button b({.kind = 3, .upPicture = 500, .downPicture = 0xFFFF});
    EXPECT_EQ(b.Face(), Widened565(kBlue));
    b.Touch(kTouchPress, 15, 10);
    EXPECT_EQ(b.Face(), Widened565(kBlue));
}

// ---- On a page: the line's read and write, the key timer, merge mode

struct ButtonPage {
    // The first page holds toggle 200, push 201, merged push 203, touch area 202 inside 203's
    // rectangle, and an action frame; the second page is the action's target.
    ButtonPage()
    {
        TvrWriter w = ButtonItems();
        w.header.width = 800;
        w.header.height = 480;
        TvrPage page = FilledPage(kBlue);
        page.frames.push_back(PictureButtonRecordFrame({.id = 200, .rect = kRect, .kind = 0}));
        page.frames.push_back(PictureButtonRecordFrame({.id = 201, .rect = {40, 8, 59, 17}, .kind = 3}));
        page.frames.push_back(PictureButtonRecordFrame({.id = 203, .rect = {10, 30, 29, 39}, .kind = 3,
                                                        .mergeMode = 1}));
        page.frames.push_back(TouchAreaRecordFrame({.id = 202, .rect = {14, 32, 17, 35}, .faceStyle = 100,
                                                    .fillColor = kGrey}));
        // As its comment says, this frame moves to page 1 when 200 turns on; AWriteSwitches checks
        // CurrentPage for that.
        page.frames.push_back(EncodeFrame(0xC0, std::vector<uint8_t>{0, 200, 1, 0, 0, 1, 0})); // on: to page 1
        w.AddPage(page);
        w.AddPage(FilledPage(0));
        ViewOptions options;
        options.bodyClasses = kClasses;
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
        // The host log is cleared after the initial update, so tests see only their own packets,
        // refreshes and timers.
        rig->host.Clear();
    }
    std::vector<uint8_t> Read(uint16_t id)
    {
        rig->host.loggedPackets.clear();
        rig->view->ReadBodyData(id, true);
        // Only the newest logged packet is returned; an empty vector means the view sent no
        // answer.
        return rig->host.loggedPackets.empty() ? std::vector<uint8_t>{} : rig->host.loggedPackets.back();
    }
    static inline const std::array<BodyClass, 2> kClasses = {TouchAreaClass(), PictureButtonClass()};
    std::unique_ptr<ViewRig> rig;
};

TEST(PictureButtonOnAPage, ReadAnswers)
{
    ButtonPage p;
    // Only the toggle answers with its state; the push button and touch area answers end after
    // 0xFF 0xFF.
    EXPECT_EQ(p.Read(200), (std::vector<uint8_t>{0xE0, 0, 200, 0x21, 0})) << "a toggle's state";
    EXPECT_EQ(p.Read(201), (std::vector<uint8_t>{0xE0, 0xFF, 0xFF})) << "a push button has none";
    EXPECT_EQ(p.Read(202), (std::vector<uint8_t>{0xE0, 0xFF, 0xFF})) << "a touch area has none";
}

TEST(PictureButtonOnAPage, AWriteSwitchesAToggleAndRunsThePageActionsWithoutSending)
{
    ButtonPage p;
    // The final false is passed to SetBodyData for both writes; the loop below checks the button's
    // report does not reach the log.
    p.rig->view->SetBodyData(std::vector<uint8_t>{0, 201, 1}, false);
    EXPECT_TRUE(p.rig->host.refreshedValues.empty()) << "a push button takes no write";

    p.rig->view->SetBodyData(std::vector<uint8_t>{0, 200, 1}, false);
    ASSERT_FALSE(p.rig->host.refreshedValues.empty());
    EXPECT_EQ(p.rig->host.refreshedValues.front(), 200);
    EXPECT_EQ(p.rig->view->CurrentPage(), 1) << "the local report ran the page's action";
    for (const auto& packet : p.rig->host.loggedPackets)
        EXPECT_NE(packet.size() > 3 ? packet[3] : 0, 0x21) << "the button's report is never sent";
}

TEST(PictureButtonOnAPage, AnEnterClickEndsOnTheViewsTimer)
{
    ButtonPage p;
    CTavi_BodyGlo& button = *p.rig->view->FindBody(201);
    button.SetFocus(true, 0);
    // AfterBodyEvent acts on the key result, and the host shows it started a timer under the
    // button's id.
    p.rig->view->AfterBodyEvent(button, button.KeyResult(button.OnKey(KeyInput{kModuleKeyEnter, kKeyEventClick})));
    EXPECT_EQ(p.rig->host.runningTimers.count(201), 1u);
    p.rig->view->OnTimer(201);
    EXPECT_EQ(p.rig->host.runningTimers.count(201), 0u);
    // These codes match PushCase kind 3: 2 at the press and 1 at the release.
    EXPECT_EQ(p.rig->host.loggedPackets,
              (std::vector<std::vector<uint8_t>>{{0xEB, 0, 201, 0x21, 2, 0, 0, 0}, {0xEB, 0, 201, 0x21, 1, 0, 0, 0}}))
        << "kind 3: the press at the click, the release on the tick";
}

TEST(PictureButtonOnAPage, HidingAMergedButtonRedrawsTheControlsInsideIt)
{
    ButtonPage p;
    // (15,33) lies in touch area 202 and (11,31) only in merged button 203.
    EXPECT_EQ(p.rig->Px(15, 33), Widened(kGrey)) << "the touch area over the button";
    EXPECT_EQ(p.rig->Px(11, 31), Widened(kRed));
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // Hiding 203 puts the page back under it, and the touch area inside must be drawn again
        // over the page.
        p.rig->view->OnBodyConfigCmd(std::vector<uint8_t>{0, 203, kBodyHidden});
        EXPECT_EQ(p.rig->Px(11, 31), Widened(kBlue));
        EXPECT_EQ(p.rig->Px(15, 33), Widened(kGrey)) << "redrawn over the page";
        // Showing 203 draws it over the touch area, which must then be drawn again on top.
        p.rig->view->OnBodyConfigCmd(std::vector<uint8_t>{0, 203, kBodyShown});
        EXPECT_EQ(p.rig->Px(11, 31), Widened(kRed));
        EXPECT_EQ(p.rig->Px(15, 33), Widened(kGrey)) << "redrawn over the button";
    }
}

} // namespace
} // namespace tavi::test
