#pragma once
// The simulation view's host in the Qt program: presents through the main
// window's view area, runs the view's timers as QTimers, shows its message
// boxes and brings the serial link's wake-ups over to the user-interface
// thread. The pushes into the panel go to its pages.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include <QObject>

#include "simulator/view_host.h"

class QTimer;

namespace tavi {

class CMainFrame;

class QtViewHost : public QObject, public ViewHost {
    Q_OBJECT
public:
    explicit QtViewHost(CMainFrame& frame);
    ~QtViewHost() override;

    void PresentFrame(bool immediate) override;
    void StartTimer(uint32_t id, uint32_t periodMs) override;
    void StopTimer(uint32_t id) override;
    void ShowMessage(const std::string& text) override;
    // The error icon and the given caption; while another box or dialog of the
    // program is up, the text goes to the log instead of a box on top of it.
    void ShowErrorBox(const std::string& caption, const std::string& text) override;
    // The serial dialog over the machine's serial devices, run by the main window's runner.
    bool RunSerialConfigDialog(std::string& device, uint32_t& baud) override;
    void ResourceFileChanged() override;
    bool IsLogShown() const override;
    // The log lines go to the main window's log.
    void LogSentPacket(uint8_t cmd, std::span<const uint8_t> data) override;
    void LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu) override;
    void LogRawBytes(std::span<const uint8_t> bytes, bool fromMcu) override;
    void LogNote(const std::string& text) override;
    void WakeForSerialEvents() override;
    // The pushes reach the control panel's pages (qt_view_host_panel.cpp).
    void PanelShowHandshakeProgress(uint8_t attempt) override;
    void PanelOnHandshakeAnswer(const HandshakeAnswer& answer) override;
    void PanelShowWriteProgress(uint32_t bytesSent) override;
    void PanelShowDownloadFailed(uint32_t bytesSent) override;
    void PanelShowConnectEnded(ConnectEnd why) override;
    void PanelSetFileLoaded(PanelPage page, bool loaded) override;
    void PanelSetTouchMode(PanelPage page, uint8_t touch, uint8_t second) override;
    void PanelSetPortMode(PanelPage page, uint8_t mode, uint8_t connectPhase) override;
    void PanelSetView(CTavi_SimulateView* view) override;
    void PanelRefreshLists() override;
    void PanelUpdateGuiState(uint16_t page) override;
    void PanelRefreshValue(uint16_t id) override;

    bool IsTimerRunning(uint32_t id) const;

    // What the view does with a timer tick and with queued serial events.
    std::function<void(uint32_t id)> onTimer;
    std::function<void()> onSerialEvents;

private:
    void OnSerialWake();

    CMainFrame& frame_;
    std::map<uint32_t, std::unique_ptr<QTimer>> timers_;
};

} // namespace tavi
