#pragma once
// CTavi_BodyDateDis (type 0x14): a calendar date as text in one of eleven
// formats, some with the weekday, from the view's clock (clock mode 0), a set
// date (1), or the clock unless a value operation holds a field (2). It keeps
// the Gregorian weekday of its date. No touch, no keys, no reports; its page
// runs it on a 200 ms timer in clock modes 0 and 2.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/clock_display/clock_display.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyDateDisplay = 0x14;

// HeldFields bits.
inline constexpr uint8_t kHeldDay = 0x01;
inline constexpr uint8_t kHeldMonth = 0x02;
inline constexpr uint8_t kHeldYear = 0x04;

// The text of a date in a format (0-10; any other format is empty). Weekday 0 is Sunday.
std::string DateText(uint8_t format, uint16_t year, uint8_t month, uint8_t day, uint8_t weekday);

class CTavi_BodyDateDis : public CTavi_ClockDisplay {
public:
    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;

    // Nothing in clock mode 0. Else a day above 31 becomes 31, a month above
    // 12 becomes 12, the day is cut to the month; the weekday follows.
    void SetDate(uint16_t year, uint8_t month, uint8_t day);
    // Page actions: select 0x20 day, 0x40 month, 0x80 year; operation 1
    // reset, 2 add, 3 subtract (amount 0-31 from an action; any amount here).
    void StepField(uint8_t select, uint8_t operation, uint16_t amount);
    // Outside clock mode 0: cuts day and month and computes the weekday.
    void CalcWeekday(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& weekday) const;
    static bool IsLeapYear(uint32_t year);

    uint16_t GetYear() const { return Year; }
    uint8_t GetMonth() const { return Month; }
    uint8_t GetDay() const { return Day; }
    uint8_t GetWeekday() const { return Weekday; }
    // For the tests: the fields as given, without the calendar or a redraw mark.
    void StoreFieldsForTest(uint16_t year, uint8_t month, uint8_t day, uint8_t weekday)
    {
        Year = year, Month = month, Day = day, Weekday = weekday;
    }

private:
    // Shows the sample date, Friday 30 January 2015, until the first draw.
    void Init() override;
    uint8_t FormatWithoutGbFont(uint8_t format) const override;
    std::string SampleText() const override;
    std::string TextAtDraw() override;
    std::optional<std::string> TextAtUpdate() override;
    std::array<uint16_t, 3> ValueFields() const override { return {Year, Month, Day}; }
    // Stores the clock's date; false when it equals the stored one (weekday
    // compared too when withWeekday) and nothing else changed.
    bool TakeClockDate(bool withWeekday);
    void StepDay(uint8_t operation, uint16_t amount);
    void StepMonth(uint8_t operation, uint16_t amount);
    void StepYear(uint8_t operation, uint16_t amount);

    uint8_t Weekday = 0;
    uint8_t Day = 0;
    uint8_t Month = 0;
    uint16_t Year = 0;
};

BodyClass DateDisplayClass();

} // namespace tavi
