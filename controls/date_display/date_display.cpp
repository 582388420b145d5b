#include "controls/date_display/date_display.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "display/number_text.h"

namespace tavi {
namespace {

// ---- Formats

// One pattern per format: Y the year, M the month and D the day in two
// digits, n m d the GBK characters for year, month and day, w and W the
// short and long weekday names.
constexpr std::array<std::string_view, 11> kDatePatterns = {
    "Y/M/D", "M/D/Y", "D/M/Y", "M/D", "D/M", "YnMmDd", "YnMmDd w", "YnMmDd W", "MmDd", "MmDd w", "MmDd W",
};
// Formats 5-10 need a GB2312 font; without one 5-7 show as 0 and 8-10 as 3.
constexpr uint8_t kFirstGbFormat = 5, kFirstMonthDayGbFormat = 8, kLastGbFormat = 10;
constexpr uint8_t kFallbackFull = 0, kFallbackMonthDay = 3;

// 年, 月, 日, 周, 星期.
constexpr std::array<uint8_t, 2> kYearChar = {0xC4, 0xEA};
constexpr std::array<uint8_t, 2> kMonthChar = {0xD4, 0xC2};
constexpr std::array<uint8_t, 2> kDayChar = {0xC8, 0xD5};
constexpr std::array<uint8_t, 2> kWeekShort = {0xD6, 0xDC};
constexpr std::array<uint8_t, 4> kWeekLong = {0xD0, 0xC7, 0xC6, 0xDA};
// The weekday characters, Sunday (日) to Saturday (六).
constexpr std::array<std::array<uint8_t, 2>, 7> kWeekdayChars = {{
    {0xC8, 0xD5}, {0xD2, 0xBB}, {0xB6, 0xFE}, {0xC8, 0xFD}, {0xCB, 0xC4}, {0xCE, 0xE5}, {0xC1, 0xF9},
}};

std::string WeekdayName(uint8_t weekday, bool longName)
{
    return (longName ? GbkText(kWeekLong) : GbkText(kWeekShort)) + GbkText(kWeekdayChars[weekday % 7]);
}

// ---- Calendar

constexpr std::array<uint8_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint8_t kLastDay = 31, kLastMonth = 12;
constexpr uint16_t kBaseYear = 2000, kYearLimit = 3000;

// Month 0 has no days.
uint8_t MonthLength(uint32_t year, uint8_t month)
{
    if (month == 0 || month > kLastMonth)
        return 0;
    bool leapFebruary = month == 2 && CTavi_BodyDateDis::IsLeapYear(year);
    return uint8_t(kMonthLengths[month - 1] + (leapFebruary ? 1 : 0));
}

void CutDate(uint16_t year, uint8_t& month, uint8_t& day)
{
    month = std::min(month, kLastMonth);
    day = std::min({day, kLastDay, MonthLength(year, month)});
}

// 1 January of year 1 is a Monday. Counted in 32-bit unsigned arithmetic, so
// year 0 wraps as the module's does instead of going negative.
uint8_t WeekdayOf(uint16_t year, uint8_t month, uint8_t day)
{
    uint32_t y = uint32_t(year) - 1u;
    uint32_t days = day;
    for (uint8_t m = 1; m < month; ++m)
        days += MonthLength(year, m);
    return uint8_t((y + y / 4 - y / 100 + y / 400 + days) % 7);
}

constexpr uint8_t kSelectDay = 0x20, kSelectMonth = 0x40, kSelectYear = 0x80;
constexpr size_t kDateValueBytes = 4;

} // namespace

std::string DateText(uint8_t format, uint16_t year, uint8_t month, uint8_t day, uint8_t weekday)
{
    if (format >= kDatePatterns.size())
        return {};
    std::string text;
    for (char c : kDatePatterns[format]) {
        switch (c) {
        case 'Y': text += UIntToText(year); break;
        case 'M': text += TwoDigits(month); break;
        case 'D': text += TwoDigits(day); break;
        case 'n': text += GbkText(kYearChar); break;
        case 'm': text += GbkText(kMonthChar); break;
        case 'd': text += GbkText(kDayChar); break;
        case 'w': text += WeekdayName(weekday, false); break;
        case 'W': text += WeekdayName(weekday, true); break;
        default: text += c;
        }
    }
    return text;
}

// ---- Build

void CTavi_BodyDateDis::Init()
{
    Year = 2015;
    Month = 1;
    Day = 30;
    Weekday = 5;
    CTavi_ClockDisplay::Init();
}

uint8_t CTavi_BodyDateDis::FormatWithoutGbFont(uint8_t format) const
{
    if (format < kFirstGbFormat || format > kLastGbFormat)
        return format;
    return format < kFirstMonthDayGbFormat ? kFallbackFull : kFallbackMonthDay;
}

std::string CTavi_BodyDateDis::SampleText() const
{
    return DateText(GetFormat(), Year, Month, Day, Weekday);
}

// ---- Text

std::string CTavi_BodyDateDis::TextAtDraw()
{
    if (GetClockMode() == kClockFollow || GetClockMode() == kClockHeld)
        TakeClockDate(true);
    return DateText(GetFormat(), Year, Month, Day, Weekday);
}

bool CTavi_BodyDateDis::TakeClockDate(bool withWeekday)
{
    LocalDateTime now = ReadClock(*this);
    bool same = now.year == Year && now.month == Month && now.day == Day && (!withWeekday || now.weekday == Weekday);
    if (same && !IsChanged())
        return false;
    Year = now.year;
    Month = now.month;
    Day = now.day;
    Weekday = now.weekday;
    return true;
}

// A set date, and a held one, is redrawn on every call.
std::optional<std::string> CTavi_BodyDateDis::TextAtUpdate()
{
    if (GetClockMode() == kClockFollow && !TakeClockDate(true))
        return std::nullopt;
    if (GetClockMode() == kClockHeld && GetHeldFields() == 0 && !TakeClockDate(false))
        return std::nullopt;
    return DateText(GetFormat(), Year, Month, Day, Weekday);
}

// ---- Calendar and value operations

bool CTavi_BodyDateDis::IsLeapYear(uint32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void CTavi_BodyDateDis::CalcWeekday(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& weekday) const
{
    if (GetClockMode() == kClockFollow)
        return;
    CutDate(year, month, day);
    weekday = WeekdayOf(year, month, day);
}

void CTavi_BodyDateDis::SetDate(uint16_t year, uint8_t month, uint8_t day)
{
    if (GetClockMode() == kClockFollow)
        return;
    CalcWeekday(year, month, day, Weekday);
    Year = year;
    Month = month;
    Day = day;
    if (GetClockMode() == kClockSet)
        MarkChanged();
}

void CTavi_BodyDateDis::StepField(uint8_t select, uint8_t operation, uint16_t amount)
{
    if (select & kSelectDay) {
        HoldFields(kHeldDay);
        StepDay(operation, amount);
    } else if (select & kSelectMonth) {
        HoldFields(kHeldMonth);
        StepMonth(operation, amount);
    } else if (select & kSelectYear) {
        HoldFields(kHeldYear);
        StepYear(operation, amount);
    } else {
        return;
    }
    MarkChanged();
}

// A sum past the month's end starts the month again at day 1.
void CTavi_BodyDateDis::StepDay(uint8_t operation, uint16_t amount)
{
    uint8_t day = Day;
    if (operation == kOpReset)
        day = 0;
    else if (operation == kOpAdd)
        day = uint8_t(Day + amount);
    else if (operation == kOpSubtract)
        day = Day > amount ? uint8_t(Day - amount) : kLastDay;
    uint8_t sum = day;
    uint16_t year = Year;
    uint8_t month = Month;
    CalcWeekday(year, month, day, Weekday);
    if (operation == kOpAdd && sum > day) {
        day = 1;
        CalcWeekday(year, month, day, Weekday);
    }
    Day = day;
}

void CTavi_BodyDateDis::StepMonth(uint8_t operation, uint16_t amount)
{
    uint8_t month = Month;
    if (operation == kOpReset)
        month = 0;
    else if (operation == kOpAdd)
        month = uint32_t(Month) + amount > kLastMonth ? 1 : uint8_t(Month + amount);
    else if (operation == kOpSubtract)
        month = Month > amount ? uint8_t(Month - amount) : 1;
    uint16_t year = Year;
    CalcWeekday(year, month, Day, Weekday);
    Month = month;
}

// Years run from 2000 to 2999; a year below 2000 subtracts to 2000.
void CTavi_BodyDateDis::StepYear(uint8_t operation, uint16_t amount)
{
    uint16_t year = Year;
    if (operation == kOpReset)
        year = kBaseYear;
    else if (operation == kOpAdd)
        year = uint32_t(Year) + amount >= kYearLimit ? kBaseYear : uint16_t(Year + amount);
    else if (operation == kOpSubtract)
        year = int32_t(Year) - kBaseYear > int32_t(amount) ? uint16_t(Year - amount) : kBaseYear;
    CalcWeekday(year, Month, Day, Weekday);
    Year = year;
}

// Reset, add and subtract in every clock mode: bits 5-7 of the value select
// the field, bits 0-4 are the amount. A copy along a link is not taken.
BodyEvent CTavi_BodyDateDis::ApplyOp(uint8_t op, const BodyValue& value)
{
    if (op >= kOpReset && op <= kOpSubtract)
        StepField(uint8_t(value.n & 0xE0), op, uint16_t(value.n & 0x1F));
    return {};
}

// ---- Line read and write: year (high byte first), month, day, weekday.

std::optional<std::vector<uint8_t>> CTavi_BodyDateDis::ReadValue() const
{
    return std::vector<uint8_t>{uint8_t(Year >> 8), uint8_t(Year), Month, Day, Weekday};
}

BodyEvent CTavi_BodyDateDis::WriteValue(const BodyWrite& write)
{
    if (write.value.size() < kDateValueBytes)
        return BodyEvent::Refused();
    SetDate(uint16_t(write.value[0] << 8 | write.value[1]), write.value[2], write.value[3]);
    BodyEvent event;
    event.refresh = true;
    return event;
}

// ---- Panel write: Data1 the year, Data2 the month, Data3 the day.

PanelWriteResult CTavi_BodyDateDis::WritePanelValue(const PanelWrite& write)
{
    const auto& data = write.fields.data;
    PanelWriteResult result;
    result.packet = {uint8_t(data[0] >> 8), uint8_t(data[0]), uint8_t(data[1]), uint8_t(data[2])};
    SetDate(data[0], uint8_t(data[1]), uint8_t(data[2]));
    result.event = BodyEvent{};
    return result;
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelSystem = {"日期显示控件 显示系统RTC", "Date display Ctrl, Display System RTC Date"};
constexpr EditionText kPanelUser = {"日期显示控件 显示用户设置日期", "Date display Ctrl, Display user specified date"};

PanelKindRow PanelRow(uint8_t clockMode)
{
    return ClockPanelRow(clockMode, kPanelSystem, kPanelUser);
}

} // namespace

// ---- Descriptor

BodyClass DateDisplayClass()
{
    return {
        .type = kBodyDateDisplay,
        .build = BuildWithTail<CTavi_BodyDateDis>,
        .timerAtShow = true,
        .stopTimerOnRelease = true,
        .takesText = false,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::None,
        .logName = {" 日期显示控件", " DateDis Ctrl"},
        .panel = {.row = PanelRow, .shown = ClockPanelShown, .value = PanelSendFields},
    };
}

} // namespace tavi
