#pragma once
// CTavi_SimulateView: the simulated module. It owns the module's frame buffer
// and the display driver drawing into it, every control of every page, and
// the serial port; it (re)builds all of them from the document at each
// initial update and shows the frame buffer through its host.
//
// Files: simulate_view.cpp (state, life cycle, presentation), page_build.cpp
// (the control factory), page_engine.cpp (page switch, back, history),
// page_bodies.cpp (show, hide, state and redraw of single controls),
// draw_elements.cpp (the drawing elements of the page data), popup_owner.cpp;
// report_flush.cpp (report queue and flush), body_event.cpp (the after-event
// step), page_actions.cpp, body_ops.cpp (value operations), value_links.cpp,
// update_pass.cpp; command_executor.cpp,
// drawing_commands.cpp, clock_commands.cpp, body_data_commands.cpp (the
// module commands received on the serial line); view_timers.cpp,
// simulator_modes.cpp, serial_port_control.cpp (timers, modes, the port as
// the user opens and closes it).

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
#include "simulator/page_history.h"
#include "simulator/page_input_elements.h"
#include "simulator/page_transition.h"
#include "simulator/report_queue.h"
#include "simulator/simulator_modes.h"
#include "simulator/touch_key_steps.h"
#include "simulator/view_host.h"
#include "simulator/view_png_messages.h"

namespace tavi {

class CTavi_SimulateDoc;

// View timers below 100; every id from 100 on is the timer of the control with that BodyID.
inline constexpr uint32_t kTimerTextCursor = 0;
inline constexpr uint32_t kTimerFileWatch = 1;
inline constexpr uint32_t kTextCursorPeriodMs = 500;
inline constexpr uint32_t kFileWatchPeriodMs = 2000;

inline constexpr uint16_t kStartFillColor = 0x001F; // blue
inline constexpr uint16_t kNoIndex = 0xFFFF;
inline constexpr uint8_t kNoSerialPort = 0xFF;

// Sizes a frame buffer; false when the memory cannot be had.
using FrameAllocator = std::function<bool(std::vector<uint8_t>& buffer, size_t bytes)>;
bool AllocateFrame(std::vector<uint8_t>& buffer, size_t bytes);

// Per page: its run of the control list and a copy of its page header.
struct PageRecord {
    uint16_t firstBody = kNoIndex;
    uint16_t bodyCount = 0;
    std::array<uint8_t, kGuiPageHeaderSize> header{};
};

struct ViewOptions {
    Edition edition = Edition::English;
    Sleeper* sleeper = nullptr;                    // none: a real one
    std::span<const BodyClass> bodyClasses = BodyClassTable();
    std::unique_ptr<RandomSource> random;          // the block dissolve's; none: clock-seeded
    std::unique_ptr<SerialDevice> serialDevice;    // none: the termios device
    FrameAllocator allocateFrame = AllocateFrame;
    std::unique_ptr<Clock> clock;                  // none: the local clock
    std::unique_ptr<SerialIdentitySource> serialIdentity; // none: the device's own, from /sys
};

class CTavi_SimulateView : public ComPortListener, public BodyDirectory {
public:
    CTavi_SimulateView(ViewHost& host, ViewOptions options = {});
    ~CTavi_SimulateView() override;
    CTavi_SimulateView(const CTavi_SimulateView&) = delete;
    CTavi_SimulateView& operator=(const CTavi_SimulateView&) = delete;

    // ---- Life cycle and presentation (simulate_view.cpp)

    // The document the view plays; it stays alive while the view uses it.
    void SetDocument(const CTavi_SimulateDoc* doc) { doc_ = doc, watchedDoc_ = nullptr; }
    // The same, for a view that also polls the file for changes and writes the port status.
    void SetDocument(CTavi_SimulateDoc* doc) { doc_ = doc, watchedDoc_ = doc; }
    const CTavi_SimulateDoc* Document() const { return doc_; }
    // (Re)builds the simulated module from the document.
    void OnInitialUpdate();
    // Shows the whole frame buffer; nothing while there is none.
    void PresentFrame(bool immediate = false);
    // The frame buffer in the module's layout; empty while there is none.
    std::span<const uint8_t> FrameBits() const { return frame_; }
    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    uint32_t Stride() const { return stride_; }

    // ---- Page engine (page_build.cpp, page_engine.cpp, page_bodies.cpp, draw_elements.cpp)

    void BuildPageBodies(uint16_t page);
    void GuiSwitch(uint16_t page);
    void GuiBack();
    void ReplayDrawElement(uint16_t n);
    // 1 show and enable, 2 hide, anything else disable.
    void SetBodyState(uint16_t id, uint8_t state);
    void HideBody(uint16_t id, bool closePopup);
    void ShowBody(uint16_t id, bool closePopup);
    void RedrawBodiesInRect(uint16_t exceptId, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
    void ReleasePageBodies();

    // The first control with that id among all pages, or on the shown page.
    CTavi_BodyGlo* FindBody(uint16_t id) override;
    CTavi_BodyGlo* FindBodyOnPage(uint16_t id);
    std::span<const std::unique_ptr<CTavi_BodyGlo>> ShownPageBodies() const override;

    // ---- Pop-up owner (popup_owner.cpp)

    void SetPopupOwner(uint16_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t type);
    uint16_t ClearPopupOwner(uint16_t id);
    bool IsCoveredByPopup(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) const;
    void ClosePopupInput();
    // A string box's request: the box's own keyboard when it names one, its
    // text, then the keyboard opened beside it and owned by it.
    void OpenKeyboard(const CTavi_BodyGlo& box, const KeyboardRequest& request);
    // A touch offered to the open keyboard first: 0 when it is not on it. A
    // commit writes the text into the bound box and queues its report.
    uint8_t KeyboardTouch(const TouchEvent& touch);

    // ---- Pop-up inputs (number_keypad_input.cpp)

    // The touch dispatch offers every touch here before the page's controls:
    // an open or placed number keypad takes it; nonzero when consumed. A
    // keypad commit or close settles its box (the dispatch then flushes the
    // reports and runs the update pass); what a placed keypad asks of the key
    // routing waits in TakeTouchKeySteps.
    uint8_t OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y);
    // The keys and focus moves the key routing is to run next, in order.
    std::vector<TouchKeyStep> TakeTouchKeySteps() { return std::exchange(touchKeySteps_, {}); }
    const CTavi_NumberInputBox& NumberKeypad() const { return keypad_; }
    // A control's event asked for its pop-up (BodyEvent::openPopup).
    void OpenPopupFor(CTavi_BodyGlo& body);

    // ---- Reports, page actions and value links (report_flush.cpp, body_event.cpp,
    //      page_actions.cpp, body_ops.cpp, value_links.cpp, update_pass.cpp)

    // The one step after every event of a control (touch, key, timer step,
    // value write, value operation): see controls/body_event.h.
    void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event);

    void ResetReportQueue();
    // send 1 sends the report to the MCU, any other value keeps it for the page actions.
    void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t send);
    void QueueLocalReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3);
    bool DequeueReport(ReportEntry& out);
    bool PeekNewReport(ReportEntry& out);
    void FlushReports();
    void RunPageActions();
    // op: kOpReset, kOpAdd, kOpSubtract or kOpSet (the copy along a link).
    void ApplyBodyOp(uint16_t id, uint8_t op, const BodyValue& value);
    void PropagateLinkedValue(uint16_t id, const BodyValue& value);
    // kNoBody: every control of the shown page.
    void UpdatePageBodies(uint16_t exceptId);

    // ---- Timers (view_timers.cpp)

    // A tick of timer id: the view's own below 100, else the control's with that BodyID.
    void OnTimer(uint32_t id);
    // A control's timer; refused for ids below 100, which are the view's own.
    void StartBodyTimer(uint16_t id, uint32_t periodMs);
    void StopBodyTimer(uint16_t id);

    // ---- Simulator modes and the serial port (simulator_modes.cpp, serial_port_control.cpp)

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
    void OnComEventsQueued() override { host_.WakeForSerialEvents(); }

    // ---- Module commands (command_executor.cpp, drawing_commands.cpp,
    //      clock_commands.cpp, body_data_commands.cpp)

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
    // Panel command 10: writes the control the control-data page shows.
    void OnWriteBodyValue(uint32_t value);

    // ---- State for the other parts of the view and for tests

    CTavi_BackBMPDriver& Driver() { return driver_; }
    const std::vector<std::unique_ptr<CTavi_BodyGlo>>& Bodies() const { return bodies_; }
    uint16_t BodyCount() const { return uint16_t(bodies_.size()); }
    uint16_t PageCount() const { return pageCount_; }
    const PageRecord& PageRecordAt(uint16_t page) const { return pages_[page % kMaxPages]; }
    uint16_t CurrentPage() const { return currentPage_; }
    std::span<const uint8_t> CurrentPageData() const { return currentPageData_; }
    // The shown page's action records to its end; empty when it has none.
    std::span<const uint8_t> ActionList() const { return actionList_; }
    const PageHistory& History() const { return history_; }
    uint16_t KeyFocus() const { return keyFocus_; }
    uint16_t KeyboardElementIndex() const { return keyboardElement_; }
    const std::optional<KeypadElement>& PageKeypad() const { return pageKeypad_; }
    const std::optional<KeyboardElement>& PageKeyboard() const { return pageKeyboard_; }
    CTavi_StringInputBox& Keyboard() { return keyboard_; }
    const ReportRing& Reports() const { return reports_; }
    uint16_t PopupOwner() const { return popupOwner_.id; }
    // The control whose last event asked for its pop-up input; kNoBody none.
    uint16_t PopupRequest() const { return popupRequest_; }
    bool FileLoaded() const { return fileLoaded_ != 0; }
    uint8_t TouchEnabled() const { return touchEnabled_; }
    uint8_t ResMode() const { return resMode_; }
    uint16_t StartPage() const { return startPage_; }
    uint8_t ScreenPrintMode() const { return screenPrintMode_; }
    uint8_t NumberKeyMode() const { return numberKeyMode_; }
    uint8_t SimulatorMode() const { return simulatorMode_; }
    uint8_t ConnectPhase() const { return connectPhase_; }
    CComPort& ComPort() { return comPort_; }

private:
    friend struct ModuleCommands;

    // A run of the control list: [first, end).
    struct BodyRun {
        size_t first = 0;
        size_t end = 0;
    };
    struct PopupOwnerRecord {
        uint16_t id = kNoBody;
        uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint16_t type = 0;
    };

    // Initial update steps.
    void TakeDocumentState();
    bool MakeFrameBuffer();
    void SetUpDriver();
    void DrawStartScreen();
    void ResetPages();
    void ShowStartPage();
    void PushStateToPanel();
    void DeleteBodies();

    // Page engine steps.
    std::span<const uint8_t> PageBytes(uint16_t page) const;
    void ShowPage(uint16_t page, bool back);
    void LeaveShownPage(bool back);
    bool PrepareTransition(const PageTransition& transition);
    void ReplayPageElements();
    void DrawPageBodies();
    void DrawBodyAtShow(size_t index, bool mergeRedraw);
    void RedrawMerged(CTavi_BodyGlo& body);
    void QueuePageSwitchReport(uint16_t page);
    void StopPageTimers();
    BodyRun ShownRun() const;
    std::optional<size_t> FindBodyIndexOnPage(uint16_t id) const;
    void RestoreBodyArea(const CTavi_BodyGlo& body);
    void ShowHiddenBodyOnPage(uint16_t id);
    void RedrawEnableState(CTavi_BodyGlo& body);
    void PairValueBox(CTavi_BodyGlo& body, std::vector<std::pair<uint16_t, uint16_t>>& pending);

    // Reports, actions, values and links.
    void RunActionsFor(const BodyReport& report, PageRequest& request);
    ButtonFacts ButtonFactsOf(const BodyReport& report, ActionTrigger trigger);
    void DoAction(const ActionRecord& record, PageRequest& request);
    void FollowPageRequest(const PageRequest& request);
    void PassOnValue(CTavi_BodyGlo& body, const BodyValue& value);
    std::optional<uint16_t> LinkStep(uint16_t id, size_t& next, const BodyValue& value);
    void RedrawChangedMerge(CTavi_BodyGlo& body);
    void RedrawValueBox(CTavi_BodyGlo& bar);
    void RestorePageKeyboard(uint16_t boxKeyboard);

    // Pop-up inputs.
    void OpenNumberKeypad(CTavi_BodyGlo& box, uint8_t mode);
    void LoadPageKeypad(const KeypadElement& element);
    void CommitNumberKeypad(uint16_t box);
    void CloseNumberKeypadByKey(uint16_t box);
    void SendPlacedKeypadKey(uint8_t code);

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

    // Drawing elements.
    void ExecuteDrawElement(const WalkedFrame& element, uint16_t number);
    void DrawLineElement(const WalkedFrame& e);
    void DrawRectElement(const WalkedFrame& e);
    void DrawFilledRectElement(const WalkedFrame& e);
    void DrawPictureElement(const WalkedFrame& e);
    void DrawTextElement(const WalkedFrame& e);
    void LoadKeypadElement(const WalkedFrame& e);
    void LoadKeyboardElement(const WalkedFrame& e, uint16_t number);
    void SetFontElement(const WalkedFrame& e);
    void SetDrawModeElement(const WalkedFrame& e);
    void PrintAreaElement(const WalkedFrame& e);
    bool VectorFontUsable() const;

    ViewHost& host_;
    Edition edition_;
    ThreadSleeper threadSleeper_;
    Sleeper* sleeper_;
    std::span<const BodyClass> bodyClasses_;
    FrameAllocator allocateFrame_;
    std::unique_ptr<Clock> clock_;
    const CTavi_SimulateDoc* doc_ = nullptr;
    CTavi_SimulateDoc* watchedDoc_ = nullptr;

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

    // Frame buffer and module.
    std::vector<uint8_t> frame_;
    BitmapInfoHeader bitmapHeader_{};
    uint16_t width_ = 800;
    uint16_t height_ = 480;
    uint32_t stride_ = 0;
    uint8_t touchEnabled_ = 0;
    uint8_t resMode_ = 0;
    uint16_t startPage_ = kNoPage;
    uint32_t fileLoaded_ = 0;
    uint8_t screenPrintMode_ = 1;
    ViewPngMessages pngMessages_{host_}; // before the driver, which points at it
    CTavi_BackBMPDriver driver_;
    CTavi_NumberInputBox keypad_{driver_};

    // Controls and pages.
    std::vector<std::unique_ptr<CTavi_BodyGlo>> bodies_;
    uint16_t pageCount_ = 0;
    std::vector<PageRecord> pages_;
    std::span<const uint8_t> currentPageData_;
    std::span<const uint8_t> actionList_;
    uint16_t currentPage_ = kNoPage;
    bool pageShownSinceLoad_ = false;
    PageHistory history_;
    uint16_t keyboardElement_ = kNoIndex;
    std::optional<KeypadElement> pageKeypad_;
    std::optional<KeyboardElement> pageKeyboard_;
    ReportRing reports_;

    // Pop-ups and input.
    CTavi_StringInputBox keyboard_;
    PopupOwnerRecord popupOwner_;
    uint16_t popupRequest_ = kNoBody;
    std::vector<TouchKeyStep> touchKeySteps_;
    uint16_t keyFocus_ = kNoIndex;
    uint8_t numberKeyMode_ = 0;
    uint8_t pressed_ = 0;
};

} // namespace tavi
