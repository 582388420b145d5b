// The control panel's on-line requests: the local effect on the simulated
// module, and the packet to the real module as the connection allows it
// (logged whether or not it is sent).

#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"

namespace tavi {

PanelAnswer CTavi_SimulateView::OnPanelErase(bool cSeries)
{
    uint64_t length = ctx_.doc ? ctx_.doc->FileLength() : 0;
    if (!ctx_.doc || !ctx_.module.fileLoaded || length > UINT32_MAX || !online_.AcceptsErase())
        return {};
    return {true, online_.StartDownload(ctx_.doc->ResourcePath(), uint32_t(length), cSeries)};
}

bool CTavi_SimulateView::OnPanelResetGui()
{
    bool sent = online_.SendReset();
    OnInitialUpdate();
    return sent;
}

bool CTavi_SimulateView::OnPanelKey(uint8_t code, uint8_t event)
{
    OnKeyMsg(code, event, 0);
    return online_.SendKey(code, event);
}

bool CTavi_SimulateView::OnPanelNumberKeys(bool on)
{
    numberKeyMode_ = on;
    return online_.SendNumberKeys(on);
}

bool CTavi_SimulateView::OnPanelSelect(uint16_t id)
{
    SelectBody(id, 0);
    return online_.SendSelect(id);
}

bool CTavi_SimulateView::OnPanelSwitchPage(uint16_t page)
{
    bool sent = online_.SendSwitchPage(page);
    GuiSwitch(page);
    PresentFrame();
    return sent;
}

// Over USB the module's own answer is not mirrored: the log shows the
// simulated control's answer beside the request.
bool CTavi_SimulateView::OnPanelReadValue(uint16_t id)
{
    bool sent = online_.SendReadValue(id);
    if (serial_.SimulatorMode() == kSimulatorUsbDebug)
        ReadBodyData(id, true);
    return sent;
}

} // namespace tavi
