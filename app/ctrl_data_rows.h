#pragma once
// The control-data page's rules per kind of control, one row per type code:
// the kind text, radio labels, value field and buttons; which of the
// control's facts fill the page's value fields; and what Set sends.

#include <cstdint>

#include "app/ctrl_data_texts.h"
#include "platform/edition.h"

namespace tavi {

// The field a kind of control shows its value in.
enum class ValueField : uint8_t { None, Radios, Integer, Real, Text, Clock, Wave };

// What the page shows and enables for one kind of control.
struct KindRow {
    const EditionText* kind = nullptr;
    const EditionText* radio0 = &ctrl_data_text::kStatus0;
    const EditionText* radio1 = &ctrl_data_text::kStatus1;
    ValueField field = ValueField::None;
    bool selectable = false; // Select enabled off touch
    bool settable = false;   // Set
    bool readable = false;   // Read
};

// Which of the control's facts fill the page's value fields.
enum class LoadRule : uint8_t {
    None,
    Integer,       // the integer field
    AnimationMode, // by mode: the state radios or the frame
    UserClock,     // the three data fields, for a user-set clock only
    OwnQrText,     // the text field, empty for a shared text
    ToggleState,   // the state radios, for a toggle or radio button only
    NumberFormat,  // the integer or the float field, by the number format
    Text,          // the text field
};

// What Set sends for the chosen control.
enum class WriteRule : uint8_t {
    None,             // the control takes no write
    FieldsOnly,       // 0: the value travels in the float, text and data fields
    ClampToMaximum,   // the integer, cut to the maximum
    ClampToMaximum16, // the integer, cut to the maximum's low 16 bits
    ClampToItems,     // the selection, cut to the item count; none below 0 or with no items
    AnimationMode,    // by mode: the state radios or the frame
    ToggleState,      // the state radios, for a toggle or radio button only
    NumberFormat,     // the integer for an integer format, else 0
};

struct CtrlDataTypeRules {
    uint8_t type = 0;
    KindRow (*row)(uint8_t subMode) = nullptr;
    LoadRule load = LoadRule::None;
    WriteRule write = WriteRule::None;
};

// The rules for a type code; a type the page does not know has no kind, loads
// nothing and takes no write.
const CtrlDataTypeRules& CtrlDataRulesFor(uint8_t type);
KindRow CtrlDataRowFor(uint8_t type, uint8_t subMode);

// Number box formats 0, 1 and 4 hold integers.
bool IsIntegerNumberFormat(uint8_t format);
// Picture button kinds that hold a state: toggle and radio.
bool IsToggleButtonKind(uint8_t kind);

} // namespace tavi
