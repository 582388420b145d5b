#include "tests/support/serial_pump.h"

#include <chrono>

#include "simulator/simulate_view.h"

namespace tavi::test {

void SerialPump::Wake()
{
    std::lock_guard lock(mutex_);
    ++wakes_;
    woken_.notify_all();
}

bool SerialPump::PumpUntil(CTavi_SimulateView& view, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::unique_lock lock(mutex_);
    for (;;) {
        size_t seen = wakes_;
        lock.unlock();
        view.DrainSerialEvents();
        lock.lock();
        if (done())
            return true;
        if (!woken_.wait_until(lock, deadline, [&] { return wakes_ != seen; }))
            return done();
    }
}

} // namespace tavi::test
