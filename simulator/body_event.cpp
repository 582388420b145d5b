// The one step after every event of a control: what its BodyEvent asks for,
// in a fixed order (controls/body_event.h).

#include "simulator/report_pipeline.h"

namespace tavi {

// An event that was not taken does nothing. Otherwise its requests run in this order: report,
// pop-up open, pop-up close, present, data-page refresh, timer, pass-on, keyboard, and the
// follow-up last.
void ReportPipeline::AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event)
{
    if (!event.taken)
        return;
    if (event.report) {
        const BodyReport& r = *event.report;
        // When reportLocal is set, kReportLocal takes the place of the control's ReportToMcu
        // destination.
        QueueReport(r.type, r.bodyId, r.d[0], r.d[1], r.d[2], r.d[3], event.reportLocal ? kReportLocal : body.ReportToMcu);
    }
    if (event.openPopup)
        popups_.OpenPopupFor(body);
    if (event.popupClosed)
        popups_.ClearPopupOwner(body.BodyID);
    if (event.drew)
        ctx_.PresentFrame();
    if (event.refresh)
        ctx_.hosts.panel.PanelRefreshValue(body.BodyID);
    if (event.timer == BodyTimer::Start)
        ctx_.StartBodyTimer(body.BodyID, event.timerPeriodMs);
    else if (event.timer == BodyTimer::Stop)
        ctx_.StopBodyTimer(body.BodyID);
    if (event.passOn)
        PassOnValue(body, *event.passOn);
    if (event.openKeyboard)
        popups_.OpenKeyboard(body, *event.openKeyboard);
    if (event.followUp)
        FollowUp(kNoBody);
}

// The page actions run first, then the queued reports are flushed, then the page's controls are
// updated. exceptId is handed to that update, and AfterBodyEvent passes kNoBody.
void ReportPipeline::FollowUp(uint16_t exceptId)
{
    RunPageActions();
    FlushReports();
    pages_.UpdatePageBodies(exceptId);
}

} // namespace tavi
