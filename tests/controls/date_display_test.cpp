// The date display: its formats with the GBK characters and weekday names,
// the fallback without a GB2312 font, the calendar of SetDate and of the
// page actions' steps, the redraw conditions of the clock modes, the line's
// read and write, and the view's rows.

#include <gtest/gtest.h>

#include "controls/date_display/date_display.h"
#include "controls/time_display/time_display.h"
#include "tests/controls/clock_display_rig.h"
#include "writers/records/date_display_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// GBK: 年 月 日, 周五, 星期五.
const std::string kNian = "\xC4\xEA", kYue = "\xD4\xC2", kRi = "\xC8\xD5";
const std::string kZhouWu = "\xD6\xDC\xCE\xE5", kXingQiWu = "\xD0\xC7\xC6\xDA\xCE\xE5";

// Builds date displays through the rig. The returned reference points into rig.body, so it lasts
// only until the rig builds again or is destroyed.
struct DateRig : ClockDisplayRig {
    DateRig() : ClockDisplayRig(DateDisplayClass()) {}
    CTavi_BodyDateDis& Make(DateDisplayRecord r, uint8_t resMode = 0)
    {
        CTavi_BodyDateDis* made = Build<CTavi_BodyDateDis>(DateDisplayRecordFrame(r), resMode);
        EXPECT_NE(made, nullptr);
        return *made;
    }
    void SetClock(uint16_t y, uint8_t m, uint8_t d, uint8_t wd)
    {
        clock.now.year = y;
        clock.now.month = m;
        clock.now.day = d;
        clock.now.weekday = wd;
    }
};

// A full-width 120 x 20 record. secondFont 2 names a second font, which keeps the GBK formats from
// falling back.
DateDisplayRecord ModeRecord(uint8_t mode, uint8_t format = 0)
{
    return {.id = 140, .rect = {0, 0, 119, 19}, .clockMode = mode, .format = format, .secondFont = 2};
}

// ---- Formats

TEST(DateText, EveryFormatOnFriday30January2015)
{
    // 30 January 2015 was a Friday and is passed as weekday 5, so weekdays count from 0 for
    // Sunday. Formats past 10 give an empty string.
    const std::string date = "2015" + kNian + "01" + kYue + "30" + kRi;
    const std::vector<std::pair<uint8_t, std::string>> cases = {
        {0, "2015/01/30"}, {1, "01/30/2015"}, {2, "30/01/2015"}, {3, "01/30"}, {4, "30/01"},
        {5, date}, {6, date + " " + kZhouWu}, {7, date + " " + kXingQiWu},
        {8, "01" + kYue + "30" + kRi}, {9, "01" + kYue + "30" + kRi + " " + kZhouWu},
        {10, "01" + kYue + "30" + kRi + " " + kXingQiWu}, {11, ""}, {255, ""},
    };
    for (const auto& [format, text] : cases)
        EXPECT_EQ(DateText(format, 2015, 1, 30, 5), text) << "format " << int(format);
}

TEST(DateText, WeekdayNamesAndTheLongestText)
{
    // Seven weekday characters indexed by weekday. Formats 9 and 10 put each one after the
    // prefixes that begin kZhouWu and kXingQiWu.
    const std::vector<std::string> days = {"\xC8\xD5", "\xD2\xBB", "\xB6\xFE", "\xC8\xFD",
                                           "\xCB\xC4", "\xCE\xE5", "\xC1\xF9"};
    for (uint8_t wd = 0; wd < 7; ++wd) {
        EXPECT_EQ(DateText(9, 2015, 1, 30, wd), "01" + kYue + "30" + kRi + " \xD6\xDC" + days[wd]);
        EXPECT_EQ(DateText(10, 2015, 1, 30, wd), "01" + kYue + "30" + kRi + " \xD0\xC7\xC6\xDA" + days[wd]);
    }
    std::string longest = DateText(7, 20000, 12, 31, 0);
    // Format 7 with a five-digit year: 5 + 2 + 2 + 2 + 2 + 2 + 1 + 6 = 22 bytes.
    EXPECT_EQ(longest.size(), 22u);
    EXPECT_EQ(longest, "20000" + kNian + "12" + kYue + "31" + kRi + " \xD0\xC7\xC6\xDA\xC8\xD5");
}

TEST(DateDisplayInit, SampleDateAndTheFallbackWithoutAGbFont)
{
    struct Case {
        uint8_t format;
        uint16_t secondFont;
        uint8_t want;
    };
    // secondFont 0xFFFF means no GB2312 font. Formats 5 to 7 then fall back to 0 and formats 8 to
    // 10 to 3, while other formats, and any format with font 2, stay as given. Each display starts
    // on the sample date 2015-01-30, weekday 5.
    const std::vector<Case> cases = {
        {5, 0xFFFF, 0}, {6, 0xFFFF, 0}, {7, 0xFFFF, 0}, {8, 0xFFFF, 3}, {9, 0xFFFF, 3}, {10, 0xFFFF, 3},
        {4, 0xFFFF, 4}, {11, 0xFFFF, 11}, {6, 2, 6}, {10, 2, 10},
    };
    for (const Case& c : cases) {
        DateRig rig;
        CTavi_BodyDateDis& d = rig.Make({.id = 140, .format = c.format, .secondFont = c.secondFont});
        EXPECT_EQ(d.GetFormat(), c.want) << int(c.format);
        EXPECT_EQ(d.GetShownText(), DateText(c.want, 2015, 1, 30, 5)) << int(c.format);
        EXPECT_EQ(d.GetYear(), 2015);
        EXPECT_EQ(d.GetWeekday(), 5);
    }
}

TEST(DateDisplayRecord, VectorSizeByLenAndShortRecordsRefused)
{
    DateRig rig;
    CTavi_BodyDateDis& plain = rig.Make(ModeRecord(1));
    EXPECT_EQ(plain.GetLook().VectorPixelSize, 0);
    DateRig rig2;
    DateDisplayRecord r = ModeRecord(1);
    r.vectorFlag = 1;
    r.vectorSize = 20;
    r.font = 0xFFFF;
    CTavi_BodyDateDis& vector = rig2.Make(r);
    EXPECT_EQ(vector.GetLook().VectorPixelSize, 20);
    EXPECT_EQ(vector.GetLook().FontId, 0xC002);
    std::vector<uint8_t> frame = DateDisplayRecordFrame(ModeRecord(1));
    BodyClass cls = DateDisplayClass();
    BodyContext context{&rig.screen.driver, 0, 0, 1, &rig.clock};
    std::optional<BodyRecord> record = ReadBodyRecord(frame);
    ASSERT_TRUE(record);
    // The same frame's payload cut to 20 bytes, with len 21, is refused by BuildBody. This shows
    // the class needs more payload than that even without the vector flag.
    EXPECT_EQ(BuildBody(std::span(&cls, 1), BodyRecord{record->payload.first(20), 21}, context), nullptr);
}

// ---- Calendar

TEST(DateDisplayCalendar, SetDateCutsTheDateAndComputesTheWeekday)
{
    struct Case {
        uint16_t year;
        uint8_t month, day;
        uint8_t wantMonth, wantDay, wantWeekday;
    };
    // SetDate keeps the year, clamps the month to 12 and the day to that month's length, then
    // recomputes the weekday. For example, 2015-02-30 becomes the 28th, a Saturday (6), and
    // 1900-02-29 becomes the 28th because 1900 is not a leap year.
    const std::vector<Case> cases = {
        {2015, 2, 30, 2, 28, 6}, {2016, 2, 29, 2, 29, 1}, {2000, 2, 29, 2, 29, 2}, {1900, 2, 29, 2, 28, 3},
        {2015, 13, 40, 12, 31, 4}, {2015, 4, 31, 4, 30, 4}, {2015, 1, 30, 1, 30, 5},
        {0, 1, 1, 1, 1, 3}, // year 0 counts with year - 1 wrapped in 32 bits
    };
    for (const Case& c : cases) {
        DateRig rig;
        CTavi_BodyDateDis& d = rig.Make(ModeRecord(1));
        d.SetDate(c.year, c.month, c.day);
        EXPECT_EQ(d.GetYear(), c.year);
        EXPECT_EQ(d.GetMonth(), c.wantMonth) << c.year << "-" << int(c.month) << "-" << int(c.day);
        EXPECT_EQ(d.GetDay(), c.wantDay) << c.year << "-" << int(c.month) << "-" << int(c.day);
        EXPECT_EQ(d.GetWeekday(), c.wantWeekday) << c.year << "-" << int(c.month) << "-" << int(c.day);
        EXPECT_TRUE(d.IsChanged());
    }
}

TEST(DateDisplayCalendar, LeapYears)
{
    // Gregorian rule: divisible by 4 but not by 100, unless also by 400. Year 0 counts as a leap
    // year and year 1 does not.
    for (uint32_t y : {1996u, 2000u, 2016u, 2400u, 0u})
        EXPECT_TRUE(CTavi_BodyDateDis::IsLeapYear(y)) << y;
    for (uint32_t y : {1900u, 2015u, 2100u, 1u})
        EXPECT_FALSE(CTavi_BodyDateDis::IsLeapYear(y)) << y;
}

TEST(DateDisplayCalendar, SetDateOnTheClockChangesNothing)
{
    DateRig rig;
    rig.SetClock(2024, 3, 9, 6);
    CTavi_BodyDateDis& d = rig.Make(ModeRecord(0));
    d.Draw();
    d.SetDate(2015, 2, 30);
    // In mode 0 the date comes from the clock, so SetDate is ignored. ReadValue gives the date of
    // the last Draw: 2024 as big-endian 0x07E8, then month 3, day 9 and weekday 6.
    EXPECT_EQ(d.ReadValue(), (std::vector<uint8_t>{0x07, 0xE8, 3, 9, 6})) << "the clock's date as last drawn";
    EXPECT_FALSE(d.IsChanged());
}

TEST(DateDisplayStepField, DayMonthAndYearSteps)
{
    struct Case {
        const char* name;
        uint8_t mode;
        uint16_t year;
        uint8_t month, day;
        uint8_t select, op;
        uint16_t amount;
        uint16_t wantYear;
        uint8_t wantMonth, wantDay, wantWeekday;
    };
    // Select 0x20 steps the day, 0x40 the month and 0x80 the year. Days and months wrap inside
    // their own field without carrying, so 30 April + 1 gives 1 April and December + 1 gives
    // January of the same year. A year that leaves 2000..2999 becomes 2000, as 2999 + 1 and 1990 -
    // 5 show. Outside mode 0 the calendar then clamps the day and recomputes the weekday.
    const std::vector<Case> cases = {
        {"30 April + 1 day", 1, 2015, 4, 30, 0x20, kOpAdd, 1, 2015, 4, 1, 3},
        {"3 March - 5 days", 1, 2015, 3, 3, 0x20, kOpSubtract, 5, 2015, 3, 31, 2},
        {"3 March - 2 days", 1, 2015, 3, 3, 0x20, kOpSubtract, 2, 2015, 3, 1, 0},
        {"day reset", 1, 2015, 3, 3, 0x20, kOpReset, 0, 2015, 3, 0, 6},
        {"12 + 1 months", 1, 2015, 12, 31, 0x40, kOpAdd, 1, 2015, 1, 31, 6},
        {"31 January + 1 month", 1, 2015, 1, 31, 0x40, kOpAdd, 1, 2015, 2, 28, 6},
        {"2 - 3 months", 1, 2015, 2, 28, 0x40, kOpSubtract, 3, 2015, 1, 28, 3},
        {"2015 + 1000 years", 1, 2015, 1, 30, 0x80, kOpAdd, 1000, 2000, 1, 30, 0},
        {"2999 + 1 year", 1, 2999, 1, 30, 0x80, kOpAdd, 1, 2000, 1, 30, 0},
        {"65535 + 31 years", 1, 65535, 1, 30, 0x80, kOpAdd, 31, 2000, 1, 30, 0},
        {"2010 - 5 years", 1, 2010, 1, 30, 0x80, kOpSubtract, 5, 2005, 1, 30, 0},
        {"1990 - 5 years", 1, 1990, 1, 30, 0x80, kOpSubtract, 5, 2000, 1, 30, 0},
        {"29 February 2016 + 1 year", 1, 2016, 2, 29, 0x80, kOpAdd, 1, 2017, 2, 28, 2},
        {"year reset", 2, 2015, 2, 28, 0x80, kOpReset, 0, 2000, 2, 28, 1},
        {"other op still runs the calendar", 1, 2015, 4, 31, 0x20, 7, 0, 2015, 4, 30, 4},
        {"on the clock: no calendar", 0, 2015, 4, 30, 0x20, kOpAdd, 1, 2015, 4, 31, 9},
    };
    for (const Case& c : cases) {
        DateRig rig;
        CTavi_BodyDateDis& d = rig.Make(ModeRecord(c.mode));
        // The weekday is planted as 9, which no weekday computation gives, so the clock-mode case
        // shows that the weekday was not recomputed.
        d.StoreFieldsForTest(c.year, c.month, c.day, 9);
        d.StepField(c.select, c.op, c.amount);
        EXPECT_EQ(d.GetYear(), c.wantYear) << c.name;
        EXPECT_EQ(d.GetMonth(), c.wantMonth) << c.name;
        EXPECT_EQ(d.GetDay(), c.wantDay) << c.name;
        EXPECT_EQ(d.GetWeekday(), c.wantWeekday) << c.name;
        EXPECT_TRUE(d.IsChanged()) << c.name;
    }
}

TEST(DateDisplayStepField, PageActionsTakeSelectAndAmountFromTheValue)
{
    DateRig rig;
    CTavi_BodyDateDis& d = rig.Make(ModeRecord(1));
    // The value's high bits pick the field and its low bits give the amount. Here 0x40 | 2 adds 2
    // to the sample month 1, giving 3, and marks the month as held.
    d.ApplyOp(kOpAdd, BodyValue::Integer(0x40 | 2));
    EXPECT_EQ(d.GetMonth(), 3);
    EXPECT_EQ(d.GetHeldFields(), kHeldMonth);
    d.ApplyOp(kOpSet, BodyValue::Integer(0x45));
    EXPECT_EQ(d.GetMonth(), 3) << "a copy along a link is not a step";
    d.StepField(0x1F, kOpAdd, 1);
    EXPECT_EQ(d.GetHeldFields(), kHeldMonth) << "no field selected";
}

// ---- Redraw conditions

TEST(DateDisplayModes, RedrawConditionsPerMode)
{
    // Each case: the updates' results before and after the clock's day changes.
    struct Case {
        const char* name;
        uint8_t mode;
        bool hold;
        uint8_t unchanged, changed;
        std::string shownAfter;
    };
    // Mode 0, and mode 2 with nothing held, draw only when the clock's date changes and then show
    // the new date. Mode 2 with a held field, and mode 1, draw on every update and keep their own
    // date: 2025-03-09 after the held year step, and the sample date in mode 1.
    const std::vector<Case> cases = {
        {"on the clock", 0, false, 0, kUpdateDrawn, "2024/03/10"},
        {"clock, nothing held", 2, false, 0, kUpdateDrawn, "2024/03/10"},
        {"clock, a field held", 2, true, kUpdateDrawn, kUpdateDrawn, "2025/03/09"},
        {"set date", 1, false, kUpdateDrawn, kUpdateDrawn, "2015/01/30"},
    };
    for (const Case& c : cases) {
        DateRig rig;
        rig.SetClock(2024, 3, 9, 6);
        CTavi_BodyDateDis& d = rig.Make(ModeRecord(c.mode));
        d.Draw();
        if (c.hold)
            d.StepField(0x80, kOpAdd, 1);
        // The first update after the step draws the stepped year, so the next update shows what a
        // held display does while the clock is unchanged.
        if (c.hold)
            d.Update();
        EXPECT_EQ(d.Update(), c.unchanged) << c.name;
        rig.SetClock(2024, 3, 10, 0);
        EXPECT_EQ(d.Update(), c.changed) << c.name;
        EXPECT_EQ(d.GetShownText(), c.shownAfter) << c.name;
    }
}

TEST(DateDisplayModes, AWeekdayChangeAloneRedrawsAClockDisplay)
{
    DateRig rig;
    rig.SetClock(2024, 3, 9, 6);
    CTavi_BodyDateDis& d = rig.Make(ModeRecord(0, 7));
    d.Draw();
    rig.SetClock(2024, 3, 9, 0);
    EXPECT_EQ(d.Update(), kUpdateDrawn);
    EXPECT_EQ(d.GetWeekday(), 0);
}

TEST(DateDisplayModes, AShorterTextRenewsTheBackground)
{
    DateRig rig;
    rig.SetClock(2024, 3, 9, 6);
    DateDisplayRecord r = ModeRecord(1, 0);
    r.align = 0x10;
    CTavi_BodyDateDis& d = rig.Make(r);
    d.SetDate(20000, 1, 2);
    d.Update();
    // "20000/01/02" in 8 x 16 cells from x = 1 covers 1-88; "2015/01/02" 1-80.
    EXPECT_TRUE(rig.ColumnsHold(81, 88, kWhite));
    // Text is white on the blue page. After the shorter date, the columns that only the longer
    // text covered must be back to the page colour instead of keeping its old pixels.
    d.SetDate(2015, 1, 2);
    d.Update();
    EXPECT_FALSE(rig.ColumnsHold(81, 88, kWhite));
    EXPECT_TRUE(rig.ColumnsHold(1, 80, kWhite));
}

// ---- Line read and write, panel write

TEST(DateDisplayValue, WriteReadAndPanel)
{
    DateRig rig;
    CTavi_BodyDateDis& d = rig.Make(ModeRecord(1));
    const uint8_t value[] = {0x07, 0xDF, 2, 30};
    // A value shorter than four bytes is not taken. Four bytes are a big-endian year, then month
    // and day: here 2015-02-30, which the calendar stores as the 28th with weekday 6.
    EXPECT_FALSE(d.WriteValue({.value = std::span(value).first(3)}).taken) << "n below 4";
    BodyEvent event = d.WriteValue({.value = value});
    EXPECT_TRUE(event.taken);
    EXPECT_TRUE(event.refresh);
    EXPECT_FALSE(event.passOn);
    EXPECT_EQ(d.ReadValue(), (std::vector<uint8_t>{0x07, 0xDF, 2, 28, 6}));

    PanelWrite write;
    // The fourth panel field is not used as the weekday. 29 February 2016 gets weekday 1 from the
    // calendar, and the packet carries only year, month and day.
    write.fields.data = {2016, 2, 29, 7};
    PanelWriteResult result = d.WritePanelValue(write);
    EXPECT_EQ(result.packet, (std::vector<uint8_t>{0x07, 0xE0, 2, 29}));
    EXPECT_EQ(d.ReadValue(), (std::vector<uint8_t>{0x07, 0xE0, 2, 29, 1}));
}

// ---- In the view

const std::array<BodyClass, 2> kClockClasses = {TimeDisplayClass(), DateDisplayClass()};

TEST(DateDisplayInView, ReadAndWriteRowsAndTheTimer)
{
    TvrPage page = FilledPage(kPageBlue);
    page.frames = {DateDisplayRecordFrame({.id = 300, .rect = {0, 0, 119, 19}, .clockMode = 1}),
                   DateDisplayRecordFrame({.id = 301, .rect = {0, 20, 119, 39}, .clockMode = 0})};
    TvrWriter w;
    w.AddPage(page);
    ViewOptions options;
    options.bodyClasses = kClockClasses;
    auto clock = std::make_unique<FakeClock>();
    clock->now = {2024, 3, 9, 6, 12, 0, 0};
    options.clock = std::move(clock);
    ViewRig rig(&w, std::move(options));
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    // Display 300 runs on a set date and 301 on the clock. Only the clock display gets a timer,
    // with period 200.
    EXPECT_EQ(rig.host.runningTimers.count(300), 0u);
    EXPECT_EQ(rig.host.runningTimers[301], 200u);
    rig.host.Clear();

    // The first value after id 0x012C (300) holds only a year and a month, so the display keeps
    // its sample date. The second write adds the day and sets 2016-02-29.
    rig.view->SetBodyData(std::vector<uint8_t>{0x01, 0x2C, 0x07, 0xE0, 2}, false);
    rig.view->ReadBodyData(300, false);
    rig.view->SetBodyData(std::vector<uint8_t>{0x01, 0x2C, 0x07, 0xE0, 2, 29}, false);
    rig.view->ReadBodyData(300, false);
    rig.view->ReadBodyData(301, false);
    // Each logged packet is 0xE0, the big-endian id, 0x14 and a five-byte value of year, month,
    // day and weekday. Display 301 reports the clock's 2024-03-09.
    std::vector<std::vector<uint8_t>> want = {
        {0xE0, 0x01, 0x2C, 0x14, 0x07, 0xDF, 1, 30, 5}, // n = 3 is not a date
        {0xE0, 0x01, 0x2C, 0x14, 0x07, 0xE0, 2, 29, 1},
        {0xE0, 0x01, 0x2D, 0x14, 0x07, 0xE8, 3, 9, 6},
    };
    EXPECT_EQ(rig.host.loggedPackets, want);
}

} // namespace
} // namespace tavi::test
