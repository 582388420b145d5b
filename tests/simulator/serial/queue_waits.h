#pragma once
// Waits on a port's receive queue for the tests that flood it: until the
// window is behind, until the receiver has stopped reading, until it
// pushed something more.

#include "simulator/serial/com_port.h"
#include "tests/support/wait_for.h"

#include <chrono>
#include <cstddef>
#include <thread>

namespace tavi::test {

// Until the queue stays the same for a while: the receiver has stopped
// reading. What it holds then.
inline size_t Settled(const CComPort& port)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (size_t held = port.QueuedBytes();;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const size_t now = port.QueuedBytes();
        if (now == held || std::chrono::steady_clock::now() > until)
            return now;
        held = now;
    }
}

// Until the port holds the line back while the MCU still writes: its queue
// is all but full and has stopped growing.
inline bool HeldBack(const CComPort& port, size_t bound = kComQueueBound)
{
    const auto allButFull = [&] { return port.QueuedBytes() + 2 * kComLeastQueueBound >= bound; };
    return WaitFor(allButFull) && Settled(port) + 2 * kComLeastQueueBound >= bound;
}

// Until the port queued more than before (a notice the receiver pushed).
inline bool QueuedMore(const CComPort& port, size_t before)
{
    return WaitFor([&] { return port.QueuedBytes() > before; });
}

} // namespace tavi::test
