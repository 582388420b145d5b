// The report queue: queueing the reports of controls and pages, and
// the flush that logs and sends them after every event.

#include <cstdio>

#include "simulator/report_pipeline.h"

namespace tavi {
namespace {

constexpr EditionText kQueueFull = {
    "上报队列已满：控件 %u 的上报（类型 0x%02X）未能发送。",
    "Report queue full: the report of control %u (type 0x%02X) is dropped.",
};

} // namespace

ReportPipeline::ReportPipeline(ViewContext& context, ReportPages& pages, ReportPopups& popups, ReportLine& line)
    : ctx_(context), pages_(pages), popups_(popups), line_(line)
{
}

void ReportPipeline::QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3,
                                 uint8_t send)
{
    if (ring_.Queue(BodyReport{id, type, {d0, d1, d2, d3}}, send))
        return;
    char text[160];
    std::snprintf(text, sizeof text, Pick(ctx_.edition, kQueueFull), unsigned(id), unsigned(type));
    ctx_.hosts.log.LogNote(text);
}

void ReportPipeline::QueueLocalReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3)
{
    QueueReport(type, id, d0, d1, d2, d3, kReportLocal);
}

// A local entry at the head ends the flush: what stands behind it goes out
// with the next one, which the same event performs.
void ReportPipeline::FlushReports()
{
    ReportRoute route = line_.RouteNow();
    ReportEntry entry;
    while (ring_.Dequeue(entry)) {
        ctx_.hosts.panel.PanelRefreshValue(entry.report.bodyId);
        std::array<uint8_t, kReportDataSize> data = entry.report.Payload();
        if (route.log)
            ctx_.hosts.log.LogSentPacket(kReportCommand, data);
        if (route.send)
            line_.SendReport(data);
    }
}

} // namespace tavi
