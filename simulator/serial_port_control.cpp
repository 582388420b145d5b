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
    if (!host_.RunSerialConfigDialog(device, baud))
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
        host_.StopTimer(kTimerPortWatch);
        return;
    }
    if (portDevice_.empty()) {
        host_.ShowMessage(Pick(edition_, kChoosePort));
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
    if (watchedDoc_)
        watchedDoc_->SetComStatus(true, device, int(baud));
    host_.StartTimer(kTimerPortWatch, kPortWatchPeriodMs);
    return true;
}

// The watch stops before the box: its ticks go on while the box is up.
void CTavi_SimulateView::FailSerialOpen()
{
    host_.StopTimer(kTimerPortWatch);
    portOpen_ = 0;
    ShowPortClosed();
    host_.ShowMessage(Pick(edition_, kCannotOpen));
}

void CTavi_SimulateView::ShowPortClosed()
{
    if (watchedDoc_)
        watchedDoc_->SetComStatus(false, {}, 0);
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
        host_.LogNote(text);
        return;
    }
    serialBoxUp_ = true;
    host_.ShowErrorBox(kComErrorCaption, text);
    serialBoxUp_ = false;
}

// The order is the module's: closed, a second's wait, opened again.
bool CTavi_SimulateView::ReopenPort()
{
    host_.StopTimer(kTimerPortWatch);
    ShowPortClosed();
    comPort_.Close();
    portOpen_ = 0;
    sleeper_->SleepMs(kReopenWaitMs);
    return OpenSerialPort(portDevice_, baud_);
}

} // namespace tavi
