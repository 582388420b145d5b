#pragma once
// The ring in which reports wait for the page actions and the flush: 128
// fixed entries, taken in the order they were queued. Queueing never
// allocates. A full ring refuses the newest report, so that what waits is
// never overwritten.

#include <array>
#include <cstddef>
#include <cstdint>

#include "controls/body_report.h"

namespace tavi {

// Where a flush takes the reports in a simulator mode: the log unless on-line
// over the UART (2), the line only in soft simulation (0) with the port open.
struct ReportRoute {
    bool log = false;
    bool send = false;
};
ReportRoute RouteReports(uint8_t simulatorMode, bool portOpen);

// Low byte of an entry's status.
inline constexpr uint8_t kReportFree = 0;
inline constexpr uint8_t kReportToSend = 1;
inline constexpr uint8_t kReportLocal = 2;
// High byte of an entry's status: the page actions have seen it.
inline constexpr uint16_t kReportSeen = 0x0100;

struct ReportEntry {
    uint8_t reserved = 0;
    BodyReport report;
    uint16_t status = kReportFree;

    uint8_t Disposition() const { return uint8_t(status); }
    bool Seen() const { return (status >> 8) == 1; }
};

class ReportRing {
public:
    static constexpr size_t kSize = 128;

    // Every entry free, head = tail = 0.
    void Reset();
    // send 1 sends the report to the MCU, any other value keeps it local.
    // False when the ring is full: the report is refused.
    bool Queue(const BodyReport& report, uint8_t send);
    // The entry at the head, freed; false when the ring is empty, and false as
    // well for a local entry, which is freed and ends the caller's flush.
    bool Dequeue(ReportEntry& out);
    // From the head on, the first entry the page actions have not seen; it is
    // marked seen.
    bool PeekNew(ReportEntry& out);

    size_t Count() const { return count_; }
    uint8_t Head() const { return head_; }
    uint8_t Tail() const { return tail_; }

private:
    static uint8_t Next(uint8_t index) { return uint8_t((index + 1) & (kSize - 1)); }

    std::array<ReportEntry, kSize> entries_{};
    uint8_t head_ = 0;  // next entry to take
    uint8_t tail_ = 0;  // next entry to fill
    uint8_t count_ = 0; // head = tail is empty or full; the count tells them apart
};

} // namespace tavi
