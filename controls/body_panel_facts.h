#pragma once
// What the control-data page shows of a control and what its Set sends.
// BodyPanelFacts is a snapshot of a control (its kind or mode byte and its
// current values; it holds no reference to the control). BodyPanelRules are
// a type's rules over such a snapshot, given by its class descriptor: the
// kind row (the kind text, the radio labels, the value field, the buttons),
// the values the page's fields take, and the value Set sends, cut to the
// control's range. The page holds no control, so the rules read the facts
// only; each control class defines its rules in its folder.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/edition.h"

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

// The field a kind of control shows its value in.
enum class PanelField : uint8_t { None, Radios, Integer, Real, Text, Clock, Wave };

// What the page shows and enables for one kind of control. A "%d" in the
// kind text stands for the kind byte; radio labels left empty are the
// page's own ("Status 0", "Status 1").
struct PanelKindRow {
    const EditionText* kind = nullptr;
    const EditionText* radio0 = nullptr;
    const EditionText* radio1 = nullptr;
    PanelField field = PanelField::None;
    bool selectable = false; // Select enabled off touch
    bool settable = false;   // Set
    bool readable = false;   // Read
};

// The values the page's fields take from the facts; a field left empty keeps
// what the page holds.
struct PanelShownValues {
    std::optional<int32_t> stateChoice; // -1 neither radio
    std::optional<int32_t> integer;
    std::optional<float> real;          // cut to the facts' decimals when the control is chosen
    std::optional<std::array<uint16_t, 3>> data;
    std::optional<std::vector<uint8_t>> text;
};

// The page's radio choice and integer entry when Set is pressed.
struct PanelEntry {
    int32_t stateChoice = -1;
    int32_t integer = 0;
};

struct BodyPanelRules {
    PanelKindRow (*row)(uint8_t subMode) = nullptr;
    PanelShownValues (*shown)(const BodyPanelFacts& facts) = nullptr;
    // The value Set sends, the integer entry cut to the control's range (the
    // page then shows the cut value); none: the type takes no write.
    std::optional<uint32_t> (*value)(const BodyPanelFacts& facts, PanelEntry& entry) = nullptr;
};

// ---- Rules several types share

// A row whose value the page sets and reads.
constexpr PanelKindRow PanelValueRow(const EditionText& kind, PanelField field, bool selectable = false)
{
    return {.kind = &kind, .field = field, .selectable = selectable, .settable = true, .readable = true};
}

// The integer field shows the facts' integer.
PanelShownValues PanelShowInteger(const BodyPanelFacts& facts);
// The text field shows the facts' text.
PanelShownValues PanelShowText(const BodyPanelFacts& facts);
// Nothing of the control fills a field.
PanelShownValues PanelShowNothing(const BodyPanelFacts& facts);
// Set sends 0: the value travels in the page's float, text and data fields.
std::optional<uint32_t> PanelSendFields(const BodyPanelFacts& facts, PanelEntry& entry);
// Set sends the integer, cut to the maximum (a negative entry counts as above it).
std::optional<uint32_t> PanelCutToMaximum(const BodyPanelFacts& facts, PanelEntry& entry);

} // namespace tavi
