#pragma once
// CTavi_BodyTimeDis (type 0x13): a time of day as text in one of thirteen
// formats, from the view's clock (clock mode 0), a set time (1), or the clock
// with fields that value operations hold (2). No touch, no keys, no reports;
// its page runs it on a 200 ms timer in clock modes 0 and 2.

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
inline constexpr uint8_t kBodyTimeDisplay = 0x13;

// HeldFields bits.
inline constexpr uint8_t kHeldSecond = 0x01;
inline constexpr uint8_t kHeldMinute = 0x02;
inline constexpr uint8_t kHeldHour = 0x04;

// The text of a time in a format (0-12; any other format is empty).
std::string TimeText(uint8_t format, uint8_t hour, uint8_t minute, uint8_t second);

class CTavi_BodyTimeDis : public CTavi_ClockDisplay {
public:
    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;

    // Stores the time as given (no range check); a mode-1 display redraws it
    // at its next update.
    void SetTime(uint8_t hour, uint8_t minute, uint8_t second);
    // Page actions in clock mode 2: select 0x20 second, 0x40 minute, 0x80
    // hour; operation 1 zero, 2 add, 3 subtract, each wrapping in its range.
    void StepField(uint8_t select, uint8_t operation, uint8_t amount);

    uint8_t GetHour() const { return Hour; }
    uint8_t GetMinute() const { return Minute; }
    uint8_t GetSecond() const { return Second; }

private:
    void Init() override;
    uint8_t FormatWithoutGbFont(uint8_t format) const override;
    std::string SampleText() const override;
    std::string TextAtDraw() override;
    std::optional<std::string> TextAtUpdate() override;
    std::array<uint16_t, 3> ValueFields() const override { return {Hour, Minute, Second}; }
    // Clock mode 2: the clock's value for each field not held; true when one changed.
    void FollowClock(const LocalDateTime& now);

    uint8_t Second = 0, Minute = 0, Hour = 0;
};

BodyClass TimeDisplayClass();

} // namespace tavi
