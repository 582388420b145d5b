#pragma once
// Plays the user-interface thread for the port's tests: it is the port's
// listener and drains the port's queue when told events are waiting.

#include "simulator/serial/com_port.h"
#include "tests/support/wake_counter.h"

#include <chrono>
#include <functional>
#include <vector>

namespace tavi::test {

class EventCollector : public ComPortListener {
public:
    void OnComEventsQueued() override { notices_.Wake(); }

    // Drains until done() holds or nothing new came for five seconds.
    bool CollectUntil(CComPort& port, const std::function<bool()>& done)
    {
        return DrainUntil(port, [this](const ComEvent& e) { events.push_back(e); }, done);
    }

    // The same, handing each event to handle instead of keeping it.
    bool DrainUntil(CComPort& port, const std::function<void(const ComEvent&)>& handle,
                    const std::function<bool()>& done)
    {
        for (;;) {
            const size_t seen = notices_.Count();
            port.DrainEvents(handle);
            if (done())
                return true;
            if (!notices_.WaitAfter(seen, kQuiet))
                return done();
        }
    }

    bool CollectCount(CComPort& port, size_t count)
    {
        return CollectUntil(port, [&] { return events.size() >= count; });
    }

    // Until the port has said more than `after` times that events are queued.
    bool WaitForNotice(size_t after) { return notices_.WaitAfter(after, kQuiet); }

    size_t notices() { return notices_.Count(); }

    std::vector<ComEvent> events;

private:
    static constexpr std::chrono::seconds kQuiet{5};

    WakeCounter notices_;
};

} // namespace tavi::test
