#pragma once
// The serial connection of the simulated module: the port's settings, its
// opening and closing, the presence watch, the simulator modes, the received
// frames routed by mode, and in soft simulation the command executor with its
// handlers (module_commands.h) and the control-value commands. In the on-line
// modes it hands the module's frames to the on-line connection
// (online_connection.h) and mirrors the rest in UART debugging.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/body_glo.h"
#include "platform/serial_device.h"
#include "platform/serial_identity.h"
#include "simulator/serial/com_port.h"
#include "simulator/online/online_connection.h"
#include "simulator/module_commands.h"
#include "simulator/report_line.h"
#include "simulator/serial_rooms.h"
#include "simulator/simulator_modes.h"
#include "simulator/view_context.h"

namespace tavi {

class SerialConnection : public ComPortListener, public ReportLine, public OnlineView, public ModuleLine {
public:
    // The rooms it calls (serial_rooms.h; SerialOnline in
    // online/online_connection.h): the pages, the pop-up inputs, the reports,
    // the input for the MCU's keys and selects, the on-line connection, and
    // the view's module steps.
    struct Rooms {
        SerialPages& pages;
        SerialPopups& popups;
        SerialReports& reports;
        SerialInput& input;
        SerialOnline& online;
        ModuleSteps& module;
    };
    SerialConnection(ViewContext& context, Rooms rooms, std::unique_ptr<SerialDevice> device,
                     std::unique_ptr<SerialIdentitySource> identity, ComPortClock* portClock = nullptr);

    // ---- Modes (serial_connection_modes.cpp)

    void OnSoftSimulateMode();
    void OnOnlineDebugMode();
    void OnModuleUsbMode();
    void OnModuleUartMode();
    MenuItemState OnUpdateSoftSimulateMode() const;
    MenuItemState OnUpdateOnlineDebugMode() const;
    MenuItemState OnUpdateModuleUsbMode() const;
    MenuItemState OnUpdateModuleUartMode() const;
    MenuItemState OnUpdateOpenClosePort() const;
    MenuItemState OnUpdateQORModeSelect() const;

    // ---- The port (serial_port_control.cpp)

    // The serial-port dialog; the settings take effect at the next opening.
    void OnSerialConfig();
    // Closes an open port, else opens the configured one.
    void OnOpenClosePort();
    // Closes the port; timer 3 opens it again with the settings a second
    // later and tells the on-line connection.
    void ReopenPort() override;
    // Timer 3: the end of the second before a reopening.
    void PortReopenTick();
    // Timer 4: an opening that waits for its device's last close goes on
    // once that close is done.
    void PortCloseWaitTick();
    // Timer 12: the presence watch.
    void PortWatchTick();

    // ---- The line (command_executor.cpp)

    // From the receive thread: events are queued.
    void OnComEventsQueued() override { ctx_.hosts.presenter.WakeForSerialEvents(); }
    // Hands the port's queued events to OnCommRx and its error boxes to the host.
    void DrainSerialEvents();
    // One received frame or run of stray bytes, by simulator mode.
    void OnCommRx(const ComEvent& event);
    // An answer of the simulated module: logged as sent, and written to the line.
    void Answer(uint8_t cmd, std::span<const uint8_t> data) override;

    // ---- Control values over the line (the commands of body_data_commands.cpp)

    // Command 0xE5: id u16, the type u8 when mirrored from a real module, the value bytes.
    void SetBodyData(std::span<const uint8_t> data, bool mirrored);
    // Command 0xE0. byId: the panel's read in on-line USB mode, whose answer is only logged.
    void ReadBodyData(uint16_t id, bool byId);
    // Command 0xE6: id u16, op u8.
    void OnBodyConfigCmd(std::span<const uint8_t> data);
    // Panel command 10: writes the control the control-data page shows; true
    // when the write also went to the line (on-line, port open).
    bool OnWriteBodyValue(uint32_t value, const CtrlDataFields& fields);

    // ---- ReportLine

    ReportRoute RouteNow() const override;
    void SendReport(std::span<const uint8_t> payload) override;

    // ---- State

    const std::string& SerialDevicePath() const { return portDevice_; }
    uint32_t BaudRate() const { return baud_; }
    bool PortOpen() const override { return portOpen_; }
    uint8_t SimulatorMode() const override { return simulatorMode_; }
    CComPort& ComPort() { return comPort_; }

private:
    enum class WatchedPresence : uint8_t { Absent, Same, Reopenable };
    // An opening asked for, which may have to wait for the device's close.
    struct PortOpening {
        std::string device;
        uint32_t baud = 9600;
        bool reopening = false; // the on-line connection's: it hears how it went
        bool quiet = false;     // a failure shows no box
        bool waited = false;    // the status bar has shown it waiting
    };

    void SetSimulatorMode(uint8_t mode);
    void OpenPort(PortOpening opening);
    void WaitForClose(PortOpening opening);
    void StopCloseWait();
    bool OpenSerialPort(const std::string& device, uint32_t baud);
    void FailSerialOpen();
    void ShowPortClosed();
    void OnPortNotice(const ComEvent& event);
    void ClosePortQuietly();
    void CloseComPort();
    // A line in the log for the received frames the port dropped unrun, and
    // the lines of lost writes that a close or an opening dropped untold.
    void NoteDroppedFrames();
    void LogLoss(const ComEvent& event);
    void LogCount(const EditionText& text, uint64_t count);
    bool StopReopenWait();
    void ShowSerialError(const std::string& text);
    WatchedPresence LookAtWatchedDevice() const;

    void OnSoftSimulationRx(const ComEvent& event);
    void OnUsbDebugRx(const ComEvent& event);
    void OnUartDebugRx(const ComEvent& event);
    void LogReceived(const ComEvent& event, bool fromMcu);
    // UART debugging: the real module's reports mirrored (uart_mirror.cpp).
    void MirrorModuleReport(std::span<const uint8_t> data);
    void RelayMirroredReport(const CTavi_BodyGlo& body, uint8_t type, uint8_t code, uint8_t state);
    // What the module commands work on.
    CommandContext Commands();

    ViewContext& ctx_;
    SerialPages& pages_;
    SerialPopups& popups_;
    SerialReports& reports_;
    SerialInput& input_;
    SerialOnline& online_;
    ModuleSteps& module_;

    // Mode and settings (no port, 9600 baud).
    uint8_t simulatorMode_ = kSimulatorSoft;
    std::string portDevice_;
    uint32_t baud_ = 9600;
    bool portOpen_ = false;
    std::string watchedDevice_;      // the settings of the last opening, which the presence watch reopens
    uint32_t watchedBaud_ = 9600;
    std::optional<SerialIdentity> watchedIdentity_; // the device of the last opening
    bool watchSawAbsent_ = false;    // the watch saw that device absent since the last opening
    std::unique_ptr<SerialIdentitySource> serialIdentity_;
    bool serialBoxUp_ = false;       // a serial error box is up: further errors go to the log
    bool reopenWaiting_ = false;     // closed for a reopening, timer 3 running
    std::optional<PortOpening> closeWaiting_; // waits for its device's close, timer 4 running
    CComPort comPort_;
};

} // namespace tavi
