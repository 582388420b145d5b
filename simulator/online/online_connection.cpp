// The on-line connection: connect, identification, erase, the two transfers
// and the panel's packets to a real module.

#include "simulator/online/online_connection.h"

#include <algorithm>
#include <utility>

#include "platform/input_file.h"
#include "simulator/serial/com_port.h"
#include "simulator/simulator_modes.h"
#include "simulator/view_host.h"

namespace tavi {
namespace {

constexpr EditionText kCannotRead = {"无法读取资源文件，下载未开始!", "Cannot read the resource file: the download has not started!"};

} // namespace

OnlineConnection::OnlineConnection(ViewHosts hosts, CComPort& port, OnlineView& view, Edition edition)
    : hosts_(hosts), port_(port), view_(view), edition_(edition),
      stream_([&presenter = hosts.presenter] { presenter.WakeForSerialEvents(); })
{
}

OnlineConnection::~OnlineConnection()
{
    stream_.Stop();
}

// ---- Connect and identification

// In soft simulation there is no module to connect. During the second
// before a reopening the port is closed only for a moment: the connect takes
// the reopening over and starts once the port is open again.
void OnlineConnection::Connect()
{
    DiscardDownload();
    identifying_ = false;
    connectEndedByMode_ = false;
    phase_ = ConnectPhase::Connected;
    if (view_.SimulatorMode() == kSimulatorSoft)
        return;
    if (reopenFor_ != Reopen::None)
        reopenFor_ = Reopen::Connect;
    else if (!view_.PortOpen())
        hosts_.panel.PanelShowConnectEnded(ConnectEnd::PortNotOpen);
    else if (view_.SimulatorMode() == kSimulatorUartDebug)
        ConnectUart();
    else
        StartIdentification();
}

// The user powers the module on meanwhile: the port is reopened, and once it
// is open again (OnPortReopened) timer 2 sends the request, the first 250 ms
// later.
void OnlineConnection::ConnectUart()
{
    hosts_.presenter.StopTimer(kTimerHandshake);
    reopenFor_ = Reopen::Connect;
    view_.ReopenPort();
}

// Frames from the ring from here on; over USB the request goes once, over
// the UART timer 2 resends it.
void OnlineConnection::StartIdentification()
{
    port_.SetReceiveMode(0);
    port_.SetRawMode(false);
    port_.SetFastPoll(true);
    if (view_.SimulatorMode() == kSimulatorUsbDebug) {
        identifying_ = port_.WritePacket(kCmdIdentify, kIdentificationText);
    } else {
        StartHandshakeResend();
        identifying_ = true;
    }
}

void OnlineConnection::OnPortReopened(bool opened)
{
    switch (std::exchange(reopenFor_, Reopen::None)) {
    case Reopen::Connect:
        if (!opened)
            EndConnect(ConnectEnd::PortLost);
        else if (view_.SimulatorMode() != kSimulatorSoft)
            StartIdentification();
        break;
    case Reopen::SessionEnd:
        if (opened) {
            port_.SetReceiveMode(view_.SimulatorMode());
            port_.SetFastPoll(false);
        }
        break;
    case Reopen::ConnectEnded:
    case Reopen::None: break;
    }
}

// A transfer that waits for the module's acknowledgements (or for the
// erase) waits in vain once the port is gone: the page says how far it came.
// A running raw stream finds the closed port itself.
void OnlineConnection::OnPortClosed(ConnectEnd why)
{
    if (identifying_)
        EndConnect(why);
    if (state_ != DownloadState::Idle && !stream_.Running())
        FailDownload();
}

// The notices left by a stream that has just ended are taken first, so that
// a finished download finishes as in the old mode. A connect answered
// already but not yet erased goes back to idle without a word: its answer
// stays shown. The line is watched at its normal pace again, as after the
// reopening that ends a session.
void OnlineConnection::LeaveMode()
{
    DrainNotices();
    if (Connecting()) {
        if (reopenFor_ == Reopen::Connect)
            reopenFor_ = Reopen::ConnectEnded;
        EndConnect(ConnectEnd::ModeChanged);
        connectEndedByMode_ = true;
    }
    if (state_ != DownloadState::Idle)
        FailDownload();
    if (phase_ == ConnectPhase::Connected)
        phase_ = ConnectPhase::Idle;
    port_.SetFastPoll(false);
}

// The request is out, or the port is being reopened for it.
bool OnlineConnection::Connecting() const
{
    return identifying_ || reopenFor_ == Reopen::Connect;
}

// Nothing answers any more: the page says why and the connect starts anew
// with the user's next press.
void OnlineConnection::EndConnect(ConnectEnd why)
{
    identifying_ = false;
    hosts_.presenter.StopTimer(kTimerHandshake);
    phase_ = ConnectPhase::Idle;
    hosts_.panel.PanelShowConnectEnded(why);
}

void OnlineConnection::StartHandshakeResend()
{
    handshakeTicks_ = 0;
    handshakeTries_ = 0;
    hosts_.presenter.StartTimer(kTimerHandshake, kHandshakeTickMs);
}

// A request every 50th tick, at most 50; at the 50th tick after the last one
// the connect has timed out.
void OnlineConnection::HandshakeTick()
{
    if (!view_.PortOpen() || view_.SimulatorMode() != kSimulatorUartDebug) {
        hosts_.presenter.StopTimer(kTimerHandshake);
        identifying_ = false;
        return;
    }
    if (++handshakeTicks_ < kHandshakeTicksPerRequest)
        return;
    handshakeTicks_ = 0;
    if (handshakeTries_ < kHandshakeMaxRequests) {
        ++handshakeTries_;
        hosts_.panel.PanelShowHandshakeProgress(uint8_t(handshakeTries_));
        port_.WritePacket(kCmdIdentify, kIdentificationText);
        return;
    }
    identifying_ = false;
    hosts_.panel.PanelShowHandshakeProgress(kHandshakeTimedOut);
    hosts_.presenter.StopTimer(kTimerHandshake);
    FinishUartSession();
}

// Shown whenever it comes, also unsolicited: only the erase looks at the
// phase. An answer to a connect that another mode ended, or that comes from
// a module whose line went before it ran, comes too late: the page goes on
// saying that the connect ended, and only the log shows it.
void OnlineConnection::OnIdentificationAnswer(const ComEvent& event)
{
    std::optional<HandshakeAnswer> answer = DecodeHandshakeAnswer(event.bytes);
    if (connectEndedByMode_ || (answer && !view_.PortOpen())) {
        LogLateAnswer(event);
        return;
    }
    if (!answer)
        return;
    identifying_ = false;
    hosts_.panel.PanelOnHandshakeAnswer(*answer);
}

void OnlineConnection::LogLateAnswer(const ComEvent& event)
{
    if (hosts_.log.IsLogShown())
        hosts_.log.LogSentPacket(event.cmd, event.bytes);
}

// ---- Erase and the transfers

bool OnlineConnection::AcceptsErase() const
{
    return phase_ == ConnectPhase::Connected && view_.PortOpen() && view_.SimulatorMode() != kSimulatorSoft;
}

bool OnlineConnection::StartDownload(const std::string& path, uint32_t fileLength, bool cSeries)
{
    uint8_t mode = view_.SimulatorMode();
    if (!AcceptsErase())
        return false;
    DiscardDownload();
    std::vector<uint8_t> image;
    if (!ReadImage(path, fileLength, image)) {
        hosts_.dialogs.ShowMessage(Pick(edition_, kCannotRead));
        return false;
    }
    if (!port_.WritePacket(kCmdErase, EraseRequestData(fileLength, cSeries)))
        return false;
    image_ = std::move(image);
    fileLength_ = fileLength;
    state_ = cSeries || mode == kSimulatorUartDebug ? DownloadState::RawStream : DownloadState::Acknowledged;
    phase_ = ConnectPhase::EraseSent;
    return true;
}

// The whole file or nothing: a file shorter than the document says is not
// sent padded.
bool OnlineConnection::ReadImage(const std::string& path, uint32_t fileLength, std::vector<uint8_t>& image)
{
    InputFile file = InputFile::Open(path);
    if (!file.ok() || file.size() < fileLength)
        return false;
    image.resize(fileLength);
    return file.ReadAt(0, image);
}

bool OnlineConnection::OnModuleFrame(const ComEvent& event)
{
    uint8_t mode = view_.SimulatorMode();
    bool usb = mode == kSimulatorUsbDebug;
    if (event.kind == ComEventKind::Skipped)
        return usb;
    bool erasePending = phase_ == ConnectPhase::EraseSent && state_ != DownloadState::Idle;
    switch (event.cmd) {
    case kCmdIdentify:
        if (!usb)
            hosts_.presenter.StopTimer(kTimerHandshake);
        OnIdentificationAnswer(event);
        return true;
    case kCmdErase:
        if (erasePending)
            OnEraseDone();
        return true;
    case kCmdDataPacket:
        if (usb && phase_ == ConnectPhase::Transfer && state_ == DownloadState::Acknowledged)
            OnPacketAcknowledged();
        return usb;
    default: return usb;
    }
}

void OnlineConnection::OnEraseDone()
{
    phase_ = ConnectPhase::Transfer;
    if (state_ == DownloadState::RawStream)
        StartStream();
    else
        SendNextPacket();
}

void OnlineConnection::OnPacketAcknowledged()
{
    if (packetBytesSent_ < fileLength_)
        SendNextPacket();
    else
        ReturnToIdle();
}

// A file of length 0 goes as one packet without data.
void OnlineConnection::SendNextPacket()
{
    uint32_t n = std::min(kDownloadBlock, fileLength_ - packetBytesSent_);
    std::span<const uint8_t> block = std::span<const uint8_t>(image_).subspan(packetBytesSent_, n);
    if (!port_.WritePacket(kCmdDataPacket, block)) {
        FailDownload();
        return;
    }
    packetBytesSent_ += n;
    hosts_.panel.PanelShowWriteProgress(packetBytesSent_);
}

void OnlineConnection::StartStream()
{
    if (!stream_.Start(port_, std::move(image_), view_.SimulatorMode() == kSimulatorUartDebug))
        FailDownload();
}

void OnlineConnection::DrainNotices()
{
    while (std::optional<DownloadNotice> notice = stream_.TakeNotice())
        OnStreamNotice(*notice);
}

// The last progress is the file length, so the page shows its completion.
void OnlineConnection::OnStreamNotice(DownloadNotice notice)
{
    if (notice.kind == DownloadNotice::Progress) {
        hosts_.panel.PanelShowWriteProgress(notice.bytesSent);
        return;
    }
    stream_.Stop();
    if (notice.kind == DownloadNotice::Finished)
        hosts_.panel.PanelShowWriteProgress(notice.bytesSent);
    else
        hosts_.panel.PanelShowDownloadFailed(notice.bytesSent);
    ReturnToIdle();
    if (view_.SimulatorMode() == kSimulatorUartDebug)
        FinishUartSession();
}

// The download stopped before its end (a write failed, the port went, another
// mode): the page says how far it came, counted once a running stream has
// stopped.
void OnlineConnection::FailDownload()
{
    uint32_t sent = packetBytesSent_;
    if (stream_.Running()) {
        stream_.Stop();
        sent = stream_.BytesSent();
    }
    hosts_.panel.PanelShowDownloadFailed(sent);
    ReturnToIdle();
}

// The download is over, however it ended: the image goes, the download and
// the phase are idle, and the line is watched at its normal pace.
void OnlineConnection::ReturnToIdle()
{
    image_ = {};
    state_ = DownloadState::Idle;
    phase_ = ConnectPhase::Idle;
    port_.SetFastPoll(false);
}

// Before a new connect, a new erase or a UART session's end: a running stream
// stops, and the download is forgotten without a word (image, state and
// count). The phase is the caller's.
void OnlineConnection::DiscardDownload()
{
    stream_.Stop();
    image_ = {};
    state_ = DownloadState::Idle;
    packetBytesSent_ = 0;
}

void OnlineConnection::FinishUartSession()
{
    if (view_.SimulatorMode() != kSimulatorUartDebug)
        return;
    DiscardDownload();
    phase_ = ConnectPhase::Idle;
    identifying_ = false;
    hosts_.presenter.StopTimer(kTimerHandshake);
    reopenFor_ = Reopen::SessionEnd;
    view_.ReopenPort();
}

uint32_t OnlineConnection::BytesSent() const
{
    return stream_.Running() ? stream_.BytesSent() : packetBytesSent_;
}

// ---- The panel's packets

bool OnlineConnection::Sendable() const
{
    return view_.PortOpen() && state_ == DownloadState::Idle;
}

bool OnlineConnection::SendLogged(uint8_t cmd, std::span<const uint8_t> data, bool sendable)
{
    hosts_.log.LogReceivedPacket(cmd, data, false);
    return sendable && port_.WritePacket(cmd, data);
}

bool OnlineConnection::SendReset()
{
    return SendLogged(kCmdReset, {}, view_.PortOpen() && view_.SimulatorMode() != kSimulatorSoft);
}

bool OnlineConnection::SendKey(uint8_t code, uint8_t event)
{
    const std::array<uint8_t, 2> data{code, event};
    return SendLogged(kCmdKey, data, Sendable());
}

bool OnlineConnection::SendNumberKeys(bool on)
{
    return SendLogged(on ? kCmdNumberKeysOn : kCmdNumberKeysOff, {}, Sendable());
}

bool OnlineConnection::SendSelect(uint16_t id)
{
    const std::array<uint8_t, 2> data{uint8_t(id >> 8), uint8_t(id)};
    return SendLogged(kCmdSelect, data, Sendable());
}

bool OnlineConnection::SendSwitchPage(uint16_t page)
{
    const std::array<uint8_t, 2> data{uint8_t(page >> 8), uint8_t(page)};
    return SendLogged(kCmdSwitchPage, data, Sendable());
}

bool OnlineConnection::SendReadValue(uint16_t id)
{
    const std::array<uint8_t, 2> data{uint8_t(id >> 8), uint8_t(id)};
    return SendLogged(kCmdReadValue, data, Sendable());
}

bool OnlineConnection::SyncClock(const LocalDateTime& now)
{
    if (!Sendable())
        return false;
    const std::array<uint8_t, 3> time{now.hour, now.minute, now.second};
    const std::array<uint8_t, 4> date{uint8_t(now.year >> 8), uint8_t(now.year), now.month, now.day};
    bool sent = SendLogged(kCmdSetTime, time, true);
    return SendLogged(kCmdSetDate, date, true) && sent;
}

bool OnlineConnection::SendUDiskSettings(bool lock, const UDiskPassword& password)
{
    if (!Sendable() || view_.SimulatorMode() == kSimulatorSoft)
        return false;
    uint8_t cmd = lock ? kCmdUDiskLock : kCmdUDiskUnlock;
    hosts_.log.LogReceivedPacket(cmd, MaskedUDiskRequestData(lock), false);
    auto packet = UDiskRequestData(lock, password);
    return port_.WriteSecretPacket(cmd, packet);
}

} // namespace tavi
