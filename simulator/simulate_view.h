#pragma once
// CTavi_SimulateView: the simulated module. A facade over its rooms, which
// share one ViewContext (the hosts, the document, the frame buffer and the
// display driver): the page engine (simulator/page_engine.h), with the report
// pipeline, the serial connection and the rest in the view itself until they
// move out. The view (re)builds all of them from the document at each
// initial update and shows the frame buffer through its host.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_directory.h"
#include "controls/body_event.h"
#include "controls/body_glo.h"
#include "controls/body_report.h"
#include "controls/body_write.h"
#include "controls/number_keypad/number_keypad.h"
#include "controls/soft_keyboard/soft_keyboard.h"
#include "display/back_bmp_driver.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/serial_identity.h"
#include "platform/sleeper.h"
#include "resource/module_packet.h"
#include "resource/resource_format.h"
#include "simulator/com_event_queue.h"
#include "simulator/com_port.h"
#include "simulator/page_actions.h"
#include "simulator/page_engine.h"
#include "simulator/page_history.h"
#include "simulator/page_input_elements.h"
#include "simulator/page_transition.h"
#include "simulator/panel_request.h"
#include "simulator/report_queue.h"
#include "simulator/simulator_modes.h"
#include "simulator/view_context.h"
#include "simulator/view_host.h"
#include "simulator/view_png_messages.h"

namespace tavi {

class CTavi_SimulateDoc;

class CTavi_SimulateView : public ComPortListener, private PageReports {
public:
    CTavi_SimulateView(ViewHosts hosts, ViewOptions options = {});
    ~CTavi_SimulateView() override;
    CTavi_SimulateView(const CTavi_SimulateView&) = delete;
    CTavi_SimulateView& operator=(const CTavi_SimulateView&) = delete;

    // ---- Life cycle and presentation

    // The document the view plays; it stays alive while the view uses it.
    // Watched, the view also polls its file for changes and writes the port
    // status into it.
    enum class DocWatch : bool { No, Yes };
    void SetDocument(CTavi_SimulateDoc* doc, DocWatch watch)
    {
        ctx_.doc = doc;
        ctx_.watchedDoc = watch == DocWatch::Yes ? doc : nullptr;
    }
    const CTavi_SimulateDoc* Document() const { return ctx_.doc; }
    // (Re)builds the simulated module from the document.
    void OnInitialUpdate();
    // Shows the whole frame buffer; nothing while there is none.
    void PresentFrame(bool immediate = false) { ctx_.PresentFrame(immediate); }
    // The frame buffer in the module's layout; empty while there is none.
    std::span<const uint8_t> FrameBits() const { return ctx_.frame; }
    uint16_t Width() const { return ctx_.module.width; }
    uint16_t Height() const { return ctx_.module.height; }
    uint32_t Stride() const { return ctx_.module.stride; }

    // ---- Page engine (PageEngine)

    void BuildPageBodies(uint16_t page) { pages_.BuildPageBodies(page); }
    void GuiSwitch(uint16_t page) { pages_.GuiSwitch(page); }
    void GuiBack() { pages_.GuiBack(); }
    void ReplayDrawElement(uint16_t n) { pages_.ReplayDrawElement(n); }
    // 1 show and enable, 2 hide, anything else disable.
    void SetBodyState(uint16_t id, uint8_t state) { pages_.SetBodyState(id, state); }
    void HideBody(uint16_t id, bool closePopup) { pages_.HideBody(id, closePopup); }
    void ShowBody(uint16_t id, bool closePopup) { pages_.ShowBody(id, closePopup); }
    void RedrawBodiesInRect(uint16_t exceptId, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
    {
        pages_.RedrawBodiesInRect(exceptId, x1, y1, x2, y2);
    }
    void ReleasePageBodies() { pages_.ReleasePageBodies(); }

    // The first control with that id among all pages, or on the shown page.
    CTavi_BodyGlo* FindBody(uint16_t id) { return pages_.FindBody(id); }
    CTavi_BodyGlo* FindBodyOnPage(uint16_t id) { return pages_.FindBodyOnPage(id); }
    std::span<const std::unique_ptr<CTavi_BodyGlo>> ShownPageBodies() const { return pages_.ShownPageBodies(); }

    void SetPopupOwner(uint16_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t type)
    {
        pages_.SetPopupOwner(id, x1, y1, x2, y2, type);
    }
    uint16_t ClearPopupOwner(uint16_t id) { return pages_.ClearPopupOwner(id); }
    bool IsCoveredByPopup(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) const
    {
        return pages_.IsCoveredByPopup(x0, y0, x1, y1);
    }
    void ClosePopupInput() { pages_.ClosePopupInput(); }

    // A string box's request: the box's own keyboard when it names one, its
    // text, then the keyboard opened beside it and owned by it.
    void OpenKeyboard(const CTavi_BodyGlo& box, const KeyboardRequest& request) { pages_.OpenKeyboard(box, request); }
    // A touch offered to the open keyboard first: 0 when it is not on it. A
    // commit writes the text into the bound box and queues its report.
    uint8_t KeyboardTouch(const TouchEvent& touch) { return pages_.KeyboardTouch(touch); }
    // The touch dispatch offers every touch here before the page's controls:
    // an open or placed number keypad takes it; nonzero when consumed. A
    // keypad commit or close settles its box (the dispatch then flushes the
    // reports and runs the update pass); what a placed keypad asks of the key
    // routing waits in TakeTouchKeySteps.
    uint8_t OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y) { return pages_.OfferTouchToPopups(kind, x, y); }
    // The keys and focus moves the key routing is to run next, in order.
    std::vector<TouchKeyStep> TakeTouchKeySteps() { return pages_.TakeTouchKeySteps(); }
    const CTavi_NumberInputBox& NumberKeypad() const { return pages_.NumberKeypad(); }
    // A control's event asked for its pop-up (BodyEvent::openPopup).
    void OpenPopupFor(CTavi_BodyGlo& body) { pages_.OpenPopupFor(body); }

    // ---- Reports, page actions and value links

    // The one step after every event of a control (touch, key, timer step,
    // value write, value operation): see controls/body_event.h.
    void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) override;

    void ResetReportQueue();
    // send 1 sends the report to the MCU, any other value keeps it for the page actions.
    void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t send) override;
    void QueueLocalReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3);
    bool DequeueReport(ReportEntry& out);
    bool PeekNewReport(ReportEntry& out);
    void FlushReports() override;
    void RunPageActions();
    // op: kOpReset, kOpAdd, kOpSubtract or kOpSet (the copy along a link).
    void ApplyBodyOp(uint16_t id, uint8_t op, const BodyValue& value);
    void PropagateLinkedValue(uint16_t id, const BodyValue& value);
    // kNoBody: every control of the shown page.
    void UpdatePageBodies(uint16_t exceptId);

    // ---- Timers

    // A tick of timer id: the view's own below 100, else the control's with that BodyID.
    void OnTimer(uint32_t id);
    // A control's timer; refused for ids below 100, which are the view's own.
    void StartBodyTimer(uint16_t id, uint32_t periodMs) { ctx_.StartBodyTimer(id, periodMs); }
    void StopBodyTimer(uint16_t id) { ctx_.StopBodyTimer(id); }

    // ---- Simulator modes and the serial port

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
    // The serial-port dialog; the settings take effect at the next opening.
    void OnSerialConfig();
    // Closes an open port, else opens the configured one.
    void OnOpenClosePort();
    // The UART connect: counts the identification requests anew and starts timer 2.
    void StartHandshakeResend();
    // The end of a UART session (handshake time-out, end of a stream): the
    // download is idle and the port is closed, and reopened after a second.
    void ReopenAfterUartSession();
    // Set by the download while it runs: soft simulation is refused, the file poll pauses.
    void SetDownloadState(uint8_t state) { downloadState_ = state; }
    uint8_t DownloadState() const { return downloadState_; }
    const std::string& SerialDevicePath() const { return portDevice_; }
    uint32_t BaudRate() const { return baud_; }
    bool PortOpen() const { return portOpen_ != 0; }

    // ---- Serial link

    // From the receive thread: events are queued.
    void OnComEventsQueued() override { ctx_.hosts.presenter.WakeForSerialEvents(); }

    // ---- Module commands

    // Hands the port's queued events to OnCommRx and its error boxes to the host.
    void DrainSerialEvents();
    // One received frame or run of stray bytes, by simulator mode.
    void OnCommRx(const ComEvent& event);
    // Command 0xE5: id u16, the type u8 when mirrored from a real module, the value bytes.
    void SetBodyData(std::span<const uint8_t> data, bool mirrored);
    // Command 0xE0. byId: the panel's read in on-line USB mode, whose answer is only logged.
    void ReadBodyData(uint16_t id, bool byId);
    // Command 0xE6: id u16, op u8.
    void OnBodyConfigCmd(std::span<const uint8_t> data);
    // Panel command 10: writes the control the control-data page shows; true
    // when the write also went to the line (on-line, port open).
    bool OnWriteBodyValue(uint32_t value);

    // ---- Control-panel requests

    // One request of the panel pages or the download, carried out before this returns.
    PanelAnswer OnPanelCmd(const PanelRequest& request);

    // ---- State for the other parts of the view and for tests

    CTavi_BackBMPDriver& Driver() { return ctx_.driver; }
    const std::vector<std::unique_ptr<CTavi_BodyGlo>>& Bodies() const { return pages_.Bodies(); }
    uint16_t BodyCount() const { return uint16_t(pages_.Bodies().size()); }
    uint16_t PageCount() const { return pages_.PageCount(); }
    const PageRecord& PageRecordAt(uint16_t page) const { return pages_.PageRecordAt(page); }
    uint16_t CurrentPage() const { return pages_.CurrentPage(); }
    std::span<const uint8_t> CurrentPageData() const { return pages_.CurrentPageData(); }
    // The shown page's action records to its end; empty when it has none.
    std::span<const uint8_t> ActionList() const { return pages_.ActionList(); }
    const PageHistory& History() const { return pages_.History(); }
    uint16_t KeyFocus() const { return pages_.KeyFocus(); }
    uint16_t KeyboardElementIndex() const { return pages_.KeyboardElementIndex(); }
    const std::optional<KeypadElement>& PageKeypad() const { return pages_.PageKeypad(); }
    const std::optional<KeyboardElement>& PageKeyboard() const { return pages_.PageKeyboard(); }
    CTavi_StringInputBox& Keyboard() { return pages_.Keyboard(); }
    const ReportRing& Reports() const { return reports_; }
    uint16_t PopupOwner() const { return pages_.PopupOwner(); }
    // The control whose last event asked for its pop-up input; kNoBody none.
    uint16_t PopupRequest() const { return pages_.PopupRequest(); }
    bool FileLoaded() const { return ctx_.module.fileLoaded; }
    uint8_t TouchEnabled() const { return ctx_.module.touchEnabled ? 1 : 0; }
    uint8_t ResMode() const { return ctx_.module.resMode; }
    uint16_t StartPage() const { return ctx_.module.startPage; }
    uint8_t ScreenPrintMode() const { return ctx_.module.screenPrintMode; }
    uint8_t NumberKeyMode() const { return numberKeyMode_; }
    uint8_t SimulatorMode() const { return simulatorMode_; }
    uint8_t ConnectPhase() const { return connectPhase_; }
    CComPort& ComPort() { return comPort_; }

private:
    friend struct ModuleCommands;

    // Initial update steps.
    void TakeDocumentState();
    bool MakeFrameBuffer();
    void DrawStartScreen();
    void PushStateToPanel();

    // Reports, actions, values and links.
    void RunActionsFor(const BodyReport& report, PageRequest& request);
    ButtonFacts ButtonFactsOf(const BodyReport& report);
    void DoAction(const ActionRecord& record, PageRequest& request);
    void FollowPageRequest(const PageRequest& request);
    void PassOnValue(CTavi_BodyGlo& body, const BodyValue& value);
    std::optional<uint16_t> LinkStep(uint16_t id, size_t& next, const BodyValue& value);
    void RedrawValueBox(CTavi_BodyGlo& bar);

    // Module commands.
    void OnSoftSimulationRx(const ComEvent& event);
    void OnUsbDebugRx(const ComEvent& event);
    void OnUartDebugRx(const ComEvent& event);
    void LogReceived(const ComEvent& event, bool fromMcu);
    bool IsBodyCovered(const CTavi_BodyGlo& body) const;

    // Timers, modes and the serial port.
    void TextCursorTick();
    void FileWatchTick();
    void HandshakeTick();
    void PortWatchTick();
    void BodyTimerTick(uint16_t id);
    void SetSimulatorMode(uint8_t mode);
    bool OpenSerialPort(const std::string& device, uint32_t baud);
    void FailSerialOpen();
    void ShowPortClosed();
    void OnPortNotice(const ComEvent& event);
    void ClosePortQuietly();
    void ShowSerialError(const std::string& text);
    enum class WatchedPresence : uint8_t { Absent, Same, Reopenable };
    WatchedPresence LookAtWatchedDevice() const;

    ViewContext ctx_;

    // Mode and serial link (the serial settings: no port, 9600 baud).
    uint8_t simulatorMode_ = 0;
    std::string portDevice_;
    uint32_t baud_ = 9600;
    uint8_t portOpen_ = 0;
    uint8_t downloadState_ = 0;
    uint8_t connectPhase_ = 0;
    uint32_t handshakeTicks_ = 0;
    uint32_t handshakeTries_ = 0;
    bool fileNoticeShown_ = false;   // the main window's question is up
    std::string watchedDevice_;      // the settings of the last opening, which the presence watch reopens
    uint32_t watchedBaud_ = 9600;
    std::optional<SerialIdentity> watchedIdentity_; // the device of the last opening
    std::unique_ptr<SerialIdentitySource> serialIdentity_;
    bool serialBoxUp_ = false;       // a serial error box is up: further errors go to the log
    CComPort comPort_;

    PageEngine pages_;
    ReportRing reports_;

    // Input.
    uint8_t numberKeyMode_ = 0;
    uint8_t pressed_ = 0;
};

} // namespace tavi
