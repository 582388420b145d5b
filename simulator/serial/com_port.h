#pragma once
// The serial link: opens a device with its line setting, runs one receive
// thread that scans the incoming bytes for frames and queues copies of them for
// the user-interface thread, and writes frames and raw blocks for the
// user-interface and download threads, each write whole and in order.
//
// Delivery: the owner (a ComPortListener) is told from the receive thread that
// events are queued; the user-interface thread then calls DrainEvents, which
// hands them over in order, notices first. The queue is bounded: while it is
// full the receive thread leaves the bytes to the driver until the drain
// wakes it. Closing or reopening the port from inside a handler is safe: the
// receive thread never blocks on the user-interface thread (a wait for room
// is ended by the close as by the drain), so the close can always join it.
// The close drops what the opening received and the window has not taken,
// except after the line went: what came before still runs for a while.
//
// Writing never waits for the line: what it does not take at once waits in
// the outbox, which the receive thread writes out as the line takes it. When
// the line takes nothing for a second, the writes that waited that long and
// that it has not begun fail with an error box (one per opening); a stall is
// told as it first loses writes and again, with how many it lost, when it
// ends. Nor does a close wait for the line: what it has not sent is dropped
// where the driver can drop it, and the device's last close, which a driver
// may hold until its output has gone, finishes on a thread of its own. Until
// it has, that device does not open again (DeviceClosing).

#include "platform/serial_closer.h"
#include "platform/serial_device.h"
#include "resource/module_packet.h"
#include "simulator/serial/com_event.h"
#include "simulator/serial/com_event_queue.h"
#include "simulator/serial/com_outbox.h"
#include "simulator/serial/com_port_clock.h"
#include "simulator/serial/com_receiver.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace tavi {

// What the last opening met: the device's answer and the rate asked for.
struct ComOpenAttempt {
    SerialOpenResult result;
    uint32_t baud = 0;
};

// How long one drain may keep the window before it lets it paint and take
// input.
inline constexpr std::chrono::milliseconds kDrainSlice{50};

class CComPort final : private ComLineOutput {
public:
    CComPort(); // over the termios device
    // queueBound: what received data may hold while the window is behind
    // (at least kComLeastQueueBound). clock: the time of the writes' stall,
    // of the run after the line went and of the download thread's waits;
    // none: the steady clock (a given one outlives the port).
    explicit CComPort(std::unique_ptr<SerialDevice> device, size_t queueBound = kComQueueBound,
                      ComPortClock* clock = nullptr);
    ~CComPort() override;
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    // Stops a running receive thread, then opens the device. False only when
    // the device cannot be opened, is no terminal, or refuses the baud rate
    // (the latter with an error box), or its last close is still in flight
    // (EBUSY: see DeviceClosing); a failed configuration call of a terminal
    // shows a box and still opens.
    // Clears fast poll; keeps the receive mode. Events of earlier openings are
    // dropped.
    bool Open(ComPortListener* owner, const std::string& devicePath, const SerialSettings& settings);
    // Starts the receive thread; true when it runs.
    bool StartMonitoring();
    // Stops the receive thread and closes the device; what it received and
    // the window has not taken is dropped, and so is what waits to be
    // written once the line has taken what it takes at once, and what the
    // line has not sent. Returns at once: the device's last close may go on
    // (DeviceClosing). Safe when nothing is open.
    void Close();
    // The line went (the device is gone): closes as Close does, but what the
    // opening received before the line went still reaches the drains, until
    // kRunAfterLineGone after it went.
    void CloseAfterLineGone();
    // How many received frames were dropped unrun since the last call: by a
    // close, an opening, or the end of the run after the line went.
    size_t TakeDroppedFrames() { return queue_.TakeDroppedFrames(); }
    // The notices of lost writes that a close or an opening dropped before
    // the window took them, with the end of the stall it ended.
    std::vector<ComEvent> TakeUntoldLosses() { return queue_.TakeUntoldLosses(); }
    bool IsOpen() const;
    // Whether the last close of the device at path (by any name that leads
    // to it) is still in flight; an opening of it waits until it is done.
    bool DeviceClosing(const std::string& path) const { return closer_.Closing(path); }
    const std::string& DevicePath() const { return devicePath_; }
    // The last Open's answer, which tells why it failed.
    const ComOpenAttempt& LastOpenAttempt() const { return lastOpen_; }

    // 0 ring, 1 linear buffer, 2 taken as 0; unconsumed bytes are dropped.
    // Takes effect at the receive thread's next pass.
    void SetReceiveMode(uint8_t mode);
    // Wait 10 ms instead of 1000 ms between checks (and keep incomplete frames
    // over a silence).
    void SetFastPoll(bool on);
    // Frames are always scanned; callers only ever turn raw mode off.
    void SetRawMode(bool on) { (void)on; }

    // Writes 0x55, LEN, cmd, data, SUM, 0xAA: the short form up to 123 data
    // bytes, the long form above. Never waits for the line: true when the
    // frame was written or waits in the outbox; false when it was not (port
    // closed, more data than the line's ring takes, a write error or a full
    // outbox, the last two shown).
    bool WritePacket(uint8_t cmd, std::span<const uint8_t> data);
    // For the download thread: writes the bytes and waits until the line has
    // taken them, they are lost, or stop is set (then WakeRawWriters); false
    // unless they were taken (a failure is shown). It does not wait for
    // writes behind them.
    bool WriteRaw(std::span<const uint8_t> bytes, const std::atomic<bool>& stop);
    // For the download thread, after its last write: waits until the line
    // has sent what the driver holds, it sends nothing more for a second, or
    // stop is set; returns what it has not sent (0: all sent), none when the
    // port closed or the device went first (what went is not known).
    std::optional<size_t> WaitSent(const std::atomic<bool>& stop);
    // Ends the waits of WriteRaw and WaitSent whose stop was set.
    void WakeRawWriters();
    // A short-form packet that carries a secret (the U-disk password): the
    // frame is built in the port's own buffer, and that buffer and the
    // caller's data are wiped once the write is done, written or not; what
    // waits in the outbox is wiped once it is gone.
    bool WriteSecretPacket(uint8_t cmd, std::span<uint8_t> data);

    // Hands each event of the current opening that was queued when the call
    // began to handle, in order, until the slice of time is over (at least
    // one); returns how many were handled. The listener is told again when
    // more events wait.
    size_t DrainEvents(const std::function<void(const ComEvent&)>& handle,
                       std::chrono::milliseconds slice = kDrainSlice);
    // Tells the listener again while events are queued: before the window
    // runs an event loop of its own inside a drain (a box), so that the loop
    // goes on with them.
    void WakeIfQueued() { queue_.WakeIfQueued(); }
    // What the queued events hold now. The peak is the most they held in
    // this opening: the measure that tests and benchmarks hold against the
    // bound the port was made with (for received data).
    size_t QueuedBytes() const { return queue_.HeldBytes(); }
    size_t PeakQueuedBytes() const { return queue_.PeakHeldBytes(); }

private:
    // What one write met, told after the write lock is left.
    struct Sent {
        int error = 0;
        bool wakeLine = false; // the outbox was empty and holds bytes now
        bool open = false;     // the port was open
        std::string devicePath;
        uint32_t generation = 0;
        uint64_t lost = 0;        // writes lost (a gone device's not counted)
        uint64_t stallLost = 0;   // writes lost to the line's stall
        bool stallEnded = false;  // the line took bytes after a stall
    };

    void StopThread();
    void CloseDevice();
    void CloseDeviceLocked();
    SerialOpenResult OpenDevice(const std::string& devicePath, const SerialSettings& settings,
                                uint32_t generation);
    void ShowError(ComErrorKind kind, const std::string& call, int error, const std::string& devicePath,
                   uint32_t generation);
    bool WriteTx(std::span<const uint8_t> bytes);
    Sent Send(std::span<const uint8_t> bytes, bool secret);
    bool Conclude(const Sent& sent);
    Sent SendLocked(std::span<const uint8_t> bytes, bool secret, int* outcome = nullptr);
    Sent FailedLocked(int error, int* outcome, uint64_t lost = 1) const;
    Sent StalledLocked(uint64_t lost) const;
    bool Told(const Sent& sent);
    int MsUntilWriteStall() override;
    bool WritePending() override;

    SerialCloser closer_; // the device's closes in flight, which it never waits for
    std::unique_ptr<SerialDevice> device_;
    SteadyComPortClock steadyClock_;
    ComPortClock& clock_;
    ComEventQueue queue_;
    ComReceiveControl control_;
    std::unique_ptr<ComReceiver> receiver_;
    std::thread thread_;
    std::mutex writeMutex_; // one whole write, the outbox; the device's opening and closing
    ComOutbox outbox_;
    std::condition_variable outboxMoved_; // bytes written or dropped
    std::mutex secretMutex_; // the secret frame, taken before writeMutex_
    std::array<uint8_t, kShortFrameMaxData + 5> secretFrame_{};
    std::string devicePath_;
    uint32_t generation_ = 0;
    ComOpenAttempt lastOpen_;
};

} // namespace tavi
