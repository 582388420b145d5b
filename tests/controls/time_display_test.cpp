// The time display: its formats and samples, the record by LEN, the three
// clock modes with their redraws, the held fields of page actions, the
// line's read and write, and the view's timer, read and write rows.

#include <gtest/gtest.h>

#include "controls/date_display/date_display.h"
#include "controls/time_display/time_display.h"
#include "tests/controls/clock_display_rig.h"
#include "writers/records/time_display_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// "上午 " and "下午 " in GBK.
const std::string kMorning = "\xC9\xCF\xCE\xE7 ";
const std::string kAfternoon = "\xCF\xC2\xCE\xE7 ";

// Make turns the record into its framed bytes, builds it through the shared rig with the given
// resMode, and returns the time display. SetClock writes only the hour, minute and second of the
// fake clock, so its other fields stay as they were.
struct TimeRig : ClockDisplayRig {
    TimeRig() : ClockDisplayRig(TimeDisplayClass()) {}
    CTavi_BodyTimeDis& Make(TimeDisplayRecord r, uint8_t resMode = 0)
    {
        CTavi_BodyTimeDis* made = Build<CTavi_BodyTimeDis>(TimeDisplayRecordFrame(r), resMode);
        EXPECT_NE(made, nullptr);
        return *made;
    }
    void SetClock(uint8_t h, uint8_t m, uint8_t s)
    {
        clock.now.hour = h;
        clock.now.minute = m;
        clock.now.second = s;
    }
};

// A display at (0,0)-(79,19), left-aligned, on the page background.
TimeDisplayRecord LeftRecord(uint8_t mode, uint8_t format = 0)
{
    // Only the clock mode and the format vary. Align 0x10 puts the text at the left, so the pixel
    // tests below can count 8 x 16 cells from the rectangle's left edge.
    return {.id = 120, .rect = {0, 0, 79, 19}, .clockMode = mode, .format = format, .align = 0x10};
}

// ---- Formats

TEST(TimeText, EveryFormatAt210509)
{
    // Formats 0-2 are 24-hour with fewer fields. Formats 3-9 are 12-hour: 3 is bare, 4-6 carry an
    // AM/PM prefix and 7-9 the GBK prefix. Formats 10 and 11 lead with the minute, and 12 is the
    // two-digit second alone. Formats 13 and 255 give an empty text. At 21:05:09 the 12-hour hour
    // is 21 - 12 = 9.
    const std::vector<std::pair<uint8_t, std::string>> cases = {
        {0, "21:05:09"}, {1, "21:05"}, {2, "21"}, {3, "9:05:09"}, {4, "PM 9:05:09"}, {5, "PM 9:05"},
        {6, "PM 9"}, {7, kAfternoon + "9:05:09"}, {8, kAfternoon + "9:05"}, {9, kAfternoon + "9"},
        {10, "5:09"}, {11, "5"}, {12, "09"}, {13, ""}, {255, ""},
    };
    for (const auto& [format, text] : cases)
        EXPECT_EQ(TimeText(format, 21, 5, 9), text) << "format " << int(format);
}

TEST(TimeText, TwelveHourClockAndOutOfRangeFields)
{
    struct Case {
        uint8_t format, h, m, s;
        std::string text;
    };
    // Hour 0 shows as AM 12, 12 as PM 12 and 13 as PM 1. Hours past 12 are reduced by 12 only
    // once, so 25 becomes PM 13 and 255 becomes PM 243. No field is clamped to its range.
    const std::vector<Case> cases = {
        {6, 0, 30, 0, "AM 12"},  {6, 12, 30, 0, "PM 12"}, {6, 13, 30, 0, "PM 1"},
        {9, 11, 59, 0, kMorning + "11"},
        {2, 25, 0, 0, "25"},     {6, 25, 0, 0, "PM 13"}, // an hour of 25 is shown as it is
        {0, 7, 123, 200, "7:123:200"},                 // three digits are all kept
        {4, 255, 255, 255, "PM 243:255:255"},          // the longest text: 14 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeText(c.format, c.h, c.m, c.s), c.text) << int(c.format) << " " << int(c.h);
}

// ---- Record and Init

TEST(TimeDisplayRecord, FieldsByLen)
{
    struct Case {
        const char* name;
        std::optional<uint8_t> flag;
        std::optional<uint16_t> size;
        uint16_t font;
        uint16_t wantSize;
        uint16_t wantFont;
    };
    // The optional flag and size decide how long the record is. The vector size is taken only when
    // the flag is nonzero (7 counts as on) and the size lies in the record. The font id then gets
    // its 0x4000 bit, so 0x0003 gives 0x4003, and a font of 0xFFFF becomes 0xC002.
    const std::vector<Case> cases = {
        {"LEN 26", std::nullopt, std::nullopt, 0x8001, 0, 0x8001},
        {"LEN 27, flag alone", 1, std::nullopt, 0x8001, 0, 0x8001},
        {"LEN 29, flag 0", 0, 24, 0x8001, 0, 0x8001},
        {"LEN 29, vector 24", 1, 24, 0x0003, 24, 0x4003},
        {"LEN 29, vector without font", 7, 32, 0xFFFF, 32, 0xC002},
    };
    for (const Case& c : cases) {
        TimeRig rig;
        TimeDisplayRecord r{.id = 130, .rect = {1, 2, 3, 4}, .clockMode = 2, .format = 5, .frameKind = 3,
                            .align = 0x12, .frameColor = 0x1234, .backColor = 0x5678, .secondFont = 7,
                            .font = c.font, .textColor = 0x9ABC, .vectorFlag = c.flag, .vectorSize = c.size};
        CTavi_BodyTimeDis& t = rig.Make(r);
        EXPECT_EQ(t.GetLook().VectorPixelSize, c.wantSize) << c.name;
        EXPECT_EQ(t.GetLook().FontId, c.wantFont) << c.name;
        EXPECT_EQ(t.GetClockMode(), 2) << c.name;
        EXPECT_EQ(t.GetFormat(), 5) << c.name;
        EXPECT_EQ(t.GetLook().FrameKind, 3);
        EXPECT_EQ(t.GetLook().Align, 0x12);
        EXPECT_EQ(t.GetLook().FrameColor, 0x1234);
        EXPECT_EQ(t.GetLook().BackColor, 0x5678);
        EXPECT_EQ(t.GetLook().SecondFontId, 7);
        EXPECT_EQ(t.GetLook().TextColor, 0x9ABC);
        // A fresh display reports to the MCU and has no link. Before any draw it shows format 5's
        // sample, "AM 00:00", whatever the clock mode is.
        EXPECT_EQ(t.ReportToMcu, 1);
        EXPECT_EQ(t.LinkBodyID, kNoBody);
        EXPECT_EQ(t.GetShownText(), "AM 00:00");
    }
}

TEST(TimeDisplayRecord, LenTwentyEightHasNoVectorSizeAndShortRecordsAreRefused)
{
    // The record is built by hand: a zeroed 28-byte buffer takes the payload, then the flag at
    // byte 25. With LEN 28 only the size's high byte is present, so the size must stay 0 rather
    // than be read from 0x10 and the byte past the record.
    std::vector<uint8_t> payload = RecordPayload(0x13, 5, {}).Payload();
    std::vector<uint8_t> full(28, 0);
    std::copy(payload.begin(), payload.end(), full.begin());
    full[25] = 1;
    full[26] = 0x10; // the size's high byte; its low byte lies past LEN 28
    TimeRig rig;
    BodyClass cls = TimeDisplayClass();
    BodyContext context{&rig.screen.driver, 0, 0, 1, &rig.clock};
    auto made = BuildBody(std::span(&cls, 1), BodyRecord{std::span(full).first(27), 28}, context);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CTavi_BodyTimeDis&>(*made).GetLook().VectorPixelSize, 0);
    EXPECT_EQ(BuildBody(std::span(&cls, 1), BodyRecord{std::span(full).first(24), 25}, context), nullptr)
        << "LEN 25 ends inside the text colour";
}

TEST(TimeDisplayInit, SamplesAndTheFallbackWithoutAGbFont)
{
    struct Case {
        uint8_t format;
        uint16_t secondFont;
        uint8_t wantFormat;
        std::string sample;
    };
    // Init renders 00:00:00 in the chosen format as the sample. With no second font (0xFFFF),
    // formats 7-9 fall back by three to 4-6, for example 8 gives 5 and the sample "AM 00:00". With
    // second font 2 they keep the GBK prefix.
    const std::vector<Case> cases = {
        {0, 0xFFFF, 0, "00:00:00"}, {1, 0xFFFF, 1, "00:00"},    {2, 0xFFFF, 2, "00"},
        {3, 0xFFFF, 3, "00:00:00"}, {4, 0xFFFF, 4, "AM 00:00:00"}, {6, 0xFFFF, 6, "AM 00"},
        {7, 0xFFFF, 4, "AM 00:00:00"}, {8, 0xFFFF, 5, "AM 00:00"}, {9, 0xFFFF, 6, "AM 00"},
        {7, 2, 7, kMorning + "00:00:00"}, {9, 2, 9, kMorning + "00"},
        {10, 0xFFFF, 10, "00:00"},  {11, 0xFFFF, 11, "00"},    {12, 0xFFFF, 12, "00"}, {13, 0xFFFF, 13, ""},
    };
    for (const Case& c : cases) {
        TimeRig rig;
        CTavi_BodyTimeDis& t = rig.Make({.id = 120, .format = c.format, .secondFont = c.secondFont});
        EXPECT_EQ(t.GetFormat(), c.wantFormat) << int(c.format);
        EXPECT_EQ(t.GetShownText(), c.sample) << int(c.format);
    }
}

// ---- Clock modes

TEST(TimeDisplayModes, FollowingTheClockRedrawsOnEveryUpdate)
{
    // Clock mode 0 takes its time from the clock. Each Update reports kUpdateDrawn even when the
    // second has not changed, and SetTime only stores a time that this mode never shows.
    TimeRig rig;
    rig.SetClock(21, 5, 9);
    CTavi_BodyTimeDis& t = rig.Make(LeftRecord(0));
    t.Draw();
    EXPECT_EQ(t.GetShownText(), "21:05:09");
    EXPECT_EQ(t.Update(), kUpdateDrawn);
    EXPECT_EQ(t.Update(), kUpdateDrawn) << "the same time is drawn again";
    rig.SetClock(21, 5, 10);
    EXPECT_EQ(t.Update(), kUpdateDrawn);
    EXPECT_EQ(t.GetShownText(), "21:05:10");
    t.SetTime(7, 8, 9);
    t.Update();
    EXPECT_EQ(t.GetShownText(), "21:05:10") << "a written time changes nothing on the screen";
}

TEST(TimeDisplayModes, ASetTimeIsDrawnOnceAtTheNextUpdate)
{
    // Clock mode 1 ignores the clock and starts from 0:00:00. Update returns 0 until SetTime marks
    // a change, draws that change once, and then goes back to 0.
    TimeRig rig;
    rig.SetClock(21, 5, 9);
    CTavi_BodyTimeDis& t = rig.Make(LeftRecord(1));
    t.Draw();
    EXPECT_EQ(t.GetShownText(), "0:00:00");
    EXPECT_EQ(t.Update(), 0);
    t.SetTime(7, 8, 9);
    EXPECT_EQ(t.Update(), kUpdateDrawn);
    EXPECT_EQ(t.GetShownText(), "7:08:09");
    EXPECT_EQ(t.Update(), 0);
}

TEST(TimeDisplayModes, OtherModesShowTheSetTimeButAWriteDoesNotMarkIt)
{
    // Mode 5 stands for the other modes. SetTime stores the time without marking a change, so only
    // a full Draw shows it, and such a display asks for no timer.
    TimeRig rig;
    CTavi_BodyTimeDis& t = rig.Make(LeftRecord(5));
    t.SetTime(7, 8, 9);
    EXPECT_EQ(t.Update(), 0);
    t.Draw();
    EXPECT_EQ(t.GetShownText(), "7:08:09");
    EXPECT_EQ(t.TimerPeriodMs(), 0u);
}

TEST(TimeDisplayModes, HeldFieldsKeepTheirValueUntilThePageShowsAgain)
{
    // Clock mode 2 follows the clock like mode 0, but it redraws only when the text would change.
    // A step holds the stepped field at its own value until the next full Draw releases it.
    TimeRig rig;
    rig.SetClock(12, 57, 30);
    CTavi_BodyTimeDis& t = rig.Make(LeftRecord(2));
    t.Draw();
    EXPECT_EQ(t.Update(), kUpdateDrawn) << "the clock's time is taken";
    EXPECT_EQ(t.GetShownText(), "12:57:30");
    EXPECT_EQ(t.Update(), 0) << "the same time is not drawn again";

    // The operand packs the field select in its high bits (0x40, the minute, as in StepField
    // below) and the amount, 5, in its low bits.
    t.ApplyOp(kOpAdd, BodyValue::Integer(0x40 | 5));
    EXPECT_EQ(t.GetHeldFields(), kHeldMinute);
    EXPECT_EQ(t.Update(), kUpdateDrawn);
    EXPECT_EQ(t.GetShownText(), "12:00:30") << "57 + 5 runs past 59 and gives 0";
    rig.SetClock(13, 2, 31);
    t.Update();
    EXPECT_EQ(t.GetShownText(), "13:00:31") << "the hour and second follow the clock, the minute is held";

    t.Draw();
    EXPECT_EQ(t.GetHeldFields(), 0);
    t.Update();
    EXPECT_EQ(t.GetShownText(), "13:02:31");
}

TEST(TimeDisplayModes, ACoveredDisplayWaitsForItsNextTick)
{
    // TimerStep(true) is a tick while something covers the display. It leaves the old text, and
    // the next uncovered tick draws 21:05:10.
    TimeRig rig;
    rig.SetClock(21, 5, 9);
    CTavi_BodyTimeDis& t = rig.Make(LeftRecord(0));
    t.Draw();
    rig.SetClock(21, 5, 10);
    EXPECT_FALSE(t.TimerStep(true).drew);
    EXPECT_EQ(t.GetShownText(), "21:05:09");
    EXPECT_TRUE(t.TimerStep(false).drew);
    EXPECT_EQ(t.GetShownText(), "21:05:10");
}

TEST(TimeDisplayModes, DisabledAndHiddenDisplaysDoNotUpdate)
{
    // Disabled and hidden states both stop Update and the timer. A hidden display's Draw leaves no
    // white in columns 0-119.
    TimeRig rig;
    CTavi_BodyTimeDis& t = rig.Make(LeftRecord(0));
    t.State = kBodyDisabled;
    EXPECT_EQ(t.Update(), 0);
    EXPECT_EQ(t.TimerPeriodMs(), 0u);
    t.State = kBodyHidden;
    EXPECT_EQ(t.Update(), 0);
    t.Draw();
    EXPECT_FALSE(rig.ColumnsHold(0, 119, kWhite)) << "a hidden display draws nothing";
}

// ---- Value operations

TEST(TimeDisplayStepField, AddAndSubtractWrapInTheFieldsRange)
{
    struct Case {
        uint8_t select, op, amount, from;
        uint8_t want;
    };
    // Select 0x20 is the second, 0x40 the minute and 0x80 the hour. An add that reaches the top
    // gives 0, so 54 + 6 and 50 + 31 both give 0. A subtract below 0 adds the range until the
    // value fits: 0 - 25 + 24 + 24 = 23, and 2 - 31 + 24 + 24 = 19. Reset gives 0 and op 4 leaves
    // the value, yet every case marks the display changed.
    const std::vector<Case> cases = {
        {0x20, kOpAdd, 5, 54, 59},      {0x20, kOpAdd, 6, 54, 0},  // 60 gives 0, not the remainder
        {0x20, kOpAdd, 31, 50, 0},      {0x40, kOpSubtract, 5, 3, 58},
        {0x40, kOpSubtract, 3, 3, 0},   {0x80, kOpAdd, 1, 23, 0},
        {0x80, kOpSubtract, 3, 1, 22},  {0x80, kOpSubtract, 25, 0, 23}, // past a whole day: wraps again
        {0x80, kOpSubtract, 31, 2, 19}, {0x40, kOpReset, 0, 42, 0},
        {0x40, 4, 9, 42, 42},           {0xE0, kOpAdd, 1, 10, 11},      // the second wins
    };
    for (const Case& c : cases) {
        TimeRig rig;
        CTavi_BodyTimeDis& t = rig.Make(LeftRecord(2));
        t.SetTime(c.from, c.from, c.from);
        t.StepField(c.select, c.op, c.amount);
        // The field read back follows the same order, the second before the minute before the
        // hour, which is why the 0xE0 case checks the second.
        uint8_t got = c.select & 0x20 ? t.GetSecond() : c.select & 0x40 ? t.GetMinute() : t.GetHour();
        EXPECT_EQ(got, c.want) << "select " << int(c.select) << " op " << int(c.op) << " " << int(c.amount);
        EXPECT_TRUE(t.IsChanged());
    }
}

TEST(TimeDisplayStepField, OnlyClockModeTwoStepsAndOnlyASelectedField)
{
    // In clock mode 1 a step changes nothing. In mode 2 a select of 0x1F has no field bit, so
    // nothing is held or changed. kOpSet with the same operand as a step holds no field either.
    TimeRig rig;
    CTavi_BodyTimeDis& set = rig.Make(LeftRecord(1));
    set.StepField(0x40, kOpAdd, 5);
    EXPECT_EQ(set.GetMinute(), 0);
    EXPECT_EQ(set.GetHeldFields(), 0);
    TimeRig rig2;
    CTavi_BodyTimeDis& held = rig2.Make(LeftRecord(2));
    held.StepField(0x1F, kOpAdd, 5);
    EXPECT_EQ(held.GetHeldFields(), 0);
    EXPECT_FALSE(held.IsChanged());
    held.ApplyOp(kOpSet, BodyValue::Integer(0x45));
    EXPECT_EQ(held.GetHeldFields(), 0) << "a copy along a link is not a step";
}

// ---- Line read and write, panel write

TEST(TimeDisplayValue, WriteAndReadSevenEightNine)
{
    // A write takes three bytes as hour, minute and second. It asks for a refresh and is not
    // passed on, and the read gives the same three bytes back. A write of two bytes is refused.
    TimeRig rig;
    CTavi_BodyTimeDis& t = rig.Make(LeftRecord(1));
    const uint8_t value[] = {7, 8, 9};
    BodyEvent event = t.WriteValue({.value = value});
    EXPECT_TRUE(event.taken);
    EXPECT_TRUE(event.refresh);
    EXPECT_FALSE(event.passOn) << "a time is handed on to no link";
    t.Update();
    EXPECT_EQ(t.GetShownText(), "7:08:09");
    EXPECT_EQ(t.ReadValue(), (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_FALSE(t.WriteValue({.value = std::span(value).first(2)}).taken) << "n below 3";

    TimeRig follow;
    CTavi_BodyTimeDis& f = follow.Make(LeftRecord(0));
    f.WriteValue({.value = value});
    EXPECT_EQ(f.ReadValue(), std::nullopt) << "a display on the clock answers FF FF";
}

TEST(TimeDisplayValue, PanelWriteTakesDataOneToThree)
{
    // The first three data words become the hour, minute and second, each cut to its low byte:
    // 0x0117 gives 0x17. The fourth word, 99, is left out, and the packet echoes the three bytes.
    TimeRig rig;
    CTavi_BodyTimeDis& t = rig.Make(LeftRecord(1));
    PanelWrite write;
    write.fields.data = {0x0117, 45, 6, 99};
    PanelWriteResult result = t.WritePanelValue(write);
    EXPECT_TRUE(result.event.taken);
    EXPECT_EQ(result.packet, (std::vector<uint8_t>{0x17, 45, 6}));
    EXPECT_EQ(t.GetHour(), 0x17);
    EXPECT_EQ(t.GetMinute(), 45);
    EXPECT_EQ(t.GetSecond(), 6);
    EXPECT_TRUE(t.IsChanged());
}

// ---- Pixels

TEST(TimeDisplayPixels, AShorterTextAtMidnightErasesTheOldOne)
{
    // At midnight the text shrinks by one cell, so the update has to clear 57-64. Frame kind 16
    // and frame kind 1 are both checked. With kind 1 the green frame (0x07E0) must reappear at the
    // left edge.
    for (uint8_t frameKind : {uint8_t(16), uint8_t(1)}) {
        TimeRig rig;
        rig.SetClock(23, 59, 59);
        TimeDisplayRecord r = LeftRecord(0);
        r.frameKind = frameKind;
        r.frameColor = 0x07E0;
        CTavi_BodyTimeDis& t = rig.Make(r);
        t.Draw();
        // 8 x 16 cells from x = 1: "23:59:59" covers 1-64, "0:00:00" 1-56.
        EXPECT_TRUE(rig.ColumnsHold(57, 64, kWhite)) << "the last 9 is drawn";
        rig.SetClock(0, 0, 0);
        t.Update();
        EXPECT_FALSE(rig.ColumnsHold(57, 64, kWhite)) << "frame kind " << int(frameKind);
        EXPECT_TRUE(rig.ColumnsHold(1, 56, kWhite));
        if (frameKind == 1) {
            EXPECT_EQ(rig.screen.Px(0, 10), (Rgb{0, 252, 0})) << "the frame is drawn again";
        }
    }
}

TEST(TimeDisplayPixels, AnUpdateLooksLikeAFullDraw)
{
    // A text as long as the old one is drawn cell by cell over it (cells
    // restored, or filled for a filled look); a shorter one renews the background.
    struct Case {
        uint8_t frameKind;
        uint8_t resMode;
        uint8_t fromHour; // 1: as long as 1:00:09, 10: longer
    };
    // Starting at hour 1, "1:01:08" is as long as "1:00:09". Starting at hour 10, "10:01:08" is
    // one cell longer, which forces a background renewal. Each pair compares the whole screen
    // against a display drawn fresh at 1:00:09.
    const std::vector<Case> cases = {{16, 0, 1}, {9, 0, 1}, {2, 0, 1}, {16, 1, 1},
                                     {16, 0, 10}, {9, 0, 10}, {2, 0, 10}, {2, 1, 10}};
    for (const Case& c : cases) {
        TimeRig updated, drawn;
        TimeDisplayRecord r = LeftRecord(0, 0);
        r.frameKind = c.frameKind;
        r.backColor = 0xF800;
        r.frameColor = 0x07E0;
        updated.SetClock(c.fromHour, 1, 8);
        CTavi_BodyTimeDis& u = updated.Make(r, c.resMode);
        u.Draw();
        updated.SetClock(1, 0, 9);
        u.Update();
        drawn.SetClock(1, 0, 9);
        drawn.Make(r, c.resMode).Draw();
        EXPECT_EQ(updated.screen.main, drawn.screen.main)
            << "frame kind " << int(c.frameKind) << " res mode " << int(c.resMode) << " from hour " << int(c.fromHour);
    }
}

TEST(TimeDisplayPixels, BackgroundsOfTheFrameKinds)
{
    // An empty format shows the background alone: the centre and the left edge.
    const Rgb red{0, 0, 248}, green{0, 252, 0};
    struct Case {
        uint8_t frameKind, resMode;
        Rgb centre, edge;
    };
    // Format 13 draws no text. Kind 16 shows the page's blue, and kinds 9 and 15 fill with 0xF800,
    // read back as the local red. Kinds 0 and 2 keep the page in the centre and draw the green
    // frame at x = 10. resMode 1 fills kinds 16 and 2 with red.
    const std::vector<Case> cases = {
        {16, 0, kBlue, kBlue}, {9, 0, red, red}, {15, 0, red, red}, {0, 0, kBlue, green},
        {2, 0, kBlue, green},  {16, 1, red, red}, {2, 1, red, green},
    };
    for (const Case& c : cases) {
        TimeRig rig;
        TimeDisplayRecord r = LeftRecord(1, 13);
        r.rect = {10, 10, 69, 29};
        r.frameKind = c.frameKind;
        r.backColor = 0xF800;
        r.frameColor = 0x07E0;
        rig.Make(r, c.resMode).Draw();
        EXPECT_EQ(rig.screen.Px(40, 20), c.centre) << int(c.frameKind) << " " << int(c.resMode);
        EXPECT_EQ(rig.screen.Px(10, 20), c.edge) << int(c.frameKind) << " " << int(c.resMode);
    }
}

// ---- In the view: timer, read and write rows

const std::array<BodyClass, 2> kClockClasses = {TimeDisplayClass(), DateDisplayClass()};

// The view is built with two pages: page 0 is blue and holds the given frames, page 1 is filled
// with 0. The options own the fake clock, and the raw pointer is kept so a test can set the time.
// The host is cleared after the initial update, so checks see only what the test does.
struct ClockView {
    explicit ClockView(std::vector<std::vector<uint8_t>> frames)
    {
        TvrPage page = FilledPage(kPageBlue);
        page.frames = std::move(frames);
        TvrWriter w;
        w.AddPage(page);
        TvrPage other = FilledPage(0);
        w.AddPage(other);
        ViewOptions options;
        options.bodyClasses = kClockClasses;
        auto fake = std::make_unique<FakeClock>();
        clock = fake.get();
        clock->now = {2015, 1, 30, 5, 21, 5, 9};
        options.clock = std::move(fake);
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
        rig->host.Clear();
    }
    FakeClock* clock = nullptr;
    std::unique_ptr<ViewRig> rig;
};

TEST(TimeDisplayInView, ThePageRunsTheTimerOfTheClockModes)
{
    // Modes 0 and 2 start a timer keyed by the display's id, with 200 for id 202, while mode 1
    // starts none.
    ClockView v({TimeDisplayRecordFrame({.id = 200, .rect = {0, 0, 79, 19}, .clockMode = 0}),
                 TimeDisplayRecordFrame({.id = 201, .rect = {0, 20, 79, 39}, .clockMode = 1}),
                 TimeDisplayRecordFrame({.id = 202, .rect = {0, 40, 79, 59}, .clockMode = 2})});
    v.rig->view->GuiSwitch(0);
    EXPECT_EQ(v.rig->host.runningTimers.count(200), 1u);
    EXPECT_EQ(v.rig->host.runningTimers.count(201), 0u) << "a set time has no timer";
    EXPECT_EQ(v.rig->host.runningTimers[202], 200u);
    v.rig->host.Clear();
    v.rig->view->OnTimer(200);
    EXPECT_EQ(v.rig->host.presents, 1) << "a tick of a display on the clock presents its redraw";
    v.rig->view->GuiSwitch(1);
    EXPECT_EQ(v.rig->host.runningTimers.count(200) + v.rig->host.runningTimers.count(202), 0u)
        << "leaving the page stops them";
}

TEST(TimeDisplayInView, ReadAndWriteRows)
{
    // SetBodyData's rows begin with the id, 00 C8 (200), followed by the value. The first row
    // carries two bytes and is refused, and the second carries 7, 8, 9.
    ClockView v({TimeDisplayRecordFrame({.id = 200, .clockMode = 1}),
                 TimeDisplayRecordFrame({.id = 201, .clockMode = 0})});
    CTavi_SimulateView& view = *v.rig->view;
    view.SetBodyData(std::vector<uint8_t>{0x00, 0xC8, 7, 8}, false);
    view.ReadBodyData(200, false);
    view.SetBodyData(std::vector<uint8_t>{0x00, 0xC8, 7, 8, 9}, false);
    view.ReadBodyData(200, false);
    view.ReadBodyData(201, false);
    // Each answer is E0, the two id bytes and type 0x13, followed by the hour, minute and second.
    // Display 201 runs in clock mode 0 and answers E0 FF FF instead.
    std::vector<std::vector<uint8_t>> want = {
        {0xE0, 0x00, 0xC8, 0x13, 0, 0, 0}, // n = 2 is not a time
        {0xE0, 0x00, 0xC8, 0x13, 7, 8, 9},
        {0xE0, 0xFF, 0xFF},
    };
    EXPECT_EQ(v.rig->host.loggedPackets, want);
    EXPECT_EQ(v.rig->host.refreshedValues, (std::vector<uint16_t>{200, 200}))
        << "the refused write too is followed by the data page's refresh";
}

} // namespace
} // namespace tavi::test
