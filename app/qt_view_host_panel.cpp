// The view's pushes into the control-panel pages.

#include "app/app_main_frame.h"
#include "app/control_panel_bar.h"
#include "app/ctrl_data_page.h"
#include "app/download_page.h"
#include "app/key_pages.h"
#include "app/qt_view_host.h"

namespace tavi {
namespace {

// Shorthand for the control-data page, reached through the frame's ControlPanel() accessor, while
// the other pages below are reached through Panel().
CCtrlDataPage& CtrlData(CMainFrame& frame)
{
    return frame.ControlPanel().CtrlDataPage();
}

} // namespace

void QtViewHost::PanelSetFileLoaded(PanelPage page, bool loaded)
{
    // Only the download and control-data pages take the loaded flag; any other page value changes
    // nothing.
    if (page == PanelPage::Download)
        frame_.Panel().DownloadPage().SetFileLoaded(loaded);
    else if (page == PanelPage::CtrlData)
        CtrlData(frame_).SetFileLoaded(loaded);
}

void QtViewHost::PanelSetTouchMode(PanelPage page, uint8_t touch, uint8_t second)
{
    CControlPanelBar& panel = frame_.Panel();
    // The download and control-key pages take both bytes; the numeric-key and control-data pages
    // take only touch, so second is dropped for them.
    switch (page) {
    case PanelPage::Download: panel.DownloadPage().SetTouchMode(touch, second); break;
    case PanelPage::CtrlKey: panel.CtrlKeyPage().SetTouchMode(touch, second); break;
    case PanelPage::NumKey: panel.NumKeyPage().SetTouchMode(touch); break;
    case PanelPage::CtrlData: CtrlData(frame_).SetTouchMode(touch); break;
    }
}

void QtViewHost::PanelSetPortMode(PanelPage page, uint8_t mode, uint8_t connectPhase)
{
    CControlPanelBar& panel = frame_.Panel();
    // Only the download page takes the connect phase; the other three pages get the mode alone.
    switch (page) {
    case PanelPage::Download: panel.DownloadPage().SetPortMode(mode, connectPhase); break;
    case PanelPage::CtrlKey: panel.CtrlKeyPage().SetPortMode(mode); break;
    case PanelPage::NumKey: panel.NumKeyPage().SetPortMode(mode); break;
    case PanelPage::CtrlData: CtrlData(frame_).SetPortMode(mode); break;
    }
}

void QtViewHost::PanelShowHandshakeProgress(uint8_t attempt)
{
    // The handshake, write-progress, failure and connect-end reports below all go to the download
    // page alone.
    frame_.Panel().DownloadPage().ShowHandshakeProgress(attempt);
}

// The page answers with the erase request when the open file fits.
void QtViewHost::PanelOnHandshakeAnswer(const HandshakeAnswer& answer)
{
    frame_.Panel().DownloadPage().OnHandshakeAnswer(answer);
}

void QtViewHost::PanelShowWriteProgress(uint32_t bytesSent)
{
    frame_.Panel().DownloadPage().ShowWriteProgress(bytesSent);
}

void QtViewHost::PanelShowDownloadFailed(uint32_t bytesSent)
{
    frame_.Panel().DownloadPage().ShowDownloadFailed(bytesSent);
}

void QtViewHost::PanelShowConnectEnded(ConnectEnd why)
{
    frame_.Panel().DownloadPage().ShowConnectEnded(why);
}

void QtViewHost::PanelSetView(CTavi_SimulateView* view)
{
    // The control-data page gets the pointer as given, null included.
    CtrlData(frame_).SetView(view);
}

void QtViewHost::PanelRefreshLists()
{
    CtrlData(frame_).RefreshLists();
}

void QtViewHost::PanelUpdateGuiState(uint16_t page)
{
    (void)page;
    // The page number is not used: the control-data page updates its state as a whole.
    CtrlData(frame_).UpdateGuiState();
}

void QtViewHost::PanelRefreshValue(uint16_t id)
{
    // Only the one value with this id is refreshed on the control-data page.
    CtrlData(frame_).RefreshValue(id);
}

} // namespace tavi
