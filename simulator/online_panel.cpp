// The control panel's on-line requests: the local effect on the simulated
// module, and the packet to the real module as the connection allows it
// (logged whether or not it is sent).

#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"

namespace tavi {

bool CTavi_SimulateView::OnPanelErase(bool cSeries)
{
    if (!ctx_.doc || !ctx_.module.fileLoaded)
        return false;
    uint64_t length = ctx_.doc->FileLength();
    if (length > UINT32_MAX)
        return false;
    return online_.StartDownload(ctx_.doc->ResourcePath(), uint32_t(length), cSeries);
}

void CTavi_SimulateView::OnPanelResetGui()
{
    online_.SendReset();
    OnInitialUpdate();
}

void CTavi_SimulateView::OnPanelKey(uint8_t code, uint8_t event)
{
    OnKeyMsg(code, event, 0);
    online_.SendKey(code, event);
}

void CTavi_SimulateView::OnPanelNumberKeys(bool on)
{
    numberKeyMode_ = on;
    online_.SendNumberKeys(on);
}

void CTavi_SimulateView::OnPanelSelect(uint16_t id)
{
    SelectBody(id, 0);
    online_.SendSelect(id);
}

void CTavi_SimulateView::OnPanelSwitchPage(uint16_t page)
{
    online_.SendSwitchPage(page);
    GuiSwitch(page);
    PresentFrame();
}

// Over USB the module's own answer is not mirrored: the log shows the
// simulated control's answer beside the request.
void CTavi_SimulateView::OnPanelReadValue(uint16_t id)
{
    online_.SendReadValue(id);
    if (serial_.SimulatorMode() == kSimulatorUsbDebug)
        ReadBodyData(id, true);
}

} // namespace tavi
