// The control panel's requests: each goes to the part of the view that
// carries it out. The on-line requests (connect, erase, keys, select, page,
// read, clock, U-disk) are not handled yet and answer so.

#include "simulator/simulate_view.h"

namespace tavi {

PanelAnswer CTavi_SimulateView::OnPanelCmd(const PanelRequest& request)
{
    if (const auto* write = std::get_if<panel::WriteValue>(&request)) {
        return {true, serial_.OnWriteBodyValue(write->value)};
    }
    if (std::holds_alternative<panel::OpenClosePort>(request)) {
        serial_.OnOpenClosePort();
        return {true, false};
    }
    if (const auto* download = std::get_if<panel::Download>(&request)) {
        if (!download->finished || serial_.SimulatorMode() != kSimulatorUartDebug)
            return {};
        online_.FinishUartSession();
        return {true, false};
    }
    return {};
}

} // namespace tavi
