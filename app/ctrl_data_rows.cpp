/*
 * Maps each control type code to the page's rules: a function from sub-mode to KindRow, a LoadRule
 * and a WriteRule, all held in one constant table. CtrlDataRulesFor scans the table in order and
 * falls back to kUnknownType, whose row is empty and whose rules are None. CtrlDataRowFor applies
 * the found row function to the sub-mode. Most builders go through ValueRow, so rows with a value
 * field are settable and readable unless they are built by hand, as the waveform row is.
 */
#include "app/ctrl_data_rows.h"

#include <array>

#include "app/ctrl_data_texts.h"
#include "controls/body_glo.h"

namespace tavi {
namespace {

namespace text = ctrl_data_text;

// Picture button kinds 0 and 4 hold a state; IsToggleButtonKind and ButtonRow both test for these
// two.
constexpr uint8_t kButtonToggleKind = 0;
constexpr uint8_t kButtonRadioKind = 4;

KindRow ValueRow(const EditionText& kind, ValueField field, bool selectable = false)
{
    // A value row always enables Set and Read; it enables Select only when asked.
    return {.kind = &kind, .field = field, .selectable = selectable, .settable = true, .readable = true};
}

KindRow RadioRow(const EditionText& kind, const EditionText& radio0, const EditionText& radio1)
{
    KindRow row = ValueRow(kind, ValueField::Radios);
    // The comma operator assigns both labels, replacing the kStatus0 and kStatus1 defaults.
    row.radio0 = &radio0, row.radio1 = &radio1;
    return row;
}

KindRow AnimationRow(uint8_t mode)
{
    // Modes 0 and 1 use state radios with their own labels, and modes 2 and 3 use the integer
    // field. Any other mode gives an empty row with no kind.
    switch (mode) {
    case 0: return RadioRow(text::kAnimationAuto, text::kAnimationShow, text::kAnimationStop);
    case 1: return RadioRow(text::kAnimationStatic, text::kStaticShow, text::kDynamicShow);
    case 2: return ValueRow(text::kAnimationUser, ValueField::Integer);
    case 3: return ValueRow(text::kAnimationExternal, ValueField::Integer);
    default: return {};
    }
}

KindRow ClockRow(uint8_t clockMode, const EditionText& system, const EditionText& user)
{
    // Mode 0 shows only the system kind, with no field and no Set, Read or Select.
    if (clockMode == 0)
        return {.kind = &system};
    return ValueRow(user, ValueField::Clock);
}

KindRow ButtonRow(uint8_t kind)
{
    if (kind == kButtonToggleKind)
        return ValueRow(text::kButtonToggle, ValueField::Radios, true);
    if (kind == kButtonRadioKind)
        return ValueRow(text::kButtonRadio, ValueField::Radios, true);
    // Every other kind is a push button: selectable, but with no value field, Set or Read.
    return {.kind = &text::kButtonPush, .selectable = true};
}

KindRow NumberRow(uint8_t format)
{
    // Formats 0, 1 and 4 show the integer field; every other format shows the float field.
    if (IsIntegerNumberFormat(format))
        return ValueRow(text::kNumberInteger, ValueField::Integer, true);
    return ValueRow(text::kNumberFloat, ValueField::Real, true);
}

KindRow NoRow(uint8_t)
{
    return {};
}

// clang-format off
constexpr std::array kTypeRules = {
    CtrlDataTypeRules{kBodyProgressBar, [](uint8_t) { return ValueRow(text::kProgressBar, ValueField::Integer); },
                      LoadRule::Integer, WriteRule::ClampToMaximum},
    CtrlDataTypeRules{kBodyWaveForm, [](uint8_t) { return KindRow{.kind = &text::kWaveform, .field = ValueField::Wave, .settable = true}; },
                      LoadRule::None, WriteRule::FieldsOnly},
    CtrlDataTypeRules{kBodyAnimation, AnimationRow, LoadRule::AnimationMode, WriteRule::AnimationMode},
    CtrlDataTypeRules{kBodyTimeDisplay, [](uint8_t mode) { return ClockRow(mode, text::kTimeSystem, text::kTimeUser); },
                      LoadRule::UserClock, WriteRule::FieldsOnly},
    CtrlDataTypeRules{kBodyDateDisplay, [](uint8_t mode) { return ClockRow(mode, text::kDateSystem, text::kDateUser); },
                      LoadRule::UserClock, WriteRule::FieldsOnly},
    CtrlDataTypeRules{kBodyDial, [](uint8_t) { return ValueRow(text::kDial, ValueField::Integer, true); },
                      LoadRule::Integer, WriteRule::ClampToMaximum16},
    CtrlDataTypeRules{kBodySlider, [](uint8_t) { return ValueRow(text::kSlider, ValueField::Integer, true); },
                      LoadRule::Integer, WriteRule::ClampToMaximum},
    CtrlDataTypeRules{kBodyQrDisplay,
                      [](uint8_t shared) { return shared ? KindRow{.kind = &text::kQrShared} : ValueRow(text::kQrOwn, ValueField::Text); },
                      LoadRule::OwnQrText, WriteRule::FieldsOnly},
    CtrlDataTypeRules{kBodyTouchArea, [](uint8_t) { return KindRow{.kind = &text::kTouchArea, .selectable = true}; },
                      LoadRule::None, WriteRule::None},
    CtrlDataTypeRules{kBodyPictureButton, ButtonRow, LoadRule::ToggleState, WriteRule::ToggleState},
    CtrlDataTypeRules{kBodyNumberBox, NumberRow, LoadRule::NumberFormat, WriteRule::NumberFormat},
    CtrlDataTypeRules{kBodyStringBox, [](uint8_t) { return ValueRow(text::kStringBox, ValueField::Text); },
                      LoadRule::Text, WriteRule::FieldsOnly},
    CtrlDataTypeRules{kBodyDropDownList, [](uint8_t) { return ValueRow(text::kDropDown, ValueField::Integer, true); },
                      LoadRule::Integer, WriteRule::ClampToItems},
};
// clang-format on

constexpr CtrlDataTypeRules kUnknownType{0, NoRow, LoadRule::None, WriteRule::None};

} // namespace

bool IsIntegerNumberFormat(uint8_t format)
{
    return format == 0 || format == 1 || format == 4;
}

bool IsToggleButtonKind(uint8_t kind)
{
    return kind == kButtonToggleKind || kind == kButtonRadioKind;
}

const CtrlDataTypeRules& CtrlDataRulesFor(uint8_t type)
{
    // This is a linear search, and the first entry with the type wins.
    for (const CtrlDataTypeRules& rules : kTypeRules)
        if (rules.type == type)
            return rules;
    return kUnknownType;
}

KindRow CtrlDataRowFor(uint8_t type, uint8_t subMode)
{
    // row is never null here, because every table entry and kUnknownType sets one.
    return CtrlDataRulesFor(type).row(subMode);
}

} // namespace tavi
