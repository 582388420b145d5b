#pragma once
// The text of the time and date displays (controls/clock_display/
// clock_display.h): their record tail (the same bytes for both), the frame,
// background and fonts of their text, the full draw of a text and the draw
// of a new text over the old one, and the clock read.

#include <array>
#include <cstdint>
#include <string>

#include "controls/body_glo.h"
#include "controls/body_record.h"
#include "platform/clock.h"

namespace tavi {

// Clock modes: 0 follows the clock, 1 shows a set value (as every value
// above 2 does), 2 follows the clock except for the fields a value
// operation holds.
inline constexpr uint8_t kClockFollow = 0;
inline constexpr uint8_t kClockSet = 1;
inline constexpr uint8_t kClockHeld = 2;
inline constexpr uint32_t kClockTimerMs = 200;
// SecondFontId when the record gives no GB2312 font.
inline constexpr uint16_t kNoSecondFont = 0xFFFF;

// The look of a clock display's text, by the record's field names.
struct ClockTextLook {
    uint8_t FrameKind = 0;  // 0-8 a frame that wide (1 for 0), 9-15 filled, 16+ the page shows
    uint16_t FrameColor = 0;
    uint16_t BackColor = 0;
    uint16_t FontId = 0xFFFF;
    uint16_t SecondFontId = kNoSecondFont;
    uint16_t TextColor = 0;
    uint8_t Align = 0;
    uint16_t VectorPixelSize = 0; // 0: bitmap fonts
};

// The tail of both records: ClockMode and the format, then the look. False
// for a record shorter than its fixed fields (LEN below 26).
bool ReadClockTail(const BodyRecord& record, uint8_t& clockMode, uint8_t& format, ClockTextLook& look);
// Init's font step: a vector size sets bit 14 of the first font.
void MarkVectorFont(ClockTextLook& look);

// The full draw of a text: background and frame, fonts, char mode 0x10.
void DrawClockText(const CTavi_BodyGlo& body, const ClockTextLook& look, const std::string& text);
// An update's draw of text over the shown one (of shownLength bytes): the
// background is renewed only when the new text is shorter (or a vector font
// draws it), else each character cell covers the old one.
void DrawClockTextOver(const CTavi_BodyGlo& body, const ClockTextLook& look, const std::string& text,
                       size_t shownLength);

// A module text of a GBK byte table.
template <size_t N>
std::string GbkText(const std::array<uint8_t, N>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The view's clock; a control built without one reads 1 January 2000, 0:00:00.
LocalDateTime ReadClock(const CTavi_BodyGlo& body);
// A number with a leading zero below 10; a larger one keeps all its digits.
std::string TwoDigits(uint32_t value);

} // namespace tavi
