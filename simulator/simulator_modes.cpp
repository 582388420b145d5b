// The Config menu's mode commands and their update handlers. A mode sets the
// port's receive mode and is pushed to the panel pages; it never opens,
// closes or reconfigures the port otherwise, nor touches a download.

#include "simulator/simulate_view.h"

namespace tavi {
namespace {

constexpr EditionText kDownloadRunning = {"资源下载中....!!Error", "Tvr file downloading....!!Error"};

} // namespace

void CTavi_SimulateView::OnSoftSimulateMode()
{
    if (DownloadState() != 0) {
        host_.ShowMessage(Pick(edition_, kDownloadRunning));
        return;
    }
    SetSimulatorMode(kSimulatorSoft);
}

// Only from soft simulation; in the debug modes the sub-items choose.
void CTavi_SimulateView::OnOnlineDebugMode()
{
    if (simulatorMode_ == kSimulatorSoft)
        SetSimulatorMode(kSimulatorUsbDebug);
}

void CTavi_SimulateView::OnModuleUsbMode()
{
    SetSimulatorMode(kSimulatorUsbDebug);
}

void CTavi_SimulateView::OnModuleUartMode()
{
    SetSimulatorMode(kSimulatorUartDebug);
}

// The port takes receive mode 2 as 0 (frames from the ring).
void CTavi_SimulateView::SetSimulatorMode(uint8_t mode)
{
    simulatorMode_ = mode;
    comPort_.SetReceiveMode(mode);
    host_.PanelSetPortMode(PanelPage::Download, simulatorMode_, ConnectPhase());
    host_.PanelSetPortMode(PanelPage::CtrlKey, simulatorMode_, 0);
    host_.PanelSetPortMode(PanelPage::NumKey, simulatorMode_, 0);
    host_.PanelSetPortMode(PanelPage::CtrlData, simulatorMode_, 0);
}

MenuItemState CTavi_SimulateView::OnUpdateSoftSimulateMode() const
{
    return {true, simulatorMode_ == kSimulatorSoft};
}

MenuItemState CTavi_SimulateView::OnUpdateOnlineDebugMode() const
{
    return {true, simulatorMode_ != kSimulatorSoft};
}

MenuItemState CTavi_SimulateView::OnUpdateModuleUsbMode() const
{
    return {simulatorMode_ != kSimulatorSoft, simulatorMode_ == kSimulatorUsbDebug};
}

MenuItemState CTavi_SimulateView::OnUpdateModuleUartMode() const
{
    return {simulatorMode_ != kSimulatorSoft, simulatorMode_ == kSimulatorUartDebug};
}

MenuItemState CTavi_SimulateView::OnUpdateOpenClosePort() const
{
    return {true, portOpen_ != 0};
}

// The item has no command, so it stays disabled.
MenuItemState CTavi_SimulateView::OnUpdateQORModeSelect() const
{
    return {false, false};
}

} // namespace tavi
