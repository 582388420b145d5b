#pragma once
// The on-line connection: the PC plays the MCU to a real module, over the
// module's USB virtual serial port (mode 1) or its UART (mode 2). It connects
// and identifies the module, erases it and downloads the resource file, in
// acknowledged 0x12 packets or as a raw stream from a thread of its own, and
// sends the control panel's packets (keys, select, page, read, clock, reset,
// number keys, U-disk) to the module. The view forwards to it; the serial
// connection reaches it through SerialOnline (the module's frames, the port's
// close and reopening, the mode the user leaves) and answers what it needs of
// the port through OnlineView.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/sleeper.h"
#include "simulator/serial/com_event.h"
#include "simulator/online/download_stream.h"
#include "simulator/online/online_protocol.h"
#include "simulator/view_host.h"

namespace tavi {

class CComPort;

// What the connection needs of the serial connection.
class OnlineView {
public:
    virtual ~OnlineView() = default;
    virtual uint8_t SimulatorMode() const = 0;
    virtual bool PortOpen() const = 0;
    // Stops the presence watch, closes the port and shows it closed; a second
    // later (view timer 3) opens it again with the user's settings (the watch
    // restarts) and tells the connection with OnPortReopened. A failed
    // opening leaves the port closed without a message.
    virtual void ReopenPort() = 0;
};

// What the serial connection asks of the on-line connection.
class SerialOnline {
public:
    virtual ~SerialOnline() = default;
    virtual ConnectPhase Phase() const = 0;
    virtual DownloadState State() const = 0;
    // A frame of the module in an on-line mode: true when the connection took it.
    virtual bool OnModuleFrame(const ComEvent& event) = 0;
    virtual void OnPortClosed(ConnectEnd why) = 0;
    // The reopening asked for is over.
    virtual void OnPortReopened(bool opened) = 0;
    // The user chooses another simulator mode; the old one still holds.
    virtual void LeaveMode() = 0;
    // Takes what the download thread queued.
    virtual void DrainNotices() = 0;
};

class OnlineConnection : public SerialOnline {
public:
    OnlineConnection(ViewHosts hosts, CComPort& port, OnlineView& view, Edition edition);
    ~OnlineConnection();
    OnlineConnection(const OnlineConnection&) = delete;
    OnlineConnection& operator=(const OnlineConnection&) = delete;

    // ---- Connect, identification and download

    // Panel command 1: stops a running download; over USB sends the
    // identification request once, over the UART reopens the port (after a
    // second) and then starts the resend timer. With the port closed the page
    // says that it must be opened first; during the second before a reopening
    // the connect goes on once the port is open again. The phase is Connected
    // afterwards, whatever happened.
    void Connect();
    // Whether an erase request would be taken now: right after a connect
    // (phase Connected), with the port open in an on-line mode.
    bool AcceptsErase() const;
    // Panel command 2: erase the module for a download of the file at path,
    // fileLength bytes; the C series takes the length big-endian and the data
    // as a raw stream. Only when AcceptsErase. A file that cannot be read
    // whole is refused with a message. True when the erase request went out.
    bool StartDownload(const std::string& path, uint32_t fileLength, bool cSeries);
    // A frame of the module in an on-line mode: true when the connection took
    // it (USB: every frame; UART: the identification answer and the erase
    // acknowledgement), false when the view is to log and mirror it.
    bool OnModuleFrame(const ComEvent& event) override;
    // Timer 2: the UART identification resend.
    void HandshakeTick();
    void StartHandshakeResend();
    // The end of a UART session (time-out, end of a stream): the download is
    // idle, the phase 0, and the port is reopened (after a second) in its
    // normal receive mode.
    void FinishUartSession();
    // The reopening asked for through OnlineView is over: the connect goes on
    // or ends, a session's end sets the port's normal receive mode.
    void OnPortReopened(bool opened) override;
    // The port closed under the connection (the device went away, or the
    // user closed it): a connect still waiting for the module's answer ends,
    // and the programming page says why.
    void OnPortClosed(ConnectEnd why) override;
    // The user leaves the mode for another: the module the connection
    // addressed is no longer the user's, so a connect that waits for its
    // answer (or for its reopening) ends, a download ends with how far it
    // came, and no answer that comes later starts an erase; the answers to
    // the ended connect only go to the log.
    void LeaveMode() override;
    // Takes what the download thread queued: progress, its end or a failure.
    void DrainNotices() override;

    // ---- The panel's packets to the module. Each is logged as sent to the
    //      module; true when it went to the line.

    bool SendReset();                          // needs the port open and an on-line mode
    bool SendKey(uint8_t code, uint8_t event); // 2 press, 1 release, 0 click
    bool SendNumberKeys(bool on);
    bool SendSelect(uint16_t id);              // kNoBody: no focus
    bool SendSwitchPage(uint16_t page);
    bool SendReadValue(uint16_t id);
    // Only when sendable; the time, then the date, each logged.
    bool SyncClock(const LocalDateTime& now);
    // Only when sendable in an on-line mode. The password goes to the line as
    // typed; the log gets it masked, and the connection keeps no copy.
    // The packet and its frame are wiped once written.
    bool SendUDiskSettings(bool lock, const UDiskPassword& password);

    // ---- State

    // The port is open and no download runs.
    bool Sendable() const;
    ConnectPhase Phase() const override { return phase_; }
    DownloadState State() const override { return state_; }
    uint32_t BytesSent() const;
    uint32_t FileLength() const { return fileLength_; }
    // For the tests of what a running download gates.
    void SetDownloadState(DownloadState state) { state_ = state; }

private:
    // What the reopening in progress is for; ConnectEnded: the connect it was
    // for has ended, so nothing follows it.
    enum class Reopen : uint8_t { None, ConnectEnded, Connect, SessionEnd };

    bool SendLogged(uint8_t cmd, std::span<const uint8_t> data, bool sendable);
    bool ReadImage(const std::string& path, uint32_t fileLength, std::vector<uint8_t>& image);
    void DiscardDownload();
    void ConnectUart();
    void StartIdentification();
    bool Connecting() const;
    void EndConnect(ConnectEnd why);
    void OnIdentificationAnswer(const ComEvent& event);
    void LogLateAnswer(const ComEvent& event);
    void OnEraseDone();
    void OnPacketAcknowledged();
    void SendNextPacket();
    void StartStream();
    void FailDownload();
    void ReturnToIdle();
    void OnStreamNotice(DownloadNotice notice);

    ViewHosts hosts_;
    CComPort& port_;
    OnlineView& view_;
    Edition edition_;
    ConnectPhase phase_ = ConnectPhase::Idle;
    DownloadState state_ = DownloadState::Idle;
    uint32_t handshakeTicks_ = 0;
    uint32_t handshakeTries_ = 0;
    // The identification request is out (USB) or being resent (UART), and
    // no answer has come yet.
    bool identifying_ = false;
    // Another mode ended the last connect: the module's answers to it are
    // only logged, until the next connect.
    bool connectEndedByMode_ = false;
    Reopen reopenFor_ = Reopen::None;
    // The acknowledged transfer's image, from the erase to the end; a raw
    // stream's image moves into the stream at the erase acknowledgement.
    std::vector<uint8_t> image_;
    uint32_t fileLength_ = 0;
    uint32_t packetBytesSent_ = 0;
    DownloadStream stream_; // last: joined before the rest goes
};

} // namespace tavi
