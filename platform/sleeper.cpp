/*
 * Implements the sleeper by blocking the calling thread for the requested number of milliseconds.
 */
#include "platform/sleeper.h"

#include <chrono>
#include <thread>

namespace tavi {

void ThreadSleeper::SleepMs(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace tavi
