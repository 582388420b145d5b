#pragma once
// The test as the view's user-interface thread: the receive and download
// threads wake it (Wake, from any thread), and it drains the view's serial
// events until a condition holds.

#include <functional>

#include "tests/support/wake_counter.h"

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
    WakeCounter wakes_;
};

} // namespace tavi::test
