#pragma once
// Polls until a condition holds, for far longer than any step takes under the
// sanitizers: the patience is waited out only when the code under test fails.

#include <chrono>
#include <functional>
#include <thread>

namespace tavi::test {

inline bool WaitFor(const std::function<bool()>& done)
{
    constexpr auto kPatience = std::chrono::seconds(30);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace tavi::test
