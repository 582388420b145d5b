#pragma once
// CTavi_BodyDateDis (type 0x14): a calendar date as text in one of eleven
// formats, some with the weekday, from the view's clock (clock mode 0), a set
// date (1), or the clock unless a value operation holds a field (2). It keeps
// the Gregorian weekday of its date. No touch, no keys, no reports; its page
// runs it on a 200 ms timer in clock modes 0 and 2.

#include <cstdint>
#include <string>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/text_box.h"
#include "controls/time_display/clock_text.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyDateDisplay = 0x14;

// HeldFields bits.
inline constexpr uint8_t kHeldDay = 0x01;
inline constexpr uint8_t kHeldMonth = 0x02;
inline constexpr uint8_t kHeldYear = 0x04;

// The text of a date in a format (0-10; any other format is empty). Weekday 0 is Sunday.
std::string DateText(uint8_t format, uint16_t year, uint8_t month, uint8_t day, uint8_t weekday);

class CTavi_BodyDateDis : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t Update() override;
    uint32_t TimerPeriodMs() const override;
    BodyEvent TimerStep(bool covered) override;
    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;
    uint8_t FrameWidth() const override { return FrameKindWidth(Look.FrameKind); }

    // Nothing in clock mode 0. Else a day above 31 becomes 31, a month above
    // 12 becomes 12, the day is cut to the month; the weekday follows.
    void SetDate(uint16_t year, uint8_t month, uint8_t day);
    // Page actions: select 0x20 day, 0x40 month, 0x80 year; operation 1
    // reset, 2 add, 3 subtract (amount 0-31 from an action; any amount here).
    void StepField(uint8_t select, uint8_t operation, uint16_t amount);
    // Outside clock mode 0: cuts day and month and computes the weekday.
    void CalcWeekday(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& weekday) const;
    static bool IsLeapYear(uint32_t year);

    uint8_t ClockMode = kClockSet;
    uint8_t DateFormat = 0;
    ClockTextLook Look;
    std::string ShownText;
    std::string NewText;
    uint8_t Weekday = 0;
    uint8_t Day = 0;
    uint8_t Month = 0;
    uint16_t Year = 0;
    uint8_t Changed = 0;
    uint8_t HeldFields = 0;

private:
    // Stores the clock's date; false when it equals the stored one (weekday
    // compared too when withWeekday) and nothing else changed.
    bool TakeClockDate(bool withWeekday);
    void StepDay(uint8_t operation, uint16_t amount);
    void StepMonth(uint8_t operation, uint16_t amount);
    void StepYear(uint8_t operation, uint16_t amount);
};

BodyClass DateDisplayClass();

} // namespace tavi
