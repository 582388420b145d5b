#pragma once
// Wake-ups from other threads (the receive and download threads), counted,
// for a test or benchmark that plays the user-interface thread and waits for
// the next one.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace tavi::test {

class WakeCounter {
public:
    void Wake()
    {
        std::lock_guard lock(mutex_);
        ++wakes_;
        woken_.notify_all();
    }
    size_t Count()
    {
        std::lock_guard lock(mutex_);
        return wakes_;
    }
    // Until a wake-up after the seen count, or the time; false when none came.
    template <class Clock, class Duration>
    bool WaitAfter(size_t seen, std::chrono::time_point<Clock, Duration> until)
    {
        std::unique_lock lock(mutex_);
        return woken_.wait_until(lock, until, [&] { return wakes_ > seen; });
    }
    bool WaitAfter(size_t seen, std::chrono::milliseconds timeout)
    {
        return WaitAfter(seen, std::chrono::steady_clock::now() + timeout);
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    size_t wakes_ = 0;
};

} // namespace tavi::test
