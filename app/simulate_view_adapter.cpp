/*
 * Wraps CTavi_SimulateView as the main window's AppView. The constructor builds a QtViewHost on
 * the frame, makes the view with options for the edition and attaches the document. It then
 * registers as the control-data page's request target and routes the host's timer and serial-event
 * callbacks into the view. Menu commands and their states, panel requests, and mouse and key input
 * are forwarded to the view, and the destructor unregisters from the page.
 */
#include "app/simulate_view_adapter.h"

#include "app/app_main_frame.h"
#include "app/command_ids.h"
#include "app/control_panel_bar.h"
#include "app/ctrl_data_page.h"
#include "controls/module_keys.h"
#include "controls/press_state.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

ViewOptions OptionsFor(Edition edition)
{
    ViewOptions options;
    options.edition = edition;
    return options;
}

} // namespace

SimulateViewAdapter::SimulateViewAdapter(CMainFrame& frame, CTavi_SimulateDoc& document, Edition edition)
    : frame_(frame), host_(frame), view_(host_, OptionsFor(edition))
{
    view_.SetDocument(&document, CTavi_SimulateView::DocWatch::Yes);
    frame_.ControlPanel().CtrlDataPage().SetRequestTarget(this);
    // The lambdas capture this and are stored in host_, a member destroyed with this adapter, so
    // they do not outlive it.
    host_.onTimer = [this](uint32_t id) { view_.OnTimer(id); };
    host_.onSerialEvents = [this] { view_.DrainSerialEvents(); };
}

void SimulateViewAdapter::OnModuleKey(uint8_t key)
{
    // Module keys count only in soft simulation and are ignored in any other mode; a key arrives
    // as a click with 0 as the last argument.
    if (view_.SimulatorMode() == kSimulatorSoft)
        view_.OnKeyMsg(key, kKeyEventClick, 0);
}

SimulateViewAdapter::~SimulateViewAdapter()
{
    // Clearing the pointer stops the page from sending requests to this adapter once it is gone.
    frame_.ControlPanel().CtrlDataPage().SetRequestTarget(nullptr);
}

void SimulateViewAdapter::WriteValue(uint32_t value, const CtrlDataFields& fields)
{
    view_.OnPanelCmd(panel::WriteValue{value, fields});
}

void SimulateViewAdapter::Select(uint16_t id)
{
    view_.OnPanelCmd(panel::Select{id});
}

void SimulateViewAdapter::Deselect()
{
    // Deselecting is a Select of kNoBody, not a separate command.
    view_.OnPanelCmd(panel::Select{kNoBody});
}

void SimulateViewAdapter::SwitchPage(uint16_t page)
{
    view_.OnPanelCmd(panel::SwitchPage{page});
}

void SimulateViewAdapter::ReadValue(uint16_t id)
{
    view_.OnPanelCmd(panel::ReadValue{id});
}

bool SimulateViewAdapter::OnCommand(CommandId id)
{
    switch (id) {
    case kCmdSoftSimulate: view_.OnSoftSimulateMode(); return true;
    case kCmdOnlineDebug: view_.OnOnlineDebugMode(); return true;
    case kCmdModuleUsbDebug: view_.OnModuleUsbMode(); return true;
    case kCmdModuleUartDebug: view_.OnModuleUartMode(); return true;
    case kCmdSerialConfig: view_.OnSerialConfig(); return true;
    case kCmdOpenClosePort: view_.OnOpenClosePort(); return true;
    default: return false;
    }
}

CommandState SimulateViewAdapter::QueryCommand(CommandId id) const
{
    // Ids not listed stay disabled and unchecked. kCmdQorModeSelect has a state here, but
    // OnCommand returns false for it.
    MenuItemState state{false, false};
    switch (id) {
    case kCmdSoftSimulate: state = view_.OnUpdateSoftSimulateMode(); break;
    case kCmdOnlineDebug: state = view_.OnUpdateOnlineDebugMode(); break;
    case kCmdModuleUsbDebug: state = view_.OnUpdateModuleUsbMode(); break;
    case kCmdModuleUartDebug: state = view_.OnUpdateModuleUartMode(); break;
    // The serial-settings command takes MenuItemState's defaults instead of asking the view.
    case kCmdSerialConfig: state = MenuItemState{}; break;
    case kCmdOpenClosePort: state = view_.OnUpdateOpenClosePort(); break;
    case kCmdQorModeSelect: state = view_.OnUpdateQORModeSelect(); break;
    default: break;
    }
    return CommandState{state.enabled, state.checked};
}

FrameBufferRef SimulateViewAdapter::Frame() const
{
    std::span<const uint8_t> bits = view_.FrameBits();
    // An empty frame buffer gives a default FrameBufferRef.
    if (bits.empty())
        return {};
    // The reference points into the view's own bits, so it stays valid only while the view keeps
    // that buffer; the stride is widened to 64 bits.
    return FrameBufferRef{bits.data(), view_.Width(), view_.Height(), int64_t(view_.Stride())};
}

} // namespace tavi
