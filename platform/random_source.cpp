/*
 * A 32-bit linear congruential state, reseeded from a seconds clock at each Restart.
 */
#include "platform/random_source.h"

namespace tavi {

uint32_t SeededRandom::Next()
{
    state_ = state_ * 214013u + 2531011u;
    // Bits 16 to 30 of the state, so 0 to 32767.
    return (state_ >> 16) & 0x7FFFu;
}

ClockSeededRandom::ClockSeededRandom()
    : clock_([] { return static_cast<int64_t>(std::time(nullptr)); })
{
}

void ClockSeededRandom::Restart()
{
    sequence_.Seed(static_cast<uint32_t>(clock_()));
}

} // namespace tavi
