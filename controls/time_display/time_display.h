#pragma once
// CTavi_BodyTimeDis (type 0x13): a time of day as text in one of thirteen
// formats, from the view's clock (clock mode 0), a set time (1), or the clock
// with fields that value operations hold (2). No touch, no keys, no reports;
// its page runs it on a 200 ms timer in clock modes 0 and 2.

#include <cstdint>
#include <string>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/text_box.h"
#include "controls/time_display/clock_text.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyTimeDisplay = 0x13;

// HeldFields bits.
inline constexpr uint8_t kHeldSecond = 0x01;
inline constexpr uint8_t kHeldMinute = 0x02;
inline constexpr uint8_t kHeldHour = 0x04;

// The text of a time in a format (0-12; any other format is empty).
std::string TimeText(uint8_t format, uint8_t hour, uint8_t minute, uint8_t second);

class CTavi_BodyTimeDis : public CTavi_BodyGlo {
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

    // Stores the time as given (no range check); a mode-1 display redraws it
    // at its next update.
    void SetTime(uint8_t hour, uint8_t minute, uint8_t second);
    // Page actions in clock mode 2: select 0x20 second, 0x40 minute, 0x80
    // hour; operation 1 zero, 2 add, 3 subtract, each wrapping in its range.
    void StepField(uint8_t select, uint8_t operation, uint8_t amount);

    uint8_t ClockMode = kClockSet;
    uint8_t TimeFormat = 0;
    ClockTextLook Look;
    std::string ShownText;
    std::string NewText;
    uint8_t Second = 0, Minute = 0, Hour = 0;
    uint8_t Changed = 0;
    uint8_t HeldFields = 0;

private:
    // Clock mode 2: the clock's value for each field not held; true when one changed.
    void FollowClock(const LocalDateTime& now);
};

BodyClass TimeDisplayClass();

} // namespace tavi
