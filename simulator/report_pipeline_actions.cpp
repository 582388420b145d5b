// The page's action list: for each report the actions have not seen, the
// records that react to it switch pages, change control states and values.

#include "simulator/page_actions.h"

#include "platform/byte_reader.h"
#include "simulator/page_walk.h"
#include "simulator/report_pipeline.h"

namespace tavi {
namespace {

// Switch and back change the shown page; on a button, ButtonApplies lets them fire only on the
// release report.
bool IsPageAction(uint8_t action)
{
    return action == kActionSwitchPage || action == kActionBack;
}

// The value actions are the range from reset to subtract, plus the no-op value action. On a
// toggling button they also need the report's second byte to match the condition.
bool IsValueAction(uint8_t action)
{
    return (action >= kActionReset && action <= kActionSubtract) || action == kActionValueNoop;
}

// With no control found, nothing applies. Without a toggle state, page actions need the release
// and any other action applies. With one, the record's condition must equal the state; then page
// actions need the release, value actions need d[1] equal to the condition, and show, hide or
// disable apply at once. Example: condition 1, state 1, an add action and d[1] 0 give false.
bool ButtonApplies(const ActionRecord& record, const BodyReport& report, const ButtonFacts& button)
{
    if (!button.found)
        return false;
    bool released = report.d[0] == kReportReleased;
    if (!button.toggleState)
        return !IsPageAction(record.action) || released;
    if (record.condition != *button.toggleState)
        return false;
    if (IsPageAction(record.action))
        return released;
    if (IsValueAction(record.action))
        return record.condition == report.d[1];
    return true;
}

} // namespace

// Only action-record frames of at least kActionMinData bytes give a record. The source is
// big-endian at 0, the condition at 2, the action at 3 and the target big-endian at 4. A long
// record carries a little-endian float operand at 7, a short one an integer byte at 6.
std::optional<ActionRecord> ReadActionRecord(const WalkedFrame& frame)
{
    if (frame.cmd != kActionRecordCommand || frame.data.size() < kActionMinData)
        return std::nullopt;
    ByteReader r(frame.data);
    ActionRecord a;
    a.source = r.U16BeAt(0);
    a.condition = r.U8At(2);
    a.action = r.U8At(3);
    a.target = r.U16BeAt(4);
    if (frame.data.size() == kActionLongData)
        a.operand = BodyValue::Float(r.F32LeAt(7), kLongOperandInteger);
    else
        a.operand = BodyValue::Integer(r.U8At(6));
    return a;
}

FrameWalker ActionWalker(std::span<const uint8_t> actionList)
{
    return FrameWalker(actionList, 0, FrameWalker::Resync::AfterLength, kActionRecordCommand);
}

// A record reacts only to reports of its source control. The trigger of the control's class then
// decides: any report, the release, the button rules, or the chosen item equal to the condition.
// None and an unlisted trigger never react.
bool ActionApplies(const ActionRecord& record, const BodyReport& report, ActionTrigger trigger,
                   const ButtonFacts& button)
{
    if (record.source != report.bodyId)
        return false;
    switch (trigger) {
    case ActionTrigger::AnyReport: return true;
    case ActionTrigger::Release: return report.d[0] == kReportReleased;
    case ActionTrigger::ToggleState: return ButtonApplies(record, report, button);
    case ActionTrigger::ChosenItem: return report.d[0] == record.condition;
    case ActionTrigger::None: return false;
    }
    return false;
}

// Returns at once when no report is new or the page has no actions. The page request is followed
// only after every new report has run, so value and state actions come first and the last page
// action that applied wins.
void ReportPipeline::RunPageActions()
{
    ReportEntry entry;
    if (!ring_.PeekNew(entry) || pages_.ActionList().empty())
        return;
    PageRequest request;
    do
        RunActionsFor(entry.report, request);
    while (ring_.PeekNew(entry));
    FollowPageRequest(request);
}

void ReportPipeline::RunActionsFor(const BodyReport& report, PageRequest& request)
{
    // A report type with no class gets the trigger None, so no record applies to it.
    const BodyClass* cls = FindBodyClass(ctx_.bodyClasses, report.type);
    const ActionTrigger trigger = cls ? cls->actionTrigger : ActionTrigger::None;
    // The button facts are read once per report, before any action runs, so actions in this pass
    // do not change which records apply.
    ButtonFacts button = ButtonFactsOf(report, trigger);
    FrameWalker walker = ActionWalker(pages_.ActionList());
    while (std::optional<WalkedFrame> frame = walker.Next()) {
        std::optional<ActionRecord> record = ReadActionRecord(*frame);
        if (record && ActionApplies(*record, report, trigger, button))
            DoAction(*record, request);
    }
}

ButtonFacts ReportPipeline::ButtonFactsOf(const BodyReport& report, ActionTrigger trigger)
{
    ButtonFacts facts;
    // Only the toggle trigger needs the control; for the others the facts stay default.
    if (trigger != ActionTrigger::ToggleState)
        return facts;
    CTavi_BodyGlo* body = pages_.FindBody(report.bodyId);
    facts.found = body != nullptr;
    if (body)
        facts.toggleState = body->ToggleState();
    return facts;
}

void ReportPipeline::DoAction(const ActionRecord& record, PageRequest& request)
{
    // Page actions only set the request, overwriting an earlier one. Value actions pass their
    // action code as the operation, and unknown actions are ignored.
    switch (record.action) {
    case kActionSwitchPage: request = {PageRequest::Kind::Switch, record.target}; break;
    case kActionBack: request = {PageRequest::Kind::Back, 0}; break;
    case kActionReset:
    case kActionAdd:
    case kActionSubtract:
    case kActionValueNoop: ApplyBodyOp(record.target, record.action, record.operand); break;
    case kActionShow: pages_.SetBodyState(record.target, kBodyShown); break;
    case kActionDisable: pages_.SetBodyState(record.target, kBodyDisabled); break;
    case kActionHide: pages_.SetBodyState(record.target, kBodyHidden); break;
    default: break;
    }
}

void ReportPipeline::FollowPageRequest(const PageRequest& request)
{
    if (request.kind == PageRequest::Kind::None)
        return;
    if (request.kind == PageRequest::Kind::Switch)
        pages_.GuiSwitch(request.page);
    else
        pages_.GuiBack();
    // The frame is presented once after the switch or the back.
    ctx_.PresentFrame();
}

} // namespace tavi
