#pragma once
// What the simulation view needs of its window: showing the frame buffer,
// the scroll size, timers by id (simulator/view_timer_ids.h) and the wake-up
// for queued serial events. Everything but PresentFrame does nothing by default.

#include <cstdint>

namespace tavi {

class ViewPresenter {
public:
    virtual ~ViewPresenter() = default;

    // Shows the view's whole frame buffer (CTavi_SimulateView::FrameBits). A
    // coalesced present may wait for the event loop; an immediate one is on
    // the screen before this returns (page transitions block between steps).
    virtual void PresentFrame(bool immediate) = 0;
    // The scrollable area: the module's display, one window pixel per pixel.
    virtual void SetScrollSizes(uint16_t width, uint16_t height) { (void)width, (void)height; }

    // A repeating timer; starting an id that runs restarts it with the new period.
    virtual void StartTimer(uint32_t id, uint32_t periodMs) { (void)id, (void)periodMs; }
    virtual void StopTimer(uint32_t id) { (void)id; }

    // Called from the serial receive thread: events are queued; have the
    // user-interface thread drain the port's queue soon.
    virtual void WakeForSerialEvents() {}
};

} // namespace tavi
