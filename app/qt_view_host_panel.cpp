// The view's pushes into the control-panel pages.

#include "app/app_main_frame.h"
#include "app/control_panel_bar.h"
#include "app/ctrl_data_page.h"
#include "app/qt_view_host.h"

namespace tavi {
namespace {

CCtrlDataPage& CtrlData(CMainFrame& frame)
{
    return frame.ControlPanel().CtrlDataPage();
}

} // namespace

void QtViewHost::PanelSetFileLoaded(PanelPage page, bool loaded)
{
    if (page == PanelPage::CtrlData)
        CtrlData(frame_).SetFileLoaded(loaded);
}

void QtViewHost::PanelSetTouchMode(PanelPage page, uint8_t touch, uint8_t second)
{
    (void)second;
    if (page == PanelPage::CtrlData)
        CtrlData(frame_).SetTouchMode(touch);
}

void QtViewHost::PanelSetPortMode(PanelPage page, uint8_t mode, uint8_t connectPhase)
{
    (void)connectPhase;
    if (page == PanelPage::CtrlData)
        CtrlData(frame_).SetPortMode(mode);
}

void QtViewHost::PanelSetView(CTavi_SimulateView* view)
{
    viewOnPage_ = view != nullptr;
    CtrlData(frame_).SetView(view);
}

void QtViewHost::PanelRefreshLists()
{
    CtrlData(frame_).RefreshLists();
}

void QtViewHost::PanelUpdateGuiState(uint16_t page)
{
    (void)page;
    CtrlData(frame_).UpdateGuiState();
}

void QtViewHost::PanelRefreshValue(uint16_t id)
{
    CtrlData(frame_).RefreshValue(id);
}

CtrlDataFields QtViewHost::PanelCtrlDataFields() const
{
    return CtrlData(frame_).Fields();
}

} // namespace tavi
