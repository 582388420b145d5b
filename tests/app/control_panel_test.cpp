// The control panel in the main window: its tabs, its size, the channel its
// pages send through and the view's pushes reaching the pages.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QPushButton>
#include <QTabWidget>

#include "app/app_main_frame.h"
#include "app/control_panel_bar.h"
#include "app/ctrl_data_page.h"
#include "app/download_page.h"
#include "app/frame_panel_commands.h"
#include "app/key_pages.h"
#include "app/qt_view_host.h"
#include "tests/app/app_test_support.h"
#include "tests/app/panel_test_support.h"

namespace tavi::test {
namespace {

// Collects the tab texts in index order, for comparing against the expected caption list.
QStringList TabCaptions(const QTabWidget& tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs.count(); ++i)
        captions << tabs.tabText(i);
    return captions;
}

TEST(ControlPanel, TabsInOrderWithTheProgrammingPageFirst)
{
    EnsureQtApp();
    CMainFrame zh(LocaleOf(Edition::Chinese));
    // The captions come from the edition passed to `LocaleOf`, so the two frames get different
    // texts for the same four pages.
    EXPECT_EQ(TabCaptions(zh.Panel().Tabs()), (QStringList{"下载资源", "控制按键", "数字按键", "控件设置"}));
    CMainFrame en(LocaleOf(Edition::English));
    CControlPanelBar& panel = en.Panel();
    EXPECT_EQ(TabCaptions(panel.Tabs()), (QStringList{"Prog", "Contral key", "Number key", "GUI/Ctrl"}));
    // The programming page is the current tab right after construction, and pages 1-3 sit at their
    // indexes in this order.
    EXPECT_EQ(panel.Tabs().currentWidget(), &panel.DownloadPage());
    EXPECT_EQ(panel.Tabs().widget(1), &panel.CtrlKeyPage());
    EXPECT_EQ(panel.Tabs().widget(2), &panel.NumKeyPage());
    EXPECT_EQ(panel.Tabs().widget(3), static_cast<QWidget*>(&panel.CtrlDataPage()));
    // The dock's widget is the panel object itself.
    EXPECT_EQ(en.ControlPanelDock()->widget(), &panel);
}

TEST(ControlPanel, SizeFromTheClientArea)
{
    struct Case {
        int clientWidth;
        Edition edition;
        int width;
    };
    // The expected widths fit a quarter of the client width, but not below 300 (Chinese) or 315
    // (English). For example, 1260/4 = 315 in both editions, while 1000/4 = 250 is raised to 300
    // or 315. A client height of 600 gives a height of 555 in every row.
    const Case cases[] = {
        {1000, Edition::Chinese, 300}, {1000, Edition::English, 315}, {2000, Edition::Chinese, 500},
        {2000, Edition::English, 500}, {1260, Edition::Chinese, 315}, {1260, Edition::English, 315},
        {1203, Edition::Chinese, 300},  // 300.75 rounds down
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlPanelSize(QSize(c.clientWidth, 600), c.edition), QSize(c.width, 555)) << c.clientWidth;
}

TEST(ControlPanel, FloatingPanelTakesItsSize)
{
    EnsureQtApp();
    CMainFrame frame(LocaleOf(Edition::English));
    // Leaving any maximized state lets `resize` set the frame to 1600x800 before the dock floats.
    frame.setWindowState(Qt::WindowNoState);
    frame.resize(1600, 800);
    frame.show();
    frame.ControlPanelDock()->setFloating(true);
    // Once it floats, the dock's size is computed from the whole frame size.
    EXPECT_EQ(frame.ControlPanelDock()->size(), ControlPanelSize(frame.size(), Edition::English));
}

// What the pages send reaches the view as the panel channel's code and value.
TEST(ControlPanel, RequestsReachTheViewAsCodeAndValue)
{
    EnsureQtApp();
    CMainFrame frame(LocaleOf(Edition::English));
    FakeView view;
    frame.SetView(&view);
    FramePanelCommands commands(frame);
    commands.Connect(2);
    commands.Erase(true);
    commands.Erase(false);
    commands.ResetGui();
    commands.Key(0x5A, PanelKeyEvent::Press);
    commands.Key(0x5A, PanelKeyEvent::Release);
    commands.Key(0x31, PanelKeyEvent::Click);
    commands.NumberKeys(true);
    commands.NumberKeys(false);
    commands.SyncClock();
    commands.OpenClosePort();
    const UDiskPassword password{'1', '2', '3', '4', '5', '6', '7', '8'};
    commands.UDisk(true, password);
    commands.UDisk(false, password);
    using Cmd = std::pair<uint32_t, intptr_t>;
    // Each call becomes one pair of code and value. Erase passes its flag as 1 or 0. A key press
    // puts 2, and a release puts 1, above the key byte: 0x200|0x5A = 0x25A and 0x100|0x5A = 0x15A.
    // A click sends the bare key 0x31. The two U-disk calls add no pair here and reach the view
    // only through `uDisk`.
    EXPECT_EQ(view.panelCmds, (std::vector<Cmd>{{1, 2},
                                                {2, 1},
                                                {2, 0},
                                                {3, 0},
                                                {4, 0x25A},
                                                {4, 0x15A},
                                                {4, 0x31},
                                                {5, 0},
                                                {6, 0},
                                                {15, 0},
                                                {103, 0}}));
    using UDisk = std::pair<bool, std::array<uint8_t, 8>>;
    EXPECT_EQ(view.uDisk, (std::vector<UDisk>{{true, password}, {false, password}}))
        << "lock and unlock carry the password with the request";
}

TEST(ControlPanel, PagesButtonsGoThroughTheMainWindow)
{
    EnsureQtApp();
    CMainFrame frame(LocaleOf(Edition::English));
    FakeView view;
    frame.SetView(&view);
    CDownloadPage& page = frame.Panel().DownloadPage();
    // The port mode is set first so the button is enabled; the connect request then carries the
    // mode, 2.
    page.SetPortMode(2, 0);
    page.Button(kBtnConnect).click();
    frame.Panel().NumKeyPage().SetPortMode(1);
    // With port mode 1 set, button 1037 sends code 4 with value 0x30, a bare key with no press or
    // release bits.
    frame.Panel().NumKeyPage().Button(1037)->click();
    using Cmd = std::pair<uint32_t, intptr_t>;
    EXPECT_EQ(view.panelCmds, (std::vector<Cmd>{{1, 2}, {4, 0x30}}));
}

// The view's pushes, in its order, reach the pages through the program's host.
TEST(ControlPanel, ViewPushesReachThePages)
{
    EnsureQtApp();
    CMainFrame frame(LocaleOf(Edition::English));
    QtViewHost host(frame);
    CControlPanelBar& panel = frame.Panel();
    // Loads the file and puts every page in touch mode 0 and port mode 1, which enables the
    // connect and key buttons checked below.
    host.PanelSetFileLoaded(PanelPage::Download, true);
    for (PanelPage page : {PanelPage::Download, PanelPage::CtrlKey, PanelPage::NumKey, PanelPage::CtrlData})
        host.PanelSetTouchMode(page, 0, 0);
    for (PanelPage page : {PanelPage::Download, PanelPage::CtrlKey, PanelPage::NumKey, PanelPage::CtrlData})
        host.PanelSetPortMode(page, 1, 0);
    EXPECT_TRUE(panel.DownloadPage().Button(kBtnConnect).isEnabled());
    EXPECT_TRUE(panel.CtrlKeyPage().Button(1021)->isEnabled());
    EXPECT_TRUE(panel.NumKeyPage().Button(1028)->isEnabled());

    // Touch mode 1 disables buttons 1021 and 1028 on the two key pages.
    host.PanelSetTouchMode(PanelPage::CtrlKey, 1, 0);
    host.PanelSetTouchMode(PanelPage::NumKey, 1, 0);
    EXPECT_FALSE(panel.CtrlKeyPage().Button(1021)->isEnabled());
    EXPECT_FALSE(panel.NumKeyPage().Button(1028)->isEnabled());

    host.PanelShowHandshakeProgress(3);
    EXPECT_EQ(panel.DownloadPage().ProgressText(), "Sending handshake packet check module...(50)3");

    // The on-line connection's pushes: the module's answer, progress, a failed write.
    ResourceSummary summary;
    summary.fileOpen = 1;
    summary.fileSize = 8192;
    // The summary shows before the answer arrives, as happens when the file is opened before the
    // handshake.
    frame.ShowResourceSummary(summary);
    HandshakeAnswer answer;
    answer.moduleType = 0xBBBB0000u | 700;
    answer.capacity = 1 << 20;
    host.PanelOnHandshakeAnswer(answer);
    EXPECT_TRUE(panel.DownloadPage().LastAnswer().has_value());
    EXPECT_EQ(panel.DownloadPage().LastAnswer()->ModelNumber(), 7);
    // The expected texts fit a count in units of 1024 bytes: 2048 shows 2 and 3072 shows 3.
    host.PanelShowWriteProgress(2048);
    EXPECT_EQ(panel.DownloadPage().ProgressText(), "Data programming...2");
    host.PanelShowDownloadFailed(3072);
    EXPECT_EQ(panel.DownloadPage().ProgressText(), "Data programming failed...3");
}

TEST(ControlPanel, DocumentSummaryReachesTheProgrammingPage)
{
    EnsureQtApp();
    CMainFrame frame(LocaleOf(Edition::English));
    ResourceSummary summary;
    summary.fileOpen = 1;
    summary.fileSize = 2 * 1048576;
    frame.ShowResourceSummary(summary);
    // 2 * 1048576 = 2097152 bytes, shown both as 2M and as the exact count.
    EXPECT_TRUE(frame.Panel().DownloadPage().SummaryText().contains("tvr file size:2M Bytes(2097152Bytes)"));
}

} // namespace
} // namespace tavi::test
