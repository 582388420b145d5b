#include "controls/time_display/time_display.h"

#include <array>
#include <string_view>

#include "display/number_text.h"

namespace tavi {
namespace {

// ---- Formats

// One pattern per format: h the hour, H the hour on the 12-hour clock, M the
// minute, MM and SS two digits, a the "AM "/"PM " marker, c the GBK one.
constexpr std::array<std::string_view, 13> kTimePatterns = {
    "h:MM:SS", "h:MM", "h", "H:MM:SS", "aH:MM:SS", "aH:MM", "aH", "cH:MM:SS", "cH:MM", "cH", "M:SS", "M", "SS",
};
// Formats 7-9 need a GB2312 font; without one they show as 4-6.
constexpr uint8_t kFirstGbFormat = 7, kLastGbFormat = 9, kGbFallbackShift = 3;

// "AM ", "PM ", "上午 ", "下午 ".
constexpr std::array<uint8_t, 3> kAm = {0x41, 0x4D, 0x20};
constexpr std::array<uint8_t, 3> kPm = {0x50, 0x4D, 0x20};
constexpr std::array<uint8_t, 5> kMorning = {0xC9, 0xCF, 0xCE, 0xE7, 0x20};
constexpr std::array<uint8_t, 5> kAfternoon = {0xCF, 0xC2, 0xCE, 0xE7, 0x20};

constexpr uint8_t kNoon = 12;

uint32_t TwelveHour(uint8_t hour)
{
    uint32_t h = hour >= kNoon ? hour - kNoon : hour;
    return h == 0 ? kNoon : h;
}

std::string Marker(char kind, bool afternoon)
{
    if (kind == 'a')
        return afternoon ? GbkText(kPm) : GbkText(kAm);
    return afternoon ? GbkText(kAfternoon) : GbkText(kMorning);
}

// The text of a pattern; a sample (Init's) shows every number as 00 and the morning marker.
std::string BuildTime(uint8_t format, uint8_t hour, uint8_t minute, uint8_t second, bool sample)
{
    if (format >= kTimePatterns.size())
        return {};
    std::string_view pattern = kTimePatterns[format];
    auto number = [&](std::string text) { return sample ? std::string("00") : text; };
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        bool pair = i + 1 < pattern.size() && pattern[i + 1] == c;
        if (c == 'a' || c == 'c')
            text += Marker(c, !sample && hour >= kNoon);
        else if (c == 'h')
            text += number(UIntToText(hour));
        else if (c == 'H')
            text += number(UIntToText(TwelveHour(hour)));
        else if (c == 'M')
            text += number(pair ? TwoDigits(minute) : UIntToText(minute));
        else if (c == 'S')
            text += number(TwoDigits(second));
        else
            text += c;
        i += pair ? 1 : 0;
    }
    return text;
}

// ---- Value operations

struct TimeField {
    uint8_t select;
    uint8_t held;
    int32_t range;
};
constexpr std::array<TimeField, 3> kTimeFields = {{
    {0x20, kHeldSecond, 60},
    {0x40, kHeldMinute, 60},
    {0x80, kHeldHour, 24},
}};

// Add: a sum past the range gives 0. Subtract: below 0 wraps once around the
// range (and again for an amount larger than the range).
uint8_t Stepped(uint8_t value, uint8_t operation, uint8_t amount, int32_t range)
{
    if (operation == kOpReset)
        return 0;
    if (operation == kOpAdd)
        return value + amount >= range ? 0 : uint8_t(value + amount);
    if (operation != kOpSubtract)
        return value;
    int32_t result = value >= amount ? value - amount : value + range - amount;
    while (result < 0)
        result += range;
    return uint8_t(result);
}

constexpr size_t kTimeValueBytes = 3;

} // namespace

std::string TimeText(uint8_t format, uint8_t hour, uint8_t minute, uint8_t second)
{
    return BuildTime(format, hour, minute, second, false);
}

// ---- Build

void CTavi_BodyTimeDis::Init()
{
    CTavi_ClockDisplay::Init();
    Second = Minute = Hour = 0;
}

uint8_t CTavi_BodyTimeDis::FormatWithoutGbFont(uint8_t format) const
{
    return format >= kFirstGbFormat && format <= kLastGbFormat ? uint8_t(format - kGbFallbackShift) : format;
}

std::string CTavi_BodyTimeDis::SampleText() const
{
    return BuildTime(GetFormat(), 0, 0, 0, true);
}

// ---- Text

std::string CTavi_BodyTimeDis::TextAtDraw()
{
    if (GetClockMode() == kClockFollow) {
        LocalDateTime now = ReadClock(*this);
        return TimeText(GetFormat(), now.hour, now.minute, now.second);
    }
    return TimeText(GetFormat(), Hour, Minute, Second);
}

void CTavi_BodyTimeDis::FollowClock(const LocalDateTime& now)
{
    const std::array<std::pair<uint8_t*, uint8_t>, 3> fields = {{
        {&Second, now.second}, {&Minute, now.minute}, {&Hour, now.hour}}};
    for (size_t i = 0; i < fields.size(); ++i) {
        auto [field, clock] = fields[i];
        if (GetHeldFields() & kTimeFields[i].held)
            continue;
        if (*field != clock)
            MarkChanged();
        *field = clock;
    }
}

std::optional<std::string> CTavi_BodyTimeDis::TextAtUpdate()
{
    LocalDateTime now = ReadClock(*this);
    if (GetClockMode() == kClockHeld)
        FollowClock(now);
    if (GetClockMode() != kClockFollow && !IsChanged())
        return std::nullopt;
    if (GetClockMode() == kClockFollow)
        return TimeText(GetFormat(), now.hour, now.minute, now.second);
    return TimeText(GetFormat(), Hour, Minute, Second);
}

// ---- Value operations

void CTavi_BodyTimeDis::SetTime(uint8_t hour, uint8_t minute, uint8_t second)
{
    Hour = hour;
    Minute = minute;
    Second = second;
    if (GetClockMode() == kClockSet)
        MarkChanged();
}

void CTavi_BodyTimeDis::StepField(uint8_t select, uint8_t operation, uint8_t amount)
{
    if (GetClockMode() != kClockHeld)
        return;
    uint8_t* values[] = {&Second, &Minute, &Hour};
    for (size_t i = 0; i < kTimeFields.size(); ++i) {
        if (!(select & kTimeFields[i].select))
            continue;
        *values[i] = Stepped(*values[i], operation, amount, kTimeFields[i].range);
        HoldFields(kTimeFields[i].held);
        MarkChanged();
        return;
    }
}

// Reset, add and subtract: bits 5-7 of the value select the field, bits 0-4
// are the amount. The update pass draws the result; a copy along a link is
// not taken.
BodyEvent CTavi_BodyTimeDis::ApplyOp(uint8_t op, const BodyValue& value)
{
    if (op >= kOpReset && op <= kOpSubtract)
        StepField(uint8_t(value.n & 0xE0), op, uint8_t(value.n & 0x1F));
    return {};
}

// ---- Line read and write

// A display that follows the clock has no time of its own: FF FF alone.
std::optional<std::vector<uint8_t>> CTavi_BodyTimeDis::ReadValue() const
{
    if (GetClockMode() == kClockFollow)
        return std::nullopt;
    return std::vector<uint8_t>{Hour, Minute, Second};
}

BodyEvent CTavi_BodyTimeDis::WriteValue(const BodyWrite& write)
{
    if (write.value.size() < kTimeValueBytes)
        return BodyEvent::Refused();
    SetTime(write.value[0], write.value[1], write.value[2]);
    BodyEvent event;
    event.refresh = true;
    return event;
}

// ---- Panel write: Data1-Data3 are the hour, minute and second.

PanelWriteResult CTavi_BodyTimeDis::WritePanelValue(const PanelWrite& write)
{
    const auto& data = write.fields.data;
    PanelWriteResult result;
    result.packet = {uint8_t(data[0]), uint8_t(data[1]), uint8_t(data[2])};
    SetTime(result.packet[0], result.packet[1], result.packet[2]);
    result.event = BodyEvent{};
    return result;
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelSystem = {"时间显示控件 显示系统RTC", "TimeDis Ctrl,Display System RTC Time"};
constexpr EditionText kPanelUser = {"时间显示控件 显示用户设置时间", "TimeDis Ctrl,Display user specified Time"};

PanelKindRow PanelRow(uint8_t clockMode)
{
    return ClockPanelRow(clockMode, kPanelSystem, kPanelUser);
}

} // namespace

// ---- Descriptor

BodyClass TimeDisplayClass()
{
    return {
        .type = kBodyTimeDisplay,
        .build = BuildWithTail<CTavi_BodyTimeDis>,
        .timerAtShow = true,
        .stopTimerOnRelease = true,
        .takesText = false,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::None,
        .logName = {" 时间显示控件", " TimeDis Ctrl"},
        .panel = {.row = PanelRow, .shown = ClockPanelShown, .value = PanelSendFields},
    };
}

} // namespace tavi
