#pragma once
// A source of pseudo-random numbers that callers can replace: the block
// dissolve draws its blocks from one, and tests hand in a scripted fake.

#include <cstdint>
#include <ctime>
#include <functional>

namespace tavi {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Starts a new sequence; the default source seeds it from the clock.
    virtual void Restart() = 0;
    // The next number of the sequence, in [0, 32767].
    virtual uint32_t Next() = 0;
};

// A linear congruential sequence of 15-bit values, fully given by its seed.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed = 1) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    uint32_t Next();

private:
    uint32_t state_;
};

// Seeded from the clock in whole seconds at every Restart, so two sequences
// started in the same second are the same.
class ClockSeededRandom final : public RandomSource {
public:
    using SecondsClock = std::function<int64_t()>;

    ClockSeededRandom();
    explicit ClockSeededRandom(SecondsClock clock) : clock_(std::move(clock)) {}

    void Restart() override;
    uint32_t Next() override { return sequence_.Next(); }

private:
    SecondsClock clock_;
    SeededRandom sequence_;
};

} // namespace tavi
