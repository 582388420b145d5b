#pragma once
// The body of the receive thread, the one thread that waits on the line: it
// reads what is queued, runs it through the frame scanner and queues a copy
// of each frame and each run of stray bytes; and it writes what the line did
// not take when it was written (ComLineOutput). A silence, one wait period
// (10 ms with fast poll, else 1000 ms) without a byte received, runs the
// scanner's silence step; what is written meanwhile does not end it. While
// the queue has no room for what one more read could make of it, the bytes
// stay with the driver (whose buffer fills and holds the line back) until the
// window's drain wakes it; meanwhile it still writes, and still hears the
// device go away.

#include "platform/serial_device.h"
#include "simulator/serial/com_event_queue.h"
#include "simulator/serial/frame_scanner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavi {

inline constexpr int kSlowPollMs = 1000;
inline constexpr int kFastPollMs = 10;

// What one byte off the line can add to the queue at most: each event takes
// at least one byte, and holds at most its bytes.
inline constexpr size_t kComCostPerByte = sizeof(ComEvent) + 1;
// The receiver pauses when it cannot read even this many bytes.
inline constexpr size_t kComLeastRead = 1024;
// A queue must take the least read beside all the scanner may keep (a full
// linear buffer), or the receiver could wait for room an empty queue lacks.
inline constexpr size_t kComLeastQueueBound =
    (kComLeastRead + std::max(kRingSize, kLinearBufferSize)) * kComCostPerByte;
static_assert(kComLeastQueueBound < kComQueueBound / 4, "the queue holds many reads");

// Set by the user-interface thread, read by the receive thread at each pass.
struct ComReceiveControl {
    std::atomic<bool> stop{false};
    std::atomic<bool> fastPoll{false};
    std::atomic<uint8_t> mode{0};
    std::atomic<uint32_t> modeRequests{0}; // counts SetReceiveMode calls
};

// The bytes waiting for room in the line, which the receive thread writes.
class ComLineOutput {
public:
    virtual ~ComLineOutput() = default;
    // Milliseconds until what waits has made no progress for a second; -1
    // when nothing waits, INT_MAX when what waits never stalls.
    virtual int MsUntilWriteStall() = 0;
    // Writes what the line takes now; a write that has stalled fails. False
    // when nothing moved: no byte written, no write failed.
    virtual bool WritePending() = 0;
};

class ComReceiver final : public ScanSink {
public:
    ComReceiver(SerialDevice& device, ComEventQueue& queue, ComReceiveControl& control, ComLineOutput& output,
                std::string devicePath, uint32_t generation);

    // Runs until control.stop is set and the device's wait is woken.
    void Run();
    void OnScanEvent(const ScanEvent& event) override;

private:
    void ApplyModeRequest();
    size_t ReadCost(size_t size) const;
    size_t ReadAllowance();
    int QuietLeftMs(bool reading);
    void WaitOnce(bool reading);
    void ReceiveBytes();
    void Report(ComErrorKind kind, const char* call, int error);

    SerialDevice& device_;
    ComEventQueue& queue_;
    ComReceiveControl& control_;
    ComLineOutput& output_;
    std::string devicePath_;
    uint32_t generation_;
    uint32_t appliedModeRequests_ = 0;
    bool holdOffDevice_ = false; // after a failure, the next wait leaves the device alone
    bool lineRefused_ = false;   // the line said it had room and took nothing
    bool fastPoll_ = false;
    std::chrono::steady_clock::time_point quietFrom_; // the last byte received, silence or pause
    FrameScanner scanner_;
    std::vector<uint8_t> staging_;
    std::vector<ComEvent> scanned_; // what one read or silence made, queued at once
};

} // namespace tavi
