// The update pass after every event: the shown page's controls draw what
// changed, merged controls redraw what lies on them, and a progress bar's
// value box is redrawn where the bar passed over it.

#include <algorithm>

#include "display/frame_canvas.h"
#include "simulator/report_pipeline.h"

namespace tavi {

void ReportPipeline::UpdatePageBodies(uint16_t exceptId)
{
    uint8_t drawn = 0;
    PageEngine::BodyRun run = pages_.ShownRun();
    for (size_t i = run.first; i < run.end && i < pages_.Bodies().size(); ++i) {
        CTavi_BodyGlo& body = *pages_.Bodies()[i];
        if (body.State != kBodyShown || body.BodyID == exceptId || pages_.IsCoveredByPopup(ToCoord(body.X0),
                ToCoord(body.Y0), ToCoord(body.X1), ToCoord(body.Y1)))
            continue;
        uint8_t r = body.Update();
        drawn |= r;
        pages_.RedrawChangedMerge(body);
        if (r)
            RedrawValueBox(body);
    }
    for (auto& body : pages_.Bodies())
        body->Updated = 0;
    if (drawn)
        ctx_.PresentFrame();
}

// The box is redrawn when the repainted columns start or end within it, or
// cover it whole; a vertical bar is compared by the box's columns as well.
void ReportPipeline::RedrawValueBox(CTavi_BodyGlo& bar)
{
    uint16_t shownBy = bar.ValueShownBy();
    if (shownBy == kNoBody)
        return;
    std::optional<ColumnSpan> span = bar.RepaintedColumns();
    CTavi_BodyGlo* box = span ? pages_.FindBody(shownBy) : nullptr;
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
