/*
 * Plays the user-interface thread for a test: each pass drains the view's serial events, then
 * waits for a newer wake-up or the five-second deadline.
 */
#include "tests/support/serial_pump.h"

#include <chrono>

#include "simulator/simulate_view.h"

namespace tavi::test {

void SerialPump::Wake()
{
    wakes_.Wake();
}

bool SerialPump::PumpUntil(CTavi_SimulateView& view, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        // The count is read before draining, so a wake during the drain ends the next wait at
        // once.
        const size_t seen = wakes_.Count();
        view.DrainSerialEvents();
        if (done())
            return true;
        if (!wakes_.WaitAfter(seen, deadline))
            return done();
    }
}

} // namespace tavi::test
