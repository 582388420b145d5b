// The Config menu's mode commands and their update handlers. A mode sets the
// port's receive mode and is pushed to the panel pages; it never opens,
// closes or reconfigures the port otherwise. Another mode ends what the
// on-line connection was doing with the module of the old one.

#include "simulator/serial_connection.h"

namespace tavi {
namespace {

constexpr EditionText kDownloadRunning = {"资源下载中....!!Error", "Tvr file downloading....!!Error"};

} // namespace

void SerialConnection::OnSoftSimulateMode()
{
    if (online_.State() != DownloadState::Idle) {
        ctx_.hosts.dialogs.ShowMessage(Pick(ctx_.edition, kDownloadRunning));
        return;
    }
    SetSimulatorMode(kSimulatorSoft);
}

// Only from soft simulation; in the debug modes the sub-items choose.
void SerialConnection::OnOnlineDebugMode()
{
    if (simulatorMode_ == kSimulatorSoft)
        SetSimulatorMode(kSimulatorUsbDebug);
}

void SerialConnection::OnModuleUsbMode()
{
    SetSimulatorMode(kSimulatorUsbDebug);
}

void SerialConnection::OnModuleUartMode()
{
    SetSimulatorMode(kSimulatorUartDebug);
}

// The port takes receive mode 2 as 0 (frames from the ring).
void SerialConnection::SetSimulatorMode(uint8_t mode)
{
    if (mode != simulatorMode_)
        online_.LeaveMode();
    simulatorMode_ = mode;
    comPort_.SetReceiveMode(mode);
    ctx_.hosts.panel.PanelSetPortMode(PanelPage::Download, simulatorMode_, uint8_t(online_.Phase()));
    ctx_.hosts.panel.PanelSetPortMode(PanelPage::CtrlKey, simulatorMode_, 0);
    ctx_.hosts.panel.PanelSetPortMode(PanelPage::NumKey, simulatorMode_, 0);
    ctx_.hosts.panel.PanelSetPortMode(PanelPage::CtrlData, simulatorMode_, 0);
}

MenuItemState SerialConnection::OnUpdateSoftSimulateMode() const
{
    return {true, simulatorMode_ == kSimulatorSoft};
}

MenuItemState SerialConnection::OnUpdateOnlineDebugMode() const
{
    return {true, simulatorMode_ != kSimulatorSoft};
}

MenuItemState SerialConnection::OnUpdateModuleUsbMode() const
{
    return {simulatorMode_ != kSimulatorSoft, simulatorMode_ == kSimulatorUsbDebug};
}

MenuItemState SerialConnection::OnUpdateModuleUartMode() const
{
    return {simulatorMode_ != kSimulatorSoft, simulatorMode_ == kSimulatorUartDebug};
}

MenuItemState SerialConnection::OnUpdateOpenClosePort() const
{
    return {true, portOpen_};
}

// The item has no command, so it stays disabled.
MenuItemState SerialConnection::OnUpdateQORModeSelect() const
{
    return {false, false};
}

} // namespace tavi
