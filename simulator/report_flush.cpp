// The view's report queue: queueing the reports of controls and pages, and
// the flush that logs and sends them after every event.

#include <cstdio>

#include "simulator/simulate_view.h"

namespace tavi {
namespace {

constexpr EditionText kQueueFull = {
    "上报队列已满：控件 %u 的上报（类型 0x%02X）未能发送。",
    "Report queue full: the report of control %u (type 0x%02X) is dropped.",
};

} // namespace

void CTavi_SimulateView::ResetReportQueue()
{
    reports_.Reset();
}

void CTavi_SimulateView::QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3,
                                     uint8_t send)
{
    if (reports_.Queue(BodyReport{id, type, {d0, d1, d2, d3}}, send))
        return;
    char text[160];
    std::snprintf(text, sizeof text, Pick(ctx_.edition, kQueueFull), unsigned(id), unsigned(type));
    ctx_.hosts.log.LogNote(text);
}

void CTavi_SimulateView::QueueLocalReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3)
{
    QueueReport(type, id, d0, d1, d2, d3, kReportLocal);
}

bool CTavi_SimulateView::DequeueReport(ReportEntry& out)
{
    return reports_.Dequeue(out);
}

bool CTavi_SimulateView::PeekNewReport(ReportEntry& out)
{
    return reports_.PeekNew(out);
}

// A local entry at the head ends the flush: what stands behind it goes out
// with the next one, which the same event performs.
void CTavi_SimulateView::FlushReports()
{
    ReportRoute route = RouteReports(simulatorMode_, comPort_.IsOpen());
    ReportEntry entry;
    while (reports_.Dequeue(entry)) {
        ctx_.hosts.panel.PanelRefreshValue(entry.report.bodyId);
        std::array<uint8_t, kReportDataSize> data = entry.report.Payload();
        if (route.log)
            ctx_.hosts.log.LogSentPacket(kReportCommand, data);
        if (route.send)
            comPort_.WritePacket(kReportCommand, data);
    }
}

} // namespace tavi
