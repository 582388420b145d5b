#pragma once
// The ordered queue between the serial receiver (and the writers) and the
// user-interface thread. A push never waits on the user-interface thread; the
// listener is told when the queue stops being empty and must only arrange for
// the user-interface thread to drain it later.
//
// Notices (error boxes, the device gone) go ahead of the received data: a
// window that is behind still hears of them at once. What the queue holds is
// counted as the events hold it (the event and the bytes and text it owns).
// The receiver reads only as much as fits under the bound (RoomOrArmWake);
// when not even a small read fits, it waits, and the drain that makes the
// room wakes it. Notices are never refused.
//
// An opening of the port is one generation: Restart begins one, Stop ends it,
// and each drops what was queued; a push of another generation than the
// current one is refused, so nothing of a closed opening is ever popped.

#include "simulator/serial/com_event.h"

#include <bitset>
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
    explicit ComEventQueue(std::function<void()> wakeReceiver = {}, size_t bound = kComQueueBound);

    // Starts a new opening: drops what is queued, forgets which error kinds were
    // shown, sets the listener and returns the new generation.
    uint32_t Restart(ComPortListener* listener);
    // Ends the current opening: drops what is queued and refuses what its
    // threads may still push.
    void Stop();
    uint32_t Generation() const;

    // Events of another generation than the current one are refused.
    void Push(ComEvent event);
    // The events in order, under one lock (what one read made); the vector
    // is left empty.
    void PushAll(std::vector<ComEvent>& events);
    // An error box, the first of its kind in this generation only.
    void PushError(ComErrorKind kind, std::string text, uint32_t generation);
    // The device went away; told once per generation.
    void PushDeviceGone(uint32_t generation);
    // The next notice, else the next event of received data, in the order pushed.
    std::optional<ComEvent> Pop();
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
    void DropAll();
    // Under the lock: queues the event; true when the queue was empty.
    bool PushLocked(ComEvent&& event);

    std::function<void()> wakeReceiver_;
    const size_t bound_;
    mutable std::mutex mutex_;
    std::deque<ComEvent> notices_;
    std::deque<ComEvent> events_;
    size_t held_ = 0;
    size_t peak_ = 0;
    size_t armedRoom_ = 0; // the room the receiver waits for; 0: it does not wait
    std::bitset<size_t(ComErrorKind::Count)> shown_;
    uint32_t generation_ = 0;
    ComPortListener* listener_ = nullptr;
};

} // namespace tavi
