/*
 * Keeps the fixed ring of control reports. Queueing refuses when the ring is full, dequeuing frees
 * the head and hides local entries from the flush, and peeking marks an entry seen by the page
 * actions without removing it.
 */
#include "simulator/report_queue.h"

namespace tavi {

// Example: mode 1 logs without sending, mode 0 with the port closed only logs, and mode 2 neither
// logs nor sends.
ReportRoute RouteReports(uint8_t simulatorMode, bool portOpen)
{
    return {simulatorMode != 2, simulatorMode == 0 && portOpen};
}

void ReportRing::Reset()
{
    entries_.fill(ReportEntry{});
    head_ = tail_ = count_ = 0;
}

bool ReportRing::Queue(const BodyReport& report, uint8_t send)
{
    if (count_ == kSize)
        return false;
    entries_[tail_] = {0, report, send == 1 ? kReportToSend : kReportLocal};
    tail_ = Next(tail_);
    ++count_;
    return true;
}

bool ReportRing::Dequeue(ReportEntry& out)
{
    if (count_ == 0)
        return false;
    ReportEntry& entry = entries_[head_];
    bool local = entry.Disposition() == kReportLocal;
    if (!local)
        out = entry;
    entry = {};
    head_ = Next(head_);
    --count_;
    return !local;
}

bool ReportRing::PeekNew(ReportEntry& out)
{
    uint8_t index = head_;
    // Seen entries stay in place until dequeued, so the scan passes over them.
    for (size_t k = 0; k < count_; ++k, index = Next(index)) {
        ReportEntry& entry = entries_[index];
        if (entry.Seen())
            continue;
        entry.status = uint16_t(kReportSeen | entry.Disposition());
        out = entry;
        return true;
    }
    return false;
}

} // namespace tavi
