#pragma once
// What a control type does with value operations, links, page actions, the
// update pass and a closing pop-up. A control class points its factory row
// (BodyTypeRow::ops) at one BodyOps; a hook left empty means the type has no
// such thing, and a type without ops takes no value operation at all.

#include <cstdint>
#include <optional>

#include "controls/body_glo.h"
#include "simulator/body_value.h"

namespace tavi {

// Value operations: those of the action codes, and the copy along a link.
inline constexpr uint8_t kOpReset = 1;
inline constexpr uint8_t kOpAdd = 2;
inline constexpr uint8_t kOpSubtract = 3;
inline constexpr uint8_t kOpSet = 0x80;

struct BodyOpResult {
    bool refresh = false;              // the control-data page shows a new value
    std::optional<BodyValue> passOn;   // the value linked controls take (after ops 1-3)
};

// The columns a progress bar's update repainted: its previous and its new end.
struct ColumnSpan {
    int32_t previousEnd = 0;
    int32_t drawnEnd = 0;
};

struct BodyOps {
    // The control holds a text (string box): it takes text values only.
    bool takesText = false;
    // ops 1-3 and 0x80 (the row refuses what its type does not take).
    BodyOpResult (*apply)(CTavi_BodyGlo& body, uint8_t op, const BodyValue& value) = nullptr;
    // Picture button: the state of a toggle or radio kind; none for a push kind.
    std::optional<uint8_t> (*toggleState)(const CTavi_BodyGlo& body) = nullptr;
    // Merge mode: the pixels under the control changed since the last redraw.
    bool (*backgroundChanged)(const CTavi_BodyGlo& body) = nullptr;
    // Progress bar with a value box: what its last update drew; none when nothing.
    std::optional<ColumnSpan> (*changedSpan)(const CTavi_BodyGlo& bar) = nullptr;
    // Number and string box: marks the value changed, so that Update redraws it.
    void (*markValueChanged)(CTavi_BodyGlo& box) = nullptr;
    // The owner of a pop-up that closes leaves its waiting state (number box),
    // its editing state (string box) or closes its list (drop-down list).
    void (*settlePopup)(CTavi_BodyGlo& owner) = nullptr;
    // String box: the drawing-element index of its own keyboard, 0xFFFF none.
    uint16_t (*keyboardElement)(const CTavi_BodyGlo& box) = nullptr;
};

} // namespace tavi
