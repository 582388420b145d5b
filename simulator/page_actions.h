#pragma once
// The action records of a page (command 0xC0, from the first one to the end
// of the page data) and which report selects which record. The report pipeline
// runs them in ReportPipeline::RunPageActions (report_pipeline_actions.cpp).

#include <cstdint>
#include <optional>

#include "resource/module_packet.h"
#include "controls/body_class.h"
#include "controls/body_value.h"
#include "simulator/report_queue.h"

namespace tavi {

// Action codes.
inline constexpr uint8_t kActionSwitchPage = 0;
inline constexpr uint8_t kActionReset = 1;
inline constexpr uint8_t kActionAdd = 2;
inline constexpr uint8_t kActionSubtract = 3;
inline constexpr uint8_t kActionBack = 4;
inline constexpr uint8_t kActionShow = 5;
inline constexpr uint8_t kActionDisable = 6;
inline constexpr uint8_t kActionHide = 7;
inline constexpr uint8_t kActionValueNoop = 8; // handed to the value operations, which ignore it

// Data bytes of a record: source u16, condition, action, target u16, then a
// short operand byte, or (11 data bytes, LEN 12) a little-endian float at 7.
inline constexpr size_t kActionMinData = 7;
inline constexpr size_t kActionLongData = 11;
inline constexpr uint32_t kLongOperandInteger = 0xFFFF;

struct ActionRecord {
    uint16_t source = 0;
    uint8_t condition = 0;
    uint8_t action = 0;
    uint16_t target = 0;
    BodyValue operand;
};

// The record of a walked frame with command 0xC0; none when it has fewer than
// 7 data bytes. Fields are read only from the record's own bytes.
std::optional<ActionRecord> ReadActionRecord(const WalkedFrame& frame);

// Walks the action list as the module does: the checksum is not checked, a
// frame that is not a whole action record is passed over from the byte after
// its first length byte, and one that runs past the list ends the walk.
FrameWalker ActionWalker(std::span<const uint8_t> actionList);

// What the reporting control is, for a picture button's report: whether it
// exists, and the state of a toggle or radio kind (none: a push kind).
struct ButtonFacts {
    bool found = false;
    std::optional<uint8_t> toggleState;
};

// Whether a record reacts to a report of a control whose class reacts by trigger.
bool ActionApplies(const ActionRecord& record, const BodyReport& report, ActionTrigger trigger,
                   const ButtonFacts& button);

// The page request of an action run: the last switch or back wins.
struct PageRequest {
    enum class Kind : uint8_t { None, Switch, Back };
    Kind kind = Kind::None;
    uint16_t page = 0;
};

} // namespace tavi
