// Linked controls: a value that changes in one control is copied into every
// control joined to it by links, in either direction. The Updated marks end
// rings: a marked control is neither written nor walked from again.

#include "resource/resource_format.h"
#include "simulator/report_pipeline.h"

namespace tavi {

void ReportPipeline::PassOnValue(CTavi_BodyGlo& body, const BodyValue& value)
{
    if (ctx_.module.resMode == uint8_t(ResourceMode::Simple))
        return;
    uint16_t id = body.BodyID;
    uint16_t link = body.LinkBodyID;
    if (link != kNoBody) {
        body.Updated = 1;
        ApplyBodyOp(link, kOpSet, value);
        PropagateLinkedValue(link, value);
    }
    PropagateLinkedValue(id, value);
}

// Depth first, in list order, as a recursive walk would go; the walk keeps
// its own stack so that a long chain of links cannot exhaust the thread's.
// Each step marks a control, so a walk takes at most one step per control;
// the bound holds even if a control's drawing clears marks on the way.
void ReportPipeline::PropagateLinkedValue(uint16_t id, const BodyValue& value)
{
    struct Frame {
        uint16_t id;
        size_t next;
    };
    std::vector<Frame> stack{{id, 0}};
    size_t steps = 0;
    while (!stack.empty() && steps <= pages_.Bodies().size()) {
        Frame& top = stack.back();
        std::optional<uint16_t> reached = LinkStep(top.id, top.next, value);
        if (!reached) {
            stack.pop_back();
            continue;
        }
        ++steps;
        stack.push_back({*reached, 0});
    }
}

// From list index next on, the first control linked to or from id whose mark
// is clear: its other end is written and the control marked. Gives that other
// end, or none when no control remains; next moves past the control found.
std::optional<uint16_t> ReportPipeline::LinkStep(uint16_t id, size_t& next, const BodyValue& value)
{
    for (; next < pages_.Bodies().size(); ++next) {
        CTavi_BodyGlo& b = *pages_.Bodies()[next];
        if (b.Updated)
            continue;
        uint16_t other = kNoBody;
        if (b.BodyID == id && b.LinkBodyID != kNoBody)
            other = b.LinkBodyID;
        else if (b.LinkBodyID == id)
            other = b.BodyID;
        else
            continue;
        ++next;
        ApplyBodyOp(other, kOpSet, value);
        b.Updated = 1;
        return other;
    }
    return std::nullopt;
}

} // namespace tavi
