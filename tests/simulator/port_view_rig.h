#pragma once
// A simulation view for the timer, mode and serial-port tests: a recording
// host that also answers the serial dialog, a document that records the
// port status text, a counting sleeper, and a serial device of the test's
// choice (the termios one for the pseudo-terminal tests).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resource/document_host.h"
#include "resource/simulate_doc.h"
#include "simulator/online/online_protocol.h"
#include "simulator/simulate_view.h"
#include "tests/support/fake_view_host.h"
#include "tests/support/serial_pump.h"
#include "writers/tvr_writer.h"

namespace tavi::test {

class PortHost : public FakeViewHost {
public:
    bool RunSerialConfigDialog(std::string& device, uint32_t& baud) override;
    void ResourceFileChanged() override;
    void PanelShowHandshakeProgress(uint8_t attempt) override { handshake.push_back(attempt); }
    // onAnswer runs inside, as the programming page answers with its erase request.
    void PanelOnHandshakeAnswer(const HandshakeAnswer& answer) override
    {
        answers.push_back(answer);
        if (onAnswer)
            onAnswer();
    }
    void PanelShowWriteProgress(uint32_t bytesSent) override { progress.push_back(bytesSent); }
    void PanelShowDownloadFailed(uint32_t bytesSent) override { failures.push_back(bytesSent); }
    void PanelShowConnectEnded(ConnectEnd why) override { connectEnds.push_back(why); }
    // Packets logged as sent to a module, as command then data.
    void LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu) override;
    void WakeForSerialEvents() override
    {
        ++wakeUps;
        pump_.Wake();
    }
    // Drains the view's events until done() holds, waiting for the receive
    // and download threads' wake-ups; false after five seconds without it.
    bool PumpUntil(CTavi_SimulateView& view, const std::function<bool()>& done) { return pump_.PumpUntil(view, done); }

    // What the dialog answers: OK with these settings, or Cancel.
    bool dialogOk = true;
    std::string dialogDevice;
    uint32_t dialogBaud = 9600;
    std::vector<std::string> dialogShown; // "device baud" as the dialog got them
    int fileChanges = 0;
    std::function<void()> onFileChanged; // runs inside the notice, as the prompt's event loop would
    std::vector<uint8_t> handshake;
    std::vector<HandshakeAnswer> answers;
    std::function<void()> onAnswer;
    std::vector<uint32_t> progress;
    std::vector<uint32_t> failures;
    std::vector<ConnectEnd> connectEnds;
    std::vector<std::vector<uint8_t>> toModule;

private:
    SerialPump pump_;
};

class StatusDocumentHost : public DocumentHost {
public:
    bool AskUseMemoryCache() override { return true; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string&) override {}
    void ShowResourceSummary(const ResourceSummary&) override {}
    void SetPortStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void RunInitialUpdate() override {}

    std::vector<std::string> statusTexts;
};

class PortViewRig {
public:
    // device: none gives the termios device. writer: opened when given.
    explicit PortViewRig(std::unique_ptr<SerialDevice> device = nullptr, const TvrWriter* writer = nullptr,
                         ViewOptions options = {});
    ~PortViewRig();

    // The serial dialog, answered with OK and these settings.
    void Configure(const std::string& device, uint32_t baud);
    void Tick(uint32_t id, int times = 1);
    // The second before a reopening, ended by hand: false when timer 3 was
    // not running with its second.
    bool EndReopenWait();
    const std::string& Folder() const { return folder_; }
    std::string LastStatus() const;

    PortHost host;
    FakeSleeper sleeper{&host};
    StatusDocumentHost docHost;
    CTavi_SimulateDoc doc;
    std::string filePath;
    bool opened = false;
    std::unique_ptr<CTavi_SimulateView> view;

private:
    std::string folder_;
};

} // namespace tavi::test
