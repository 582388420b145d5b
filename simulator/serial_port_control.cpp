// The serial port as the user works it: its settings, opening and closing,
// and the reopening the on-line connection asks for. While the user keeps the
// port open, timer 12 watches for the device going away and coming back; an
// opening of a device whose last close is still going on waits on timer 4.

#include <cstdio>
#include <utility>

#include "platform/file_util.h"
#include "resource/simulate_doc.h"
#include "simulator/serial/port_open_failure.h"
#include "simulator/serial_connection.h"

namespace tavi {
namespace {

constexpr EditionText kChoosePort = {"请配置正确的端口号!", "Please choose the correct port number first!"};
constexpr EditionText kFramesDropped = {
    "串口：未执行即丢弃的接收帧：%llu 个",
    "Serial port: received frames dropped before they ran: %llu",
};
constexpr EditionText kWritesLost = {
    "串口：线路未接收而丢失的写入：%llu 次",
    "Serial port: writes lost, not taken by the line: %llu",
};
constexpr EditionText kLineStalled = {
    "串口：线路停滞，写入开始丢失",
    "Serial port: line stalled, writes are being lost",
};
constexpr EditionText kStallEnded = {
    "串口：线路停滞结束，其间丢失的写入：%llu 次",
    "Serial port: stall over, writes lost in it: %llu",
};

} // namespace

SerialConnection::SerialConnection(ViewContext& context, Rooms rooms, std::unique_ptr<SerialDevice> device,
                                   std::unique_ptr<SerialIdentitySource> identity, ComPortClock* portClock)
    : ctx_(context), pages_(rooms.pages), popups_(rooms.popups), reports_(rooms.reports), input_(rooms.input), online_(rooms.online),
      module_(rooms.module),
      serialIdentity_(identity ? std::move(identity) : MakeSysfsIdentitySource()),
      comPort_(device ? std::move(device) : MakeTermiosSerialDevice(), kComQueueBound, portClock)
{
}

void SerialConnection::OnSerialConfig()
{
    std::string device = portDevice_;
    uint32_t baud = baud_;
    if (!ctx_.hosts.dialogs.RunSerialConfigDialog(device, baud))
        return;
    portDevice_ = device;
    baud_ = baud;
}

// During the second before a reopening the port is closed, and the user's
// opening is the reopening, made at once (once the device's close is done).
void SerialConnection::OnOpenClosePort()
{
    if (portOpen_) {
        CloseComPort();
        portOpen_ = false;
        ShowPortClosed();
        ctx_.hosts.presenter.StopTimer(kTimerPortWatch);
        online_.OnPortClosed(ConnectEnd::PortClosed);
        return;
    }
    if (portDevice_.empty()) {
        ctx_.hosts.dialogs.ShowMessage(Pick(ctx_.edition, kChoosePort));
        return;
    }
    const bool reopening = StopReopenWait() || (closeWaiting_ && closeWaiting_->reopening);
    OpenPort({portDevice_, baud_, reopening});
}

// A device whose last close is still in flight opens once it is done, as an
// opening of it meanwhile could wait in the kernel for that close; the window
// lives on, and the status bar says what it waits for. An opening asked for
// meanwhile takes the waiting one's place.
void SerialConnection::OpenPort(PortOpening opening)
{
    StopCloseWait();
    if (comPort_.DeviceClosing(opening.device)) {
        WaitForClose(std::move(opening));
        return;
    }
    const bool opened = OpenSerialPort(opening.device, opening.baud);
    if (opening.reopening)
        online_.OnPortReopened(opened);
    if (opened)
        return;
    if (!opening.quiet)
        FailSerialOpen();
    else if (opening.waited)
        ShowPortClosed();
}

void SerialConnection::WaitForClose(PortOpening opening)
{
    opening.waited = true;
    if (ctx_.watchedDoc)
        ctx_.watchedDoc->SetComStatusWaitingForClose(opening.device);
    closeWaiting_ = std::move(opening);
    ctx_.hosts.presenter.StartTimer(kTimerPortCloseWait, kPortCloseLookMs);
}

// A tick with nothing waiting was queued before the wait ended.
void SerialConnection::PortCloseWaitTick()
{
    if (!closeWaiting_ || comPort_.DeviceClosing(closeWaiting_->device))
        return;
    PortOpening opening = std::move(*closeWaiting_);
    StopCloseWait();
    OpenPort(std::move(opening));
}

void SerialConnection::StopCloseWait()
{
    if (!closeWaiting_)
        return;
    closeWaiting_.reset();
    ctx_.hosts.presenter.StopTimer(kTimerPortCloseWait);
}

// 8N1; the receive mode stays what the mode or the connect set. The watch
// reopens with these settings.
bool SerialConnection::OpenSerialPort(const std::string& device, uint32_t baud)
{
    SerialSettings settings;
    settings.baud = baud;
    const bool opened = comPort_.Open(this, device, settings);
    NoteDroppedFrames();
    if (!opened)
        return false;
    comPort_.SetRawMode(false);
    if (!comPort_.StartMonitoring()) {
        CloseComPort();
        return false;
    }
    portOpen_ = true;
    watchSawAbsent_ = false;
    watchedDevice_ = device;
    watchedBaud_ = baud;
    watchedIdentity_ = serialIdentity_->Identify(device);
    if (ctx_.watchedDoc)
        ctx_.watchedDoc->SetComStatus(true, device, int(baud));
    ctx_.hosts.presenter.StartTimer(kTimerPortWatch, kPortWatchPeriodMs);
    return true;
}

// The watch stops before the box: its ticks go on while the box is up.
void SerialConnection::FailSerialOpen()
{
    ctx_.hosts.presenter.StopTimer(kTimerPortWatch);
    portOpen_ = false;
    ShowPortClosed();
    const std::string& device = comPort_.DevicePath();
    ctx_.hosts.dialogs.ShowMessage(
        PortOpenFailureText(ctx_.edition, device, comPort_.LastOpenAttempt(), FileGroupName(device)));
}

void SerialConnection::ShowPortClosed()
{
    if (ctx_.watchedDoc)
        ctx_.watchedDoc->SetComStatus(false, {}, 0);
}

// The watched path may name the device that was opened, nothing, or another
// device that took the name (a pseudo-terminal number reused by the system).
SerialConnection::WatchedPresence SerialConnection::LookAtWatchedDevice() const
{
    std::optional<SerialIdentity> now = serialIdentity_->Identify(watchedDevice_);
    if (!now || !watchedIdentity_ || !SameSerialDevice(*watchedIdentity_, *now))
        return WatchedPresence::Absent;
    return MayReopenSerialDevice(*watchedIdentity_, *now) ? WatchedPresence::Reopenable : WatchedPresence::Same;
}

void SerialConnection::OnPortNotice(const ComEvent& event)
{
    if (event.kind == ComEventKind::DeviceGone)
        ClosePortQuietly();
    else if (IsLossNotice(event.kind))
        LogLoss(event);
    else
        ShowSerialError(event.errorText);
}

void SerialConnection::LogLoss(const ComEvent& event)
{
    if (event.kind == ComEventKind::WritesLost)
        LogCount(kWritesLost, event.count);
    else if (event.kind == ComEventKind::LineStalled)
        ctx_.hosts.log.LogNote(Pick(ctx_.edition, kLineStalled));
    else
        LogCount(kStallEnded, event.count);
}

// The device went away: the port closes without a message and shows the
// closed state; the watch goes on and reopens the same device once it has
// seen it absent and back. What the MCU sent before it went still runs, as
// it would have on the module; what it sends back goes nowhere.
// A connect waiting for the module ends there.
void SerialConnection::ClosePortQuietly()
{
    if (!portOpen_)
        return;
    portOpen_ = false;
    comPort_.CloseAfterLineGone();
    ShowPortClosed();
    online_.OnPortClosed(ConnectEnd::PortLost);
}

void SerialConnection::CloseComPort()
{
    comPort_.Close();
    NoteDroppedFrames();
}

void SerialConnection::NoteDroppedFrames()
{
    LogCount(kFramesDropped, comPort_.TakeDroppedFrames());
    for (const ComEvent& loss : comPort_.TakeUntoldLosses())
        LogLoss(loss);
}

void SerialConnection::LogCount(const EditionText& text, uint64_t count)
{
    if (count == 0)
        return;
    char line[160];
    std::snprintf(line, sizeof line, Pick(ctx_.edition, text), static_cast<unsigned long long>(count));
    ctx_.hosts.log.LogNote(line);
}

// One box at a time: the box's event loop drains the port again (it is told
// of what waits, or the module would answer nothing until the box closes),
// and an error that arrives meanwhile goes to the log instead of a box on top.
void SerialConnection::ShowSerialError(const std::string& text)
{
    if (serialBoxUp_) {
        ctx_.hosts.log.LogNote(text);
        return;
    }
    comPort_.WakeIfQueued();
    serialBoxUp_ = true;
    ctx_.hosts.dialogs.ShowErrorBox(kComErrorCaption, text);
    serialBoxUp_ = false;
}

// The order is the module's: closed, a second's wait, opened again. The
// second runs on timer 3, so the window lives on meanwhile; what the user
// does in it meets a closed port.
void SerialConnection::ReopenPort()
{
    StopCloseWait();
    ctx_.hosts.presenter.StopTimer(kTimerPortWatch);
    ShowPortClosed();
    CloseComPort();
    portOpen_ = false;
    reopenWaiting_ = true;
    ctx_.hosts.presenter.StartTimer(kTimerPortReopen, kPortReopenWaitMs);
}

// Timer 3: the second is over. A failed opening stays quiet.
void SerialConnection::PortReopenTick()
{
    if (StopReopenWait())
        OpenPort({portDevice_, baud_, true, true});
}

// True when a reopening was waiting.
bool SerialConnection::StopReopenWait()
{
    if (!reopenWaiting_)
        return false;
    reopenWaiting_ = false;
    ctx_.hosts.presenter.StopTimer(kTimerPortReopen);
    return true;
}

// The device is looked up, never opened: opening a port toggles its control
// lines, and many boards reset on that. A port is reopened only after the
// watch has seen its device gone and back: one whose line ended while the
// device stayed would only end again, open and closed for ever.
void SerialConnection::PortWatchTick()
{
    WatchedPresence presence = LookAtWatchedDevice();
    if (presence == WatchedPresence::Absent) {
        watchSawAbsent_ = true;
        if (portOpen_)
            ClosePortQuietly();
    } else if (presence == WatchedPresence::Reopenable && !portOpen_ && watchSawAbsent_ && !closeWaiting_) {
        OpenPort({watchedDevice_, watchedBaud_});
    }
}

} // namespace tavi
