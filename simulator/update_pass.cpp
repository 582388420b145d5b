// The update pass after every event: the shown page's controls draw what
// changed, merged controls redraw what lies on them, and a progress bar's
// value box is redrawn where the bar passed over it.

#include <algorithm>

#include "display/frame_canvas.h"
#include "simulator/body_ops.h"
#include "simulator/simulate_view.h"

namespace tavi {

void CTavi_SimulateView::UpdatePageBodies(uint16_t exceptId)
{
    uint8_t drawn = 0;
    BodyRun run = ShownRun();
    for (size_t i = run.first; i < run.end && i < bodies_.size(); ++i) {
        CTavi_BodyGlo& body = *bodies_[i];
        if (body.State != kBodyShown || body.BodyID == exceptId || IsCoveredByPopup(ToCoord(body.X0),
                ToCoord(body.Y0), ToCoord(body.X1), ToCoord(body.Y1)))
            continue;
        uint8_t r = body.Update();
        drawn |= r;
        RedrawChangedMerge(body);
        if (r)
            RedrawValueBox(body);
    }
    for (auto& body : bodies_)
        body->Updated = 0;
    if (drawn)
        PresentFrame();
}

void CTavi_SimulateView::RedrawChangedMerge(CTavi_BodyGlo& body)
{
    const BodyTypeRow* row = RowOf(body);
    const BodyOps* ops = row ? row->ops : nullptr;
    if (ops && ops->backgroundChanged && IsMerged(body) && ops->backgroundChanged(body))
        RedrawMerged(body, *row);
}

// The box is redrawn when the repainted columns start or end within it, or
// cover it whole; a vertical bar is compared by the box's columns as well.
void CTavi_SimulateView::RedrawValueBox(CTavi_BodyGlo& bar)
{
    const BodyTypeRow* row = RowOf(bar);
    const BodyOps* ops = row ? row->ops : nullptr;
    if (!row || !row->valueBoxId || !ops || !ops->changedSpan)
        return;
    std::optional<ColumnSpan> span = ops->changedSpan(bar);
    CTavi_BodyGlo* box = span ? FindBody(row->valueBoxId(bar)) : nullptr;
    const BodyOps* boxOps = box ? OpsOf(*box) : nullptr;
    if (!boxOps || !boxOps->markValueChanged)
        return;
    int32_t start = std::min(span->previousEnd, span->drawnEnd);
    int32_t end = std::max(span->previousEnd, span->drawnEnd);
    auto within = [box](int32_t x) { return x >= box->X0 && x <= box->X1; };
    if (!within(start) && !within(end) && !(start <= box->X0 && end >= box->X1))
        return;
    boxOps->markValueChanged(*box);
    box->Update();
}

} // namespace tavi
