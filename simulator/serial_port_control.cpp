// The serial port as the user works it: its settings, opening and closing,
// and the reopening at the end of a UART session. While the user keeps the
// port open, timer 12 watches for the device going away and coming back.

#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"

namespace tavi {
namespace {

constexpr EditionText kChoosePort = {"请配置正确的端口号!", "Please choose the correct port number first!"};
constexpr EditionText kCannotOpen = {"无法打开端口", "Unable to open port"};
constexpr uint32_t kReopenWaitMs = 1000;

} // namespace

void CTavi_SimulateView::OnSerialConfig()
{
    std::string device = portDevice_;
    uint32_t baud = baud_;
    if (!ctx_.hosts.dialogs.RunSerialConfigDialog(device, baud))
        return;
    portDevice_ = device;
    baud_ = baud;
}

void CTavi_SimulateView::OnOpenClosePort()
{
    if (portOpen_) {
        comPort_.Close();
        portOpen_ = 0;
        ShowPortClosed();
        ctx_.hosts.presenter.StopTimer(kTimerPortWatch);
        return;
    }
    if (portDevice_.empty()) {
        ctx_.hosts.dialogs.ShowMessage(Pick(ctx_.edition, kChoosePort));
        return;
    }
    if (!OpenSerialPort(portDevice_, baud_))
        FailSerialOpen();
}

// 8N1; the receive mode stays what the mode or the connect set. The watch
// reopens with these settings.
bool CTavi_SimulateView::OpenSerialPort(const std::string& device, uint32_t baud)
{
    SerialSettings settings;
    settings.baud = baud;
    if (!comPort_.Open(this, device, settings))
        return false;
    comPort_.SetRawMode(false);
    if (!comPort_.StartMonitoring()) {
        comPort_.Close();
        return false;
    }
    portOpen_ = 1;
    watchedDevice_ = device;
    watchedBaud_ = baud;
    watchedIdentity_ = serialIdentity_->Identify(device);
    if (ctx_.watchedDoc)
        ctx_.watchedDoc->SetComStatus(true, device, int(baud));
    ctx_.hosts.presenter.StartTimer(kTimerPortWatch, kPortWatchPeriodMs);
    return true;
}

// The watch stops before the box: its ticks go on while the box is up.
void CTavi_SimulateView::FailSerialOpen()
{
    ctx_.hosts.presenter.StopTimer(kTimerPortWatch);
    portOpen_ = 0;
    ShowPortClosed();
    ctx_.hosts.dialogs.ShowMessage(Pick(ctx_.edition, kCannotOpen));
}

void CTavi_SimulateView::ShowPortClosed()
{
    if (ctx_.watchedDoc)
        ctx_.watchedDoc->SetComStatus(false, {}, 0);
}

// The watched path may name the device that was opened, nothing, or another
// device that took the name (a pseudo-terminal number reused by the system).
CTavi_SimulateView::WatchedPresence CTavi_SimulateView::LookAtWatchedDevice() const
{
    std::optional<SerialIdentity> now = serialIdentity_->Identify(watchedDevice_);
    if (!now || !watchedIdentity_ || !SameSerialDevice(*watchedIdentity_, *now))
        return WatchedPresence::Absent;
    return MayReopenSerialDevice(*watchedIdentity_, *now) ? WatchedPresence::Reopenable : WatchedPresence::Same;
}

void CTavi_SimulateView::OnPortNotice(const ComEvent& event)
{
    if (event.kind == ComEventKind::DeviceGone)
        ClosePortQuietly();
    else
        ShowSerialError(event.errorText);
}

// The device went away: the port closes without a message and shows the
// closed state; the watch goes on and reopens the same device when it is back.
void CTavi_SimulateView::ClosePortQuietly()
{
    if (!portOpen_)
        return;
    portOpen_ = 0;
    comPort_.Close();
    ShowPortClosed();
}

// One box at a time: the box's event loop drains the port again, and an error
// that arrives meanwhile goes to the log instead of a box on top.
void CTavi_SimulateView::ShowSerialError(const std::string& text)
{
    if (serialBoxUp_) {
        ctx_.hosts.log.LogNote(text);
        return;
    }
    serialBoxUp_ = true;
    ctx_.hosts.dialogs.ShowErrorBox(kComErrorCaption, text);
    serialBoxUp_ = false;
}

void CTavi_SimulateView::StartHandshakeResend()
{
    handshakeTicks_ = 0;
    handshakeTries_ = 0;
    ctx_.hosts.presenter.StartTimer(kTimerHandshake, kHandshakeTickMs);
}

// A failed reopening leaves the port closed without a message.
void CTavi_SimulateView::ReopenAfterUartSession()
{
    if (simulatorMode_ != kSimulatorUartDebug)
        return;
    downloadState_ = 0;
    connectPhase_ = 0;
    ctx_.hosts.presenter.StopTimer(kTimerHandshake);
    ctx_.hosts.presenter.StopTimer(kTimerPortWatch);
    ShowPortClosed();
    comPort_.Close();
    portOpen_ = 0;
    ctx_.sleeper.SleepMs(kReopenWaitMs);
    if (!OpenSerialPort(portDevice_, baud_))
        return;
    comPort_.SetReceiveMode(simulatorMode_);
    comPort_.SetFastPoll(false);
}

} // namespace tavi
