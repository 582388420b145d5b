// Value operations on a control: reset, add and subtract from the page
// actions, and the copy (set) along a link. Each control does its own
// arithmetic (CTavi_BodyGlo::ApplyOp); the pipeline refreshes the data page and
// passes the new value on to the linked controls.

#include "simulator/report_pipeline.h"

namespace tavi {
namespace {

bool IsAppliedOp(uint8_t op)
{
    return (op >= kOpReset && op <= kOpSubtract) || op == kOpSet;
}

// A text never reaches a number control nor a number a text control; a zero
// byte appended to a text would end it.
bool ValueFits(const CTavi_BodyGlo& body, uint8_t op, const BodyValue& value)
{
    bool takesText = body.Class() && body.Class()->takesText;
    if (op == kOpSet && value.IsText() != takesText)
        return false;
    if (op == kOpAdd && takesText && uint8_t(value.n) == 0)
        return false;
    return true;
}

} // namespace

void ReportPipeline::ApplyBodyOp(uint16_t id, uint8_t op, const BodyValue& value)
{
    CTavi_BodyGlo* body = pages_.FindBody(id);
    if (!body || (op == kOpSet && body->Updated) || !IsAppliedOp(op) || !ValueFits(*body, op, value))
        return;
    BodyEvent event = body->ApplyOp(op, value);
    if (op == kOpSet)
        event.passOn.reset(); // the link walk goes on by itself
    event.followUp = false;   // the actions or the write that called this run the rest
    AfterBodyEvent(*body, event);
}

} // namespace tavi
