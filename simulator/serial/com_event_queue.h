#pragma once
// The ordered queue between the serial receiver (and the writers) and the
// user-interface thread. A push never waits on the user-interface thread; the
// listener is told when the queue stops being empty and must only arrange for
// the user-interface thread to drain it later.
//
// Notices (error boxes, the device gone, writes lost) go ahead of the
// received data: a window that is behind still hears of them at once. What
// the queue holds is counted as the events hold it (the event and the bytes
// and text it owns). The receiver reads only as much as fits under the bound
// (RoomOrArmWake); when not even a small read fits, it waits, and the drain
// that makes the room wakes it. Notices are never refused for room.
//
// An opening of the port is one generation: Restart begins one, Stop ends it,
// and each drops what was queued; a push of another generation than the
// current one is refused, so nothing a closed opening pushes late is ever
// taken. The line going (the device gone) is the exception to the drop:
// EndAfterLineGone ends the generation and its notices but leaves the
// received data to run, as a module runs what reached it before its MCU
// went, for kRunAfterLineGone after the line went; what is left then is a
// flood's backlog, dropped. Every drop counts the frames it drops, and keeps
// the notices of lost writes it drops, with the end of a stall in progress
// (the close ends it), for the window to tell after the close.

#include "simulator/serial/com_event.h"

#include <bitset>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavi {

// What received data may take of memory while the window falls behind.
inline constexpr size_t kComQueueBound = size_t(4) << 20;
// How long what was received before the line went may still start to run.
inline constexpr std::chrono::seconds kRunAfterLineGone{3};

class ComPortListener {
public:
    virtual ~ComPortListener() = default;
    // Called from any thread, never with a lock of the port held.
    virtual void OnComEventsQueued() = 0;
};

class ComEventQueue {
public:
    using Clock = std::chrono::steady_clock;

    // wakeReceiver ends the receiver's wait for room; it is called from the
    // draining thread, without the queue's lock. now tells the time.
    explicit ComEventQueue(std::function<void()> wakeReceiver = {}, size_t bound = kComQueueBound,
                           std::function<Clock::time_point()> now = Clock::now);

    // Starts a new opening: drops what is queued, forgets which error kinds were
    // shown, sets the listener and returns the new generation.
    uint32_t Restart(ComPortListener* listener);
    // Ends the current opening: drops what is queued and refuses what its
    // threads may still push.
    void Stop();
    // Ends the current opening after its line went: refuses what its threads
    // may still push and drops its notices (the window has closed the port),
    // and keeps the received data for the listener until kRunAfterLineGone
    // after the line went (now, when it was not told).
    void EndAfterLineGone();

    // Events of another generation than the current one are refused.
    void Push(ComEvent event);
    // The events in order, under one lock (what one read made); the vector
    // is left empty.
    void PushAll(std::vector<ComEvent>& events);
    // An error box, the first of its kind in this generation only.
    void PushError(ComErrorKind kind, std::string text, uint32_t generation);
    // The device went away; told once per generation. The line went now.
    void PushDeviceGone(uint32_t generation);
    // count writes were lost; while the notice waits, later losses join it.
    void PushWritesLost(uint64_t count, uint32_t generation);
    // count writes were lost to the line's stall: the first loss of a stall
    // is told (LineStalled), the later ones are counted until it ends.
    void PushStallLoss(uint64_t count, uint32_t generation);
    // The line took bytes again: a stall in progress ends, told with how
    // many writes it lost (StallEnded).
    void PushStallEnded(uint32_t generation);
    // The next notice, else the next event of received data, in the order
    // pushed; nothing once the time to run what came before the line went
    // is over (it is dropped).
    std::optional<ComEvent> Pop();
    // How many received frames were dropped unrun since the last call.
    size_t TakeDroppedFrames();
    // The notices of lost writes that closes dropped untold since the last
    // call, in order, with the end of the stall each close ended (beyond a
    // few, a loss joins the last of its kind).
    std::vector<ComEvent> TakeUntoldLosses();
    // How many events are queued.
    size_t Size() const;
    // Tells the listener again when events are still queued: a drain that
    // stopped short leaves them to the next one.
    void WakeIfQueued();

    // The room left under the bound, when at least least bytes fit; else 0,
    // and the Pop that makes that room will call wakeReceiver.
    size_t RoomOrArmWake(size_t least);
    // What the queued events hold now, and the most they held since Restart.
    size_t HeldBytes() const;
    size_t PeakHeldBytes() const;

private:
    bool FirstOfKind(ComErrorKind kind, uint32_t generation);
    bool FirstOfKindLocked(ComErrorKind kind, uint32_t generation);
    void DropAll();
    void KeepUntoldLosses();
    void KeepUntold(ComEvent&& loss);
    bool RunTimeOverLocked() const;
    // Under the lock: queues the event; true when the queue was empty.
    bool PushLocked(ComEvent&& event);
    template <typename Queue>
    void QueueThenTell(Queue queue);

    std::function<void()> wakeReceiver_;
    const size_t bound_;
    const std::function<Clock::time_point()> now_;
    mutable std::mutex mutex_;
    std::deque<ComEvent> notices_;
    std::deque<ComEvent> events_;
    size_t held_ = 0;
    size_t peak_ = 0;
    size_t armedRoom_ = 0; // the room the receiver waits for; 0: it does not wait
    std::bitset<size_t(ComErrorKind::Count)> shown_;
    uint32_t generation_ = 0;
    ComPortListener* listener_ = nullptr;
    std::optional<Clock::time_point> lineGoneAt_; // in this generation
    std::optional<Clock::time_point> runUntil_;   // after EndAfterLineGone
    size_t droppedFrames_ = 0;
    uint64_t stallLost_ = 0; // writes lost to the stall in progress of this generation
    std::vector<ComEvent> untold_;
};

} // namespace tavi
