#pragma once
// Waiting between the steps of a page transition. The view takes a Sleeper
// so that tests can count the waits instead of waiting.

#include <cstdint>

namespace tavi {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void SleepMs(uint32_t milliseconds) = 0;
};

// Blocks the calling thread for the time asked.
class ThreadSleeper final : public Sleeper {
public:
    void SleepMs(uint32_t milliseconds) override;
};

} // namespace tavi
