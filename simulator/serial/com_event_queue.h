#pragma once
// The ordered queue between the serial receiver (and the writers) and the
// user-interface thread. A push never waits on the user-interface thread; the
// listener is told when the queue stops being empty and must only arrange for
// the user-interface thread to drain it later.
//
// What the queue holds is counted as the events hold it (the event and the
// bytes and text it owns). The receiver reads only while its next read fits
// under the bound (HasRoomFor); when it does not, it waits, and the drain that
// brings the queue down to half the bound wakes it. Notices (boxes, the device
// gone) are never refused.

#include "simulator/serial/com_event.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace tavi {

// What received data may take of memory while the window falls behind.
inline constexpr size_t kComQueueBound = size_t(4) << 20;

class ComPortListener {
public:
    virtual ~ComPortListener() = default;
    // Called from any thread, never with a lock of the port held.
    virtual void OnComEventsQueued() = 0;
};

class ComEventQueue {
public:
    // wakeReceiver ends the receiver's wait for room; it is called from the
    // draining thread, without the queue's lock.
    explicit ComEventQueue(std::function<void()> wakeReceiver = {});

    // Starts a new opening: drops what is queued, forgets which error kinds were
    // shown, sets the listener and returns the new generation.
    uint32_t Restart(ComPortListener* listener);
    uint32_t Generation() const;

    // Events of an older generation are dropped.
    void Push(ComEvent event);
    // An error box, the first of its kind in this generation only.
    void PushError(ComErrorKind kind, std::string text, uint32_t generation);
    // The device went away; told once per generation.
    void PushDeviceGone(uint32_t generation);
    // The next event of the current generation, in the order pushed.
    std::optional<ComEvent> Pop();
    // How many events are queued (some may belong to an older opening).
    size_t Size() const;
    // Tells the listener again when events are still queued: a drain that
    // stopped short leaves them to the next one.
    void WakeIfQueued();

    // True when reserve more bytes fit under the bound. When they do not, the
    // Pop that brings the queue down to half the bound calls wakeReceiver.
    bool HasRoomFor(size_t reserve);
    // What the queued events hold now, and the most they held since Restart.
    size_t HeldBytes() const;
    size_t PeakHeldBytes() const;

private:
    bool FirstOfKind(ComErrorKind kind, uint32_t generation);

    std::function<void()> wakeReceiver_;
    mutable std::mutex mutex_;
    std::deque<ComEvent> events_;
    size_t held_ = 0;
    size_t peak_ = 0;
    bool receiverWaiting_ = false; // HasRoomFor said no; the drain owes a wake
    std::bitset<size_t(ComErrorKind::Count)> shown_;
    uint32_t generation_ = 0;
    ComPortListener* listener_ = nullptr;
};

} // namespace tavi
