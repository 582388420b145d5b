#pragma once
// The report pipeline of the simulated module: the ring of reports and its
// flush onto the line, the page actions the reports select, value operations
// on controls and the copy along links, and the one after-event step every control event goes through.

#include <cstdint>
#include <optional>
#include <span>

#include "controls/body_event.h"
#include "controls/body_glo.h"
#include "controls/body_value.h"
#include "simulator/input_rooms.h"
#include "simulator/page_actions.h"
#include "simulator/page_reports.h"
#include "simulator/report_line.h"
#include "simulator/report_pages.h"
#include "simulator/report_popups.h"
#include "simulator/report_queue.h"
#include "simulator/serial_rooms.h"
#include "simulator/view_context.h"

namespace tavi {

class ReportPipeline : public PageReports, public InputReports, public SerialReports {
public:
    ReportPipeline(ViewContext& context, ReportPages& pages, ReportPopups& popups, ReportLine& line);

    // The one step after every event of a control (touch, key, timer step,
    // value write, value operation): see controls/body_event.h.
    void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) override;

    void ResetReportQueue() { ring_.Reset(); }
    // send 1 sends the report to the MCU, any other value keeps it for the page actions.
    void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t send) override;
    void QueueLocalReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3);
    bool DequeueReport(ReportEntry& out) { return ring_.Dequeue(out); }
    void FlushReports() override;
    void RunPageActions() override;
    // What follows a reported event: the page actions, the flush, then the
    // update pass over the shown page's controls but exceptId (kNoBody: all).
    void FollowUp(uint16_t exceptId) override;
    // op: kOpReset, kOpAdd, kOpSubtract or kOpSet (the copy along a link).
    void ApplyBodyOp(uint16_t id, uint8_t op, const BodyValue& value);
    void PropagateLinkedValue(uint16_t id, const BodyValue& value);

    const ReportRing& Reports() const { return ring_; }

private:
    // Page actions (report_pipeline_actions.cpp).
    void RunActionsFor(const BodyReport& report, PageRequest& request);
    ButtonFacts ButtonFactsOf(const BodyReport& report, ActionTrigger trigger);
    void DoAction(const ActionRecord& record, PageRequest& request);
    void FollowPageRequest(const PageRequest& request);

    // Links (value_links.cpp).
    void PassOnValue(CTavi_BodyGlo& body, const BodyValue& value);
    std::optional<uint16_t> LinkStep(uint16_t id, size_t& next, const BodyValue& value);

    ViewContext& ctx_;
    ReportPages& pages_;
    ReportPopups& popups_;
    ReportLine& line_;
    ReportRing ring_;
};

} // namespace tavi
