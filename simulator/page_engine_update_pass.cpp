// The update pass after every event: the shown page's controls draw what
// changed, merged controls redraw what lies on them, and a progress bar's
// value box is redrawn where the bar passed over it.

#include <algorithm>

#include "simulator/page_engine.h"

namespace tavi {

void PageEngine::UpdatePageBodies(uint16_t exceptId)
{
    uint8_t drawn = 0;
    BodyRun run = ShownRun();
    for (size_t i = run.first; i < run.end && i < bodies_.size(); ++i) {
        CTavi_BodyGlo& body = *bodies_[i];
        if (body.State != kBodyShown || body.BodyID == exceptId || popups_.IsCovered(body))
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
        ctx_.PresentFrame();
}

// The box is redrawn when the repainted columns start or end within it, or
// cover it whole; a vertical bar is compared by the box's columns as well.
void PageEngine::RedrawValueBox(CTavi_BodyGlo& bar)
{
    uint16_t shownBy = bar.ValueShownBy();
    if (shownBy == kNoBody)
        return;
    std::optional<ColumnSpan> span = bar.RepaintedColumns();
    CTavi_BodyGlo* box = span ? FindBody(shownBy) : nullptr;
    if (!box)
        return;
    int32_t start = std::min(span->previousEnd, span->drawnEnd);
    int32_t end = std::max(span->previousEnd, span->drawnEnd);
    auto within = [box](int32_t x) { return x >= box->X0 && x <= box->X1; };
    if (!within(start) && !within(end) && !(start <= box->X0 && end >= box->X1))
        return;
    if (box->MarkShownValueChanged())
        box->Update();
}

} // namespace tavi
