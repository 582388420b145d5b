#pragma once
// What the control-data page shows of a control: the kind or mode byte that
// picks its texts and fields, and its current values. A snapshot: it holds
// no reference to the control.

#include <array>
#include <cstdint>
#include <vector>

namespace tavi {

struct BodyPanelFacts {
    // The waveform's channel count, the animation's mode, the time and date
    // displays' ClockMode, the QR display's SharedText, the picture button's
    // kind, the number box's whole Format byte; 0 for the other types.
    uint8_t subMode = 0;
    // The animation's current state, the picture button's toggle state.
    uint8_t state = 0;
    // Progress bar, dial and slider value; the animation's frame; the number
    // box's value as a signed integer; the drop-down list's selection.
    int64_t integer = 0;
    // The number box's value as a float, and its decimal places.
    float real = 0.0f;
    uint8_t decimals = 0;
    // Hour, minute, second of a time display; year, month, day of a date display.
    std::array<uint16_t, 3> data{};
    // The QR display's or string box's text, GBK bytes.
    std::vector<uint8_t> text;
    // Progress bar, slider and dial maximum; the drop-down list's item count.
    uint32_t maximum = 0;
};

} // namespace tavi
