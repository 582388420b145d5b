#pragma once
// The body of the receive thread: waits on the device, reads what is queued,
// runs it through the frame scanner and queues a copy of each frame and each
// run of stray bytes. A silence of one wait period (10 ms with fast poll, else
// 1000 ms) runs the scanner's silence step. While the queue has no room for
// what one more read could make of it, the bytes stay with the driver (whose
// buffer fills and holds the line back) until the window's drain wakes it.

#include "platform/serial_device.h"
#include "simulator/serial/com_event_queue.h"
#include "simulator/serial/frame_scanner.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tavi {

inline constexpr int kSlowPollMs = 1000;
inline constexpr int kFastPollMs = 10;

// Set by the user-interface thread, read by the receive thread at each pass.
struct ComReceiveControl {
    std::atomic<bool> stop{false};
    std::atomic<bool> fastPoll{false};
    std::atomic<uint8_t> mode{0};
    std::atomic<uint32_t> modeRequests{0}; // counts SetReceiveMode calls
};

class ComReceiver final : public ScanSink {
public:
    ComReceiver(SerialDevice& device, ComEventQueue& queue, ComReceiveControl& control,
                std::string devicePath, uint32_t generation);

    // Runs until control.stop is set and the device's wait is woken.
    void Run();
    void OnScanEvent(const ScanEvent& event) override;

private:
    void ApplyModeRequest();
    bool HasRoomForARead();
    void WaitForRoom();
    void WaitOnce();
    void ReceiveBytes();
    void Report(ComErrorKind kind, const char* call, int error);

    SerialDevice& device_;
    ComEventQueue& queue_;
    ComReceiveControl& control_;
    std::string devicePath_;
    uint32_t generation_;
    uint32_t appliedModeRequests_ = 0;
    bool holdOffDevice_ = false; // after a failure, wait one period without the device
    FrameScanner scanner_;
    std::vector<uint8_t> staging_;
};

} // namespace tavi
