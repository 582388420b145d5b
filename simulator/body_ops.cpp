// Value operations on a control: reset, add and subtract from the page
// actions, and the copy (set) along a link. Each control type does its own
// arithmetic (BodyOps::apply); the view refreshes the data page and passes
// the new value on to the linked controls.

#include "simulator/body_ops.h"

#include "simulator/simulate_view.h"

namespace tavi {
namespace {

bool IsAppliedOp(uint8_t op)
{
    return (op >= kOpReset && op <= kOpSubtract) || op == kOpSet;
}

// A text never reaches a number control nor a number a text control; a zero
// byte appended to a text would end it.
bool ValueFits(const BodyOps& ops, uint8_t op, const BodyValue& value)
{
    if (op == kOpSet && value.IsText() != ops.takesText)
        return false;
    if (op == kOpAdd && ops.takesText && uint8_t(value.n) == 0)
        return false;
    return true;
}

} // namespace

const BodyOps* CTavi_SimulateView::OpsOf(const CTavi_BodyGlo& body) const
{
    const BodyTypeRow* row = RowOf(body);
    return row ? row->ops : nullptr;
}

void CTavi_SimulateView::ApplyBodyOp(uint16_t id, uint8_t op, const BodyValue& value)
{
    CTavi_BodyGlo* body = FindBody(id);
    if (!body || (op == kOpSet && body->Updated) || !IsAppliedOp(op))
        return;
    const BodyOps* ops = OpsOf(*body);
    if (!ops || !ops->apply || !ValueFits(*ops, op, value))
        return;
    BodyOpResult result = ops->apply(*body, op, value);
    if (result.refresh)
        host_.PanelRefreshValue(id);
    if (op != kOpSet && result.passOn)
        PassOnValue(*body, *result.passOn);
}

} // namespace tavi
