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
    view_.SetDocument(&document);
    frame_.ControlPanel().CtrlDataPage().SetRequestTarget(this);
    host_.onTimer = [this](uint32_t id) { view_.OnTimer(id); };
    host_.onSerialEvents = [this] { view_.DrainSerialEvents(); };
}

void SimulateViewAdapter::OnModuleKey(uint8_t key)
{
    if (view_.SimulatorMode() == kSimulatorSoft)
        view_.OnKeyMsg(key, kKeyEventClick, 0);
}

SimulateViewAdapter::~SimulateViewAdapter()
{
    frame_.ControlPanel().CtrlDataPage().SetRequestTarget(nullptr);
}

// The panel's requests by their codes (simulator/online_protocol.h): the
// local effect and the packet to a real module, as the view carries them out.
intptr_t SimulateViewAdapter::OnPanelCmd(uint32_t code, intptr_t value)
{
    const uint32_t v = uint32_t(value);
    switch (code) {
    case kPanelConnect: view_.OnPanelConnect(); return 0;
    case kPanelErase: return view_.OnPanelErase(v == 1) ? 1 : 0;
    case kPanelResetGui: view_.OnPanelResetGui(); return 0;
    case kPanelKey: view_.OnPanelKey(uint8_t(v), uint8_t(v >> 8 & 3)); return 0;
    case kPanelNumberKeysOn: view_.OnPanelNumberKeys(true); return 0;
    case kPanelNumberKeysOff: view_.OnPanelNumberKeys(false); return 0;
    case kPanelWriteValue: view_.OnWriteBodyValue(v); return 0;
    case kPanelSelect: view_.OnPanelSelect(uint16_t(v)); return 0;
    case kPanelDeselect: view_.OnPanelSelect(kNoBody); return 0;
    case kPanelSwitchPage: view_.OnPanelSwitchPage(uint16_t(v)); return 0;
    case kPanelReadValue: view_.OnPanelReadValue(uint16_t(v)); return 0;
    case kPanelSyncClock: view_.OnPanelSyncClock(); return 0;
    case kPanelOpenClosePort: view_.OnOpenClosePort(); return 0;
    default: return 0;
    }
}

void SimulateViewAdapter::OnUDiskSettings(bool lock, const std::array<uint8_t, 8>& password)
{
    view_.Online().SendUDiskSettings(lock, password);
}

void SimulateViewAdapter::WriteValue(uint32_t value)
{
    OnPanelCmd(kPanelWriteValue, intptr_t(value));
}

void SimulateViewAdapter::Select(uint16_t id)
{
    OnPanelCmd(kPanelSelect, id);
}

void SimulateViewAdapter::Deselect()
{
    OnPanelCmd(kPanelDeselect, 0);
}

void SimulateViewAdapter::SwitchPage(uint16_t page)
{
    OnPanelCmd(kPanelSwitchPage, page);
}

void SimulateViewAdapter::ReadValue(uint16_t id)
{
    OnPanelCmd(kPanelReadValue, id);
}

bool SimulateViewAdapter::OnCommand(int id)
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

CommandState SimulateViewAdapter::QueryCommand(int id) const
{
    MenuItemState state{false, false};
    switch (id) {
    case kCmdSoftSimulate: state = view_.OnUpdateSoftSimulateMode(); break;
    case kCmdOnlineDebug: state = view_.OnUpdateOnlineDebugMode(); break;
    case kCmdModuleUsbDebug: state = view_.OnUpdateModuleUsbMode(); break;
    case kCmdModuleUartDebug: state = view_.OnUpdateModuleUartMode(); break;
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
    if (bits.empty())
        return {};
    return FrameBufferRef{bits.data(), view_.Width(), view_.Height(), int64_t(view_.Stride())};
}

} // namespace tavi
