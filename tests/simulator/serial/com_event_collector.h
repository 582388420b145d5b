#pragma once
// Plays the user-interface thread for the port's tests: it is the port's
// listener and drains the port's queue when told events are waiting.

#include "simulator/serial/com_port.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace tavi::test {

class EventCollector : public ComPortListener {
public:
    void OnComEventsQueued() override
    {
        std::lock_guard lock(mutex_);
        ++notices_;
        changed_.notify_all();
    }

    // Drains until done() holds or nothing new came for five seconds.
    bool CollectUntil(CComPort& port, const std::function<bool()>& done)
    {
        return DrainUntil(port, [this](const ComEvent& e) { events.push_back(e); }, done);
    }

    // The same, handing each event to handle instead of keeping it.
    bool DrainUntil(CComPort& port, const std::function<void(const ComEvent&)>& handle,
                    const std::function<bool()>& done)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            size_t seen = notices_;
            lock.unlock();
            port.DrainEvents(handle);
            lock.lock();
            if (done())
                return true;
            if (!changed_.wait_for(lock, std::chrono::seconds(5), [&] { return notices_ != seen; }))
                return done();
        }
    }

    bool CollectCount(CComPort& port, size_t count)
    {
        return CollectUntil(port, [&] { return events.size() >= count; });
    }

    // Until the port has said more than `after` times that events are queued.
    bool WaitForNotice(size_t after)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return notices_ > after; });
    }

    size_t notices()
    {
        std::lock_guard lock(mutex_);
        return notices_;
    }

    std::vector<ComEvent> events;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t notices_ = 0;
};

} // namespace tavi::test
