#pragma once
// The port's listener for a rig that opens the view's port itself: like the
// serial connection, it hands a wake-up for queued events to the host.
// Declared before the view, it outlives the port and its receive thread.

#include "simulator/serial/com_event_queue.h"
#include "simulator/view_presenter.h"

namespace tavi::test {

class HostWake final : public ComPortListener {
public:
    explicit HostWake(ViewPresenter& host) : host_(host) {}
    void OnComEventsQueued() override { host_.WakeForSerialEvents(); }

private:
    ViewPresenter& host_;
};

} // namespace tavi::test
