#pragma once
// The ordered queue between the serial receiver (and the writers) and the
// user-interface thread. A push never waits on the user-interface thread; the
// listener is told when the queue stops being empty and must only arrange for
// the user-interface thread to drain it later.

#include "simulator/serial/com_event.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace tavi {

class ComPortListener {
public:
    virtual ~ComPortListener() = default;
    // Called from any thread, never with a lock of the port held.
    virtual void OnComEventsQueued() = 0;
};

class ComEventQueue {
public:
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

private:
    bool FirstOfKind(ComErrorKind kind, uint32_t generation);

    mutable std::mutex mutex_;
    std::deque<ComEvent> events_;
    std::bitset<size_t(ComErrorKind::Count)> shown_;
    uint32_t generation_ = 0;
    ComPortListener* listener_ = nullptr;
};

} // namespace tavi
