#pragma once
// The time a port measures its waits in: how long what came before the line
// went may still run, and how long the download thread waits for the line.
// The steady clock and a condition variable's own wait, unless a test or a
// fuzz target makes the time up.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tavi {

class ComPortClock {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~ComPortClock() = default;
    // Safe from any thread.
    virtual Clock::time_point Now() = 0;
    // Waits on moved, with lock held around the wait, until it is notified
    // or the time is until; it may also return sooner, so the caller looks
    // again.
    virtual void WaitUntil(std::condition_variable& moved, std::unique_lock<std::mutex>& lock,
                           Clock::time_point until) = 0;
};

class SteadyComPortClock final : public ComPortClock {
public:
    Clock::time_point Now() override { return Clock::now(); }
    void WaitUntil(std::condition_variable& moved, std::unique_lock<std::mutex>& lock,
                   Clock::time_point until) override
    {
        moved.wait_until(lock, until);
    }
};

} // namespace tavi
