#pragma once
// BodyClass: the descriptor of one control type. It holds the facts of the
// type: its code, the function that builds a control from its record, and
// what the page engine, the value operations, the UART mirror, the
// communication log and the control-data page need to know of the type
// before (or without) asking the control itself. Everything a control does
// is a virtual operation of CTavi_BodyGlo. Each control class defines its
// descriptor at the end of its .cpp with every field named; the program's table
// (controls/body_classes.cpp) holds one line per class, and tests hand the
// view tables of their own.

#include <cstdint>
#include <memory>
#include <span>

#include "controls/body_glo.h"
#include "controls/body_record.h"
#include "platform/edition.h"

namespace tavi {

// Which of a control's reports a record of the page's action list reacts to.
enum class ActionTrigger : uint8_t {
    None,         // no report of the type runs page actions
    AnyReport,    // every report (picture animation)
    Release,      // a release report (touch area)
    ToggleState,  // by the button's kind and toggle state (picture button)
    ChosenItem,   // the chosen index equals the record's condition (drop-down list)
};

// What a real module's report of the type does when the UART mirror plays it
// on the simulated screen (on-line debugging over the module's UART).
enum class MirroredReport : uint8_t {
    None,         // nothing
    Relayed,      // the control's report with the module's report code goes to the page actions (touch area)
    StateSet,     // the control of the type takes the report's state byte, then it is relayed (picture button)
    ValueWritten, // the report's bytes are written to the control as a mirrored value (number box, drop-down list)
    ValueAsked,   // the module is asked for the value, which its answer brings (string box)
};

// Makes the control of a record: the common fields, the tail and Init in the
// order of its type; none when it refuses the record.
using BodyBuildFn = std::unique_ptr<CTavi_BodyGlo> (*)(const BodyRecord& record, const BodyContext& context);

struct BodyClass {
    uint8_t type = 0;
    BodyBuildFn build = nullptr;
    // Page show starts the control's timer with TimerPeriodMs() (when not 0).
    bool timerAtShow = false;
    // Page release stops the control's timer.
    bool stopTimerOnRelease = false;
    // The control holds a text: value operations carry texts to it, and no numbers.
    bool takesText = false;
    // The reports of the type that the page's action records react to.
    ActionTrigger actionTrigger = ActionTrigger::None;
    // A control of the type opens a pop-up input (the number keypad, the soft
    // keyboard or a list of its own): closing the pop-ups settles it.
    bool ownsPopup = false;
    // What a real module's report of the type does on the simulated screen.
    MirroredReport mirroredReport = MirroredReport::None;
    // The type's name in the communication log's report comments (with its
    // leading space), in both editions.
    EditionText logName = {"", ""};
    // What the control-data page shows of the type's controls and what its
    // Set sends (controls/body_panel_facts.h); empty rules: no kind, no write.
    BodyPanelRules panel;
};

// The classes of this program (controls/body_classes.cpp).
std::span<const BodyClass> BodyClassTable();

// True for the codes that name a control of this program: a table row for
// any other code is never used.
bool IsBodyType(uint8_t type);

// The class of a type in a table; none when the type has none there or the
// code names no control.
const BodyClass* FindBodyClass(std::span<const BodyClass> table, uint8_t type);

// Makes the control of a record with its class, and ties the control to it;
// none for a type without a class or a class that refuses the record.
std::unique_ptr<CTavi_BodyGlo> BuildBody(std::span<const BodyClass> table, const BodyRecord& record,
                                         const BodyContext& context);

// The usual build function: makes a T, stores the common fields, hands a T
// that has one to T::TakeContext (what it keeps of the view beyond them), then
// T::ReadTail(record) stores the tail fields by LEN and calls Init where the
// type's order puts it; false refuses the record.
template <class T>
std::unique_ptr<CTavi_BodyGlo> BuildWithTail(const BodyRecord& record, const BodyContext& context)
{
    auto body = std::make_unique<T>();
    StoreCommonFields(*body, record, context);
    if constexpr (requires { body->TakeContext(context); })
        body->TakeContext(context);
    if (!body->ReadTail(record))
        return nullptr;
    return body;
}

} // namespace tavi
