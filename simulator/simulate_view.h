#pragma once
// CTavi_SimulateView: the simulated module. A facade that keeps the module's
// public names over its rooms, which share one ViewContext (the hosts, the
// document, the frame buffer and the display driver): the page engine
// (simulator/page_engine.h), the pop-up inputs (simulator/popup_input_room.h),
// the report pipeline (simulator/report_pipeline.h), the serial connection
// (simulator/serial_connection.h), the input dispatcher
// (simulator/input_dispatcher.h: touch, keys and focus) and the on-line
// connection (simulator/online/online_connection.h). The view keeps the initial
// update, which (re)builds them from the document, its own timers (text
// cursor, file watch), the number-key mode and the panel's requests.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/body_event.h"
#include "controls/body_glo.h"
#include "controls/body_value.h"
#include "controls/number_keypad/number_keypad.h"
#include "controls/soft_keyboard/soft_keyboard.h"
#include "display/back_bmp_driver.h"
#include "simulator/serial/com_event.h"
#include "simulator/serial/com_port.h"
#include "simulator/online/online_connection.h"
#include "simulator/page_engine.h"
#include "simulator/page_history.h"
#include "simulator/page_input_elements.h"
#include "simulator/panel_request.h"
#include "simulator/report_pipeline.h"
#include "simulator/report_queue.h"
#include "simulator/serial_connection.h"
#include "simulator/simulator_modes.h"
#include "simulator/touch_key_steps.h"
#include "simulator/view_context.h"
#include "simulator/view_host.h"
#include "simulator/input_dispatcher.h"
#include "simulator/popup_input_room.h"

namespace tavi {

class CTavi_SimulateDoc;

class CTavi_SimulateView : private ModuleSteps, private InputModes {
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

    // ---- Pop-up inputs (PopupInputRoom)

    void SetPopupOwner(uint16_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t type)
    {
        popups_.SetPopupOwner(id, x1, y1, x2, y2, type);
    }
    uint16_t ClearPopupOwner(uint16_t id) { return popups_.ClearPopupOwner(id); }
    bool IsCoveredByPopup(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) const
    {
        return popups_.IsCovered(x0, y0, x1, y1);
    }
    void ClosePopupInput() { popups_.ClosePopupInput(); }

    // A touch offered to the open keyboard first: 0 when it is not on it. A
    // commit writes the text into the bound box and queues its report.
    uint8_t KeyboardTouch(const TouchEvent& touch) { return popups_.KeyboardTouch(touch); }
    // The touch dispatch offers every touch here before the page's controls:
    // an open or placed number keypad takes it; nonzero when consumed. A
    // keypad commit or close settles its box (the dispatch then flushes the
    // reports and runs the update pass); what a placed keypad asks of the key
    // routing waits in TakeTouchKeySteps.
    uint8_t OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y) { return popups_.OfferTouchToPopups(kind, x, y); }
    // The keys and focus moves the key routing is to run next, in order.
    std::vector<TouchKeyStep> TakeTouchKeySteps() { return popups_.TakeTouchKeySteps(); }
    const CTavi_NumberInputBox& NumberKeypad() const { return popups_.NumberKeypad(); }

    // ---- Touch, keys and focus (the input room: simulator/input_dispatcher.h)

    // The mouse on the module's screen, in module pixels (off-screen points included).
    void OnLButtonDown(int32_t x, int32_t y) { input_.OnLButtonDown(x, y); }
    void OnMouseMove(int32_t x, int32_t y) { input_.OnMouseMove(x, y); }
    void OnLButtonUp(int32_t x, int32_t y) { input_.OnLButtonUp(x, y); }
    // One touch straight to the dispatch (the keyboard, the keypad, the page's controls).
    void DispatchTouch(TouchEvent touch) { input_.DispatchTouch(touch); }
    bool Pressed() const { return input_.Pressed(); }
    uint8_t SelectBody(uint16_t id, uint8_t fromTouch) { return input_.SelectBody(id, fromTouch); }
    uint8_t OnKeyMsg(uint8_t key, uint8_t event, uint8_t fromTouch)
    {
        return input_.OnKeyMsg(key, event, fromTouch);
    }

    // ---- Reports, page actions and value links (ReportPipeline)

    // The one step after every event of a control (touch, key, timer step,
    // value write, value operation): see controls/body_event.h.
    void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) { reports_.AfterBodyEvent(body, event); }

    // send 1 sends the report to the MCU, any other value keeps it for the page actions.
    void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t send)
    {
        reports_.QueueReport(type, id, d0, d1, d2, d3, send);
    }
    void QueueLocalReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3)
    {
        reports_.QueueLocalReport(type, id, d0, d1, d2, d3);
    }
    bool DequeueReport(ReportEntry& out) { return reports_.DequeueReport(out); }
    void FlushReports() { reports_.FlushReports(); }
    void RunPageActions() { reports_.RunPageActions(); }
    // op: kOpReset, kOpAdd, kOpSubtract or kOpSet (the copy along a link).
    void ApplyBodyOp(uint16_t id, uint8_t op, const BodyValue& value) { reports_.ApplyBodyOp(id, op, value); }
    void PropagateLinkedValue(uint16_t id, const BodyValue& value) { reports_.PropagateLinkedValue(id, value); }
    // kNoBody: every control of the shown page.
    void UpdatePageBodies(uint16_t exceptId) { pages_.UpdatePageBodies(exceptId); }

    // ---- Timers

    // A tick of timer id: the view's own below 100, else the control's with that BodyID.
    void OnTimer(uint32_t id);
    // A control's timer; refused for ids below 100, which are the view's own.
    void StartBodyTimer(uint16_t id, uint32_t periodMs) { ctx_.StartBodyTimer(id, periodMs); }
    void StopBodyTimer(uint16_t id) { ctx_.StopBodyTimer(id); }

    // ---- Simulator modes and the serial port (SerialConnection)

    void OnSoftSimulateMode() { serial_.OnSoftSimulateMode(); }
    void OnOnlineDebugMode() { serial_.OnOnlineDebugMode(); }
    void OnModuleUsbMode() { serial_.OnModuleUsbMode(); }
    void OnModuleUartMode() { serial_.OnModuleUartMode(); }
    MenuItemState OnUpdateSoftSimulateMode() const { return serial_.OnUpdateSoftSimulateMode(); }
    MenuItemState OnUpdateOnlineDebugMode() const { return serial_.OnUpdateOnlineDebugMode(); }
    MenuItemState OnUpdateModuleUsbMode() const { return serial_.OnUpdateModuleUsbMode(); }
    MenuItemState OnUpdateModuleUartMode() const { return serial_.OnUpdateModuleUartMode(); }
    MenuItemState OnUpdateOpenClosePort() const { return serial_.OnUpdateOpenClosePort(); }
    MenuItemState OnUpdateQORModeSelect() const { return serial_.OnUpdateQORModeSelect(); }
    // The serial-port dialog; the settings take effect at the next opening.
    void OnSerialConfig() { serial_.OnSerialConfig(); }
    // Closes an open port, else opens the configured one.
    void OnOpenClosePort() { serial_.OnOpenClosePort(); }
    // The UART connect: counts the identification requests anew and starts timer 2.
    void StartHandshakeResend() { online_.StartHandshakeResend(); }
    // The download's state (0 idle, 1 acknowledged packets, 2 raw stream); while
    // it is not 0 soft simulation is refused and the file poll pauses.
    void SetDownloadState(uint8_t state) { online_.SetDownloadState(tavi::DownloadState(state)); }
    uint8_t DownloadState() const { return uint8_t(online_.State()); }
    const std::string& SerialDevicePath() const { return serial_.SerialDevicePath(); }
    uint32_t BaudRate() const { return serial_.BaudRate(); }
    bool PortOpen() const { return serial_.PortOpen(); }

    // ---- On-line debugging and download (OnlineConnection; the panel's
    //      side in online_panel.cpp)

    OnlineConnection& Online() { return online_; }
    // Panel command 1 and 2: connect, and erase for a download of the open file.
    void OnPanelConnect() { online_.Connect(); }
    // Not handled when the connection takes no erase now (no connect before,
    // a download running, the port closed); sent when the request went out.
    PanelAnswer OnPanelErase(bool cSeries);
    // The panel's requests with a local effect: each acts on the simulated
    // module and is logged and sent to the module as the connection allows;
    // true when the packet went to the line.
    bool OnPanelResetGui();
    bool OnPanelKey(uint8_t code, uint8_t event);
    bool OnPanelNumberKeys(bool on);
    bool OnPanelSelect(uint16_t id);
    bool OnPanelSwitchPage(uint16_t page);
    bool OnPanelReadValue(uint16_t id);
    bool OnPanelSyncClock() { return online_.SyncClock(ctx_.clock.Now()); }

    // ---- Serial link and module commands (SerialConnection)

    // Hands the port's queued events to OnCommRx and its error boxes to the host.
    void DrainSerialEvents() { serial_.DrainSerialEvents(); }
    // One received frame or run of stray bytes, by simulator mode.
    void OnCommRx(const ComEvent& event) { serial_.OnCommRx(event); }
    // Command 0xE5: id u16, the type u8 when mirrored from a real module, the value bytes.
    void SetBodyData(std::span<const uint8_t> data, bool mirrored) { serial_.SetBodyData(data, mirrored); }
    // Command 0xE0. byId: the panel's read in on-line USB mode, whose answer is only logged.
    void ReadBodyData(uint16_t id, bool byId) { serial_.ReadBodyData(id, byId); }
    // Command 0xE6: id u16, op u8.
    void OnBodyConfigCmd(std::span<const uint8_t> data) { serial_.OnBodyConfigCmd(data); }
    // Panel command 10: writes the control the control-data page shows; true
    // when the write also went to the line (on-line, port open).
    bool OnWriteBodyValue(uint32_t value, const CtrlDataFields& fields) { return serial_.OnWriteBodyValue(value, fields); }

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
    uint16_t KeyFocus() const { return input_.KeyFocus(); }
    uint16_t KeyboardElementIndex() const { return pages_.KeyboardElementIndex(); }
    const std::optional<KeypadElement>& PageKeypad() const { return pages_.PageKeypad(); }
    bool IsKeypadDefined() const { return popups_.IsKeypadDefined(); }
    const std::optional<KeyboardElement>& PageKeyboard() const { return pages_.PageKeyboard(); }
    CTavi_StringInputBox& Keyboard() { return popups_.Keyboard(); }
    const ReportRing& Reports() const { return reports_.Reports(); }
    uint16_t PopupOwner() const { return popups_.PopupOwner(); }
    // The control whose last event asked for its pop-up input; kNoBody none.
    uint16_t PopupRequest() const { return popups_.PopupRequest(); }
    bool FileLoaded() const { return ctx_.module.fileLoaded; }
    bool TouchEnabled() const { return ctx_.module.touchEnabled; }
    uint16_t StartPage() const { return ctx_.module.startPage; }
    uint8_t ScreenPrintMode() const { return ctx_.module.screenPrintMode; }
    bool NumberKeyMode() const override { return numberKeyMode_; }
    uint8_t SimulatorMode() const override { return serial_.SimulatorMode(); }
    uint8_t ConnectPhase() const { return uint8_t(online_.Phase()); }
    CComPort& ComPort() { return serial_.ComPort(); }

private:
    // ModuleSteps: the module commands' reset and number-key mode.
    void ResetModule() override { OnInitialUpdate(); }
    void SetNumberKeyMode(bool on) override { numberKeyMode_ = on; }

    // Initial update steps.
    void DrawStartScreen();
    void PushStateToPanel();

    // The view's own timers.
    void TextCursorTick();
    void FileWatchTick();

    ViewContext ctx_;
    bool fileNoticeShown_ = false; // the main window's question is up
    bool numberKeyMode_ = false;   // the module's number keys are on

    // The rooms, each handed the others it calls; a room may be handed one
    // made after it, and calls it only once all are made. The on-line
    // connection is made last and so goes first, before the serial
    // connection whose port its download thread writes to.
    InputDispatcher input_;
    PopupInputRoom popups_;
    PageEngine pages_;
    ReportPipeline reports_;
    SerialConnection serial_;
    OnlineConnection online_;
};

} // namespace tavi
