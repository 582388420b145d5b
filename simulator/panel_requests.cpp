// The control panel's requests: each goes to the room that carries it out,
// and the on-line ones also to a real module as the connection allows.

#include "simulator/simulate_view.h"

namespace tavi {
namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

PanelAnswer Handled(bool sent)
{
    return {true, sent};
}

} // namespace

// A download's progress needs only the programming page; its end reopens
// the port after a UART session.
PanelAnswer CTavi_SimulateView::OnPanelCmd(const PanelRequest& request)
{
    return std::visit(
        Overload{
            [this](const panel::Connect&) { OnPanelConnect(); return Handled(false); },
            [this](const panel::Erase& r) { return OnPanelErase(r.cSeries); },
            [this](const panel::ResetGui&) { return Handled(OnPanelResetGui()); },
            [this](const panel::Key& r) { return Handled(OnPanelKey(r.code, uint8_t(r.action))); },
            [this](const panel::NumberKeys& r) { return Handled(OnPanelNumberKeys(r.on)); },
            [this](const panel::WriteValue& r) { return Handled(serial_.OnWriteBodyValue(r.value, r.fields)); },
            [this](const panel::Select& r) { return Handled(OnPanelSelect(r.id)); },
            [this](const panel::SwitchPage& r) { return Handled(OnPanelSwitchPage(r.page)); },
            [this](const panel::ReadValue& r) { return Handled(OnPanelReadValue(r.id)); },
            [this](const panel::SyncClock&) { return Handled(OnPanelSyncClock()); },
            [this](const panel::Download& r) {
                if (!r.finished || serial_.SimulatorMode() != kSimulatorUartDebug)
                    return PanelAnswer{};
                online_.FinishUartSession();
                return Handled(false);
            },
            [this](const panel::OpenClosePort&) { serial_.OnOpenClosePort(); return Handled(false); },
            [this](const panel::UDisk& r) { return Handled(online_.SendUDiskSettings(r.lock, r.password)); },
        },
        request);
}

} // namespace tavi
