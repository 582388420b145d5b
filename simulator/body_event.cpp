// The one step after every event of a control: what its BodyEvent asks for,
// in a fixed order (controls/body_event.h).

#include "simulator/simulate_view.h"

namespace tavi {

void CTavi_SimulateView::AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event)
{
    if (!event.taken)
        return;
    if (event.report) {
        const BodyReport& r = *event.report;
        QueueReport(r.type, r.bodyId, r.d[0], r.d[1], r.d[2], r.d[3], event.reportLocal ? kReportLocal : body.ReportToMcu);
    }
    if (event.openPopup)
        OpenPopupFor(body);
    if (event.popupClosed)
        ClearPopupOwner(body.BodyID);
    if (event.drew)
        PresentFrame();
    if (event.refresh)
        host_.PanelRefreshValue(body.BodyID);
    if (event.timer == BodyTimer::Start)
        StartBodyTimer(body.BodyID, event.timerPeriodMs);
    else if (event.timer == BodyTimer::Stop)
        StopBodyTimer(body.BodyID);
    if (event.passOn)
        PassOnValue(body, *event.passOn);
    if (event.openKeyboard)
        OpenKeyboard(body, *event.openKeyboard);
    if (!event.followUp)
        return;
    RunPageActions();
    FlushReports();
    UpdatePageBodies(kNoBody);
}

} // namespace tavi
