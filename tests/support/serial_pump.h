#pragma once
// The test as the view's user-interface thread: the receive and download
// threads wake it (Wake, from any thread), and it drains the view's serial
// events until a condition holds.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace tavi {
class CTavi_SimulateView;
}

namespace tavi::test {

class SerialPump {
public:
    void Wake();
    // Drains the view's events until done() holds; false after five seconds without it.
    bool PumpUntil(CTavi_SimulateView& view, const std::function<bool()>& done);

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    size_t wakes_ = 0;
};

} // namespace tavi::test
