// The main window: menu, accelerators, toolbar, status panes, the two docks
// and the forwarding of panel requests to the view.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QToolButton>
#include <QDockWidget>
#include <QLabel>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include "app/app_main_frame.h"
#include "app/comm_log_dlg.h"
#include "app/dialog_host_bar.h"
#include "app/log_bar_grip.h"
#include "app/qt_view_host.h"
#include "app/command_ids.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// Walks the menu depth-first and writes one line per visible action: "-" for a separator, "popup"
// and the caption for a submenu followed by its items indented two more spaces, otherwise the
// command id from the action's data and its caption. Hidden actions are skipped, so the listing
// shows only what the user sees.
void ListMenu(const QList<QAction*>& actions, const QString& indent, QStringList& out)
{
    for (QAction* action : actions) {
        if (!action->isVisible()) {
            continue;
        }
        if (action->isSeparator()) {
            out << indent + "-";
        } else if (action->menu()) {
            out << indent + "popup " + action->text();
            ListMenu(action->menu()->actions(), indent + "  ", out);
        } else {
            out << indent + QString::number(action->data().toInt()) + " " + action->text();
        }
    }
}

// Starts at the menu bar with no indent.
QStringList MenuListing(CMainFrame& frame)
{
    QStringList out;
    ListMenu(frame.menuBar()->actions(), QString(), out);
    return out;
}

TEST(MainFrameMenu, EnglishOrderCaptionsAndSeparators)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    // The shortcut is part of the caption after a tab ("\tCtrl+O"), as shown in the menu; the
    // port-selection popup holds the two module debugging modes 32776 and 32777.
    EXPECT_EQ(MenuListing(frame), (QStringList{
                                      "popup File(&F)",
                                      "  57601 Open(&O)...\tCtrl+O",
                                      "  -",
                                      "  57616 Recent documents",
                                      "  -",
                                      "  57665 Exit(&X)",
                                      "popup Config(&V)",
                                      "  32771 Soft Simulate Mode",
                                      "  32774 On Line Debug Mode",
                                      "  popup On Line Debug Mode ComPort Sel",
                                      "    32776 Module USB debugging mode",
                                      "    32777 Module UART debugging mode",
                                      "  -",
                                      "  32772 Serial port config",
                                      "  32773 Open/Close Serial Port",
                                      "  -",
                                      "  59392 Toolbar(&T)",
                                      "  59393 Status Bar(&S)",
                                      "  -",
                                      "  32778 QOR Mode Select",
                                      "popup about(&H)",
                                      "  57664 about Tavi_Simulate(&A)...",
                                  }));
}

TEST(MainFrameMenu, ChineseCaptions)
{
    EnsureQtApp();
    CMainFrame frame({Edition::Chinese, UiLanguage::Chinese});
    // Same ids, order and separators as the English menu; only the captions change with the UI
    // language.
    EXPECT_EQ(MenuListing(frame), (QStringList{
                                      "popup 文件(&F)",
                                      "  57601 打开(&O)...\tCtrl+O",
                                      "  -",
                                      "  57616 最近文件",
                                      "  -",
                                      "  57665 退出(&X)",
                                      "popup 选项(&V)",
                                      "  32771 软件模拟模式(Soft Simulate Mode)",
                                      "  32774 在线联调模式(On Line Debug Mode)",
                                      "  popup 在线联调模式端口选择",
                                      "    32776 模块USB同步联调模式",
                                      "    32777 模块UART接口联调模式",
                                      "  -",
                                      "  32772 串口配置",
                                      "  32773 打开/关闭串口",
                                      "  -",
                                      "  59392 工具栏(&T)",
                                      "  59393 状态栏(&S)",
                                      "  -",
                                      "  32778 QOR模式选择(QOR Mode Select)",
                                      "popup 帮助(&H)",
                                      "  57664 关于 Tavi_Simulate(&A)...",
                                  }));
}

// The Chinese edition's English menus still name Tavi_Simulate; its title is QOR_Simulate.
TEST(MainFrameMenu, ChineseEditionInEnglish)
{
    EnsureQtApp();
    CMainFrame frame({Edition::Chinese, UiLanguage::English});
    // The about caption names Tavi_Simulate in both editions, but the title follows the document
    // title field, which is QOR_Simulate for the Chinese edition shown in English, as in the
    // edition texts test.
    EXPECT_EQ(frame.Action(kCmdAppAbout)->text(), "about Tavi_Simulate(&A)...");
    EXPECT_EQ(frame.windowTitle(), "Untitled - QOR_Simulate");
    CMainFrame chinese({Edition::Chinese, UiLanguage::Chinese});
    EXPECT_EQ(chinese.windowTitle(), "无标题 - Tavi_Simulate");
}

TEST(MainFrameMenu, ViewCommandsFollowTheViewAndQorModeStaysDisabled)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    // Without a view each of these view-driven commands is disabled.
    for (int id : {kCmdSoftSimulate, kCmdOnlineDebug, kCmdModuleUsbDebug, kCmdSerialConfig, kCmdOpenClosePort}) {
        EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;  // no view
    }
    FakeView view;
    // Each entry is the view's answer for one command, enabled first and checked second; commands
    // the view does not list, such as 32777, stay disabled.
    view.states[kCmdSoftSimulate] = {true, true};
    view.states[kCmdOpenClosePort] = {true, false};
    view.states[kCmdQorModeSelect] = {true, true};
    frame.SetView(&view);
    EXPECT_TRUE(frame.Action(kCmdSoftSimulate)->isEnabled());
    EXPECT_TRUE(frame.Action(kCmdSoftSimulate)->isChecked());
    EXPECT_TRUE(frame.Action(kCmdOpenClosePort)->isEnabled());
    EXPECT_FALSE(frame.Action(kCmdOpenClosePort)->isChecked());
    EXPECT_FALSE(frame.Action(kCmdModuleUartDebug)->isEnabled());
    // The frame keeps the QOR mode command disabled and unchecked even though the view reports it
    // enabled and checked.
    EXPECT_FALSE(frame.Action(kCmdQorModeSelect)->isEnabled());
    EXPECT_FALSE(frame.Action(kCmdQorModeSelect)->isChecked());

    // Triggering an action passes its command id on to the view.
    frame.Action(kCmdOpenClosePort)->trigger();
    EXPECT_EQ(view.commands, std::vector<int>{kCmdOpenClosePort});
    // The view is destroyed before the frame at the end of the test, so it is detached first and
    // the frame holds no pointer to it once it is gone.
    frame.SetView(nullptr);
}

TEST(MainFrameMenu, StatusTipsGoToPaneZero)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    EXPECT_EQ(frame.PaneText(0), "Ready");
    // showStatusText sends a QStatusTipEvent; the frame writes the tip into pane 0 instead of the
    // status bar's temporary message, which stays empty.
    frame.Action(kCmdFileOpen)->showStatusText(frame.menuBar());
    EXPECT_EQ(frame.PaneText(0), "Open an existing Res File");
    EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());
    // An empty status tip, as Qt sends when the pointer leaves an item, puts "Ready" back in pane
    // 0.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(frame.menuBar(), &leave);
    EXPECT_EQ(frame.PaneText(0), "Ready");
    // The tooltip and status tip come from the same text table as the menu captions.
    EXPECT_EQ(frame.Action(kCmdCommDataView)->toolTip(), "Communication data observation");
    EXPECT_EQ(frame.Action(kCmdAppExit)->statusTip(), "Exit");
}

TEST(MainFrameStatus, PaneWidthsAndTexts)
{
    EnsureQtApp();
    CMainFrame frame({Edition::Chinese, UiLanguage::Chinese});
    frame.show();
    // Only direct children are counted, so labels inside other status bar widgets do not add
    // panes.
    const QList<QLabel*> panes = frame.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), 4);
    // Pane 0 is 200 wide and pane 1 80; pane 2 is at least 70 and stretches into the room left
    // over.
    EXPECT_EQ(panes[0]->width(), 200);
    EXPECT_EQ(panes[1]->width(), 80);
    EXPECT_GE(panes[2]->width(), 70);
    EXPECT_GT(panes[2]->width(), panes[3]->width());  // pane 2 takes the free room
    EXPECT_EQ(frame.PaneText(0), "就绪");
    // Empty panes hold a single space rather than an empty string.
    EXPECT_EQ(frame.PaneText(1), " ");
    EXPECT_EQ(frame.PaneText(2), " ");
    frame.SetPortStatusText("/dev/ttyUSB0 Open OK!  115200bps");
    EXPECT_EQ(frame.PaneText(2), "/dev/ttyUSB0 Open OK!  115200bps");
}

TEST(MainFrameWindow, StartsAt1000By600Maximised)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    // The frame is not shown, so size() is still the requested 1000 by 600 while the maximised
    // flag is already set.
    EXPECT_EQ(frame.size(), QSize(1000, 600));
    EXPECT_TRUE(frame.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(frame.acceptDrops());
}

// A source that proposes a move deletes its file when it sees MoveAction come
// back: entering and dropping both answer with a copy.
TEST(MainFrameWindow, AFileDropIsTakenAsACopy)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    QSignalSpy dropped(&frame, &CMainFrame::FilesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/user.tvr"))});
    const QPointF at(10, 10);
    // The source offers both move and copy, so the frame can choose between them.
    const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;

    // Shift makes the move the proposed action.
    QDragEnterEvent enter(at.toPoint(), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    // Checked first so the test really covers a proposed move.
    ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The frame accepts the enter but answers with copy in place of the proposed move.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);

    QDropEvent drop(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&frame, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    // One FilesDropped signal carries the dropped URLs as local file paths.
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped[0][0].toStringList(), QStringList{QStringLiteral("/tmp/user.tvr")});
}

TEST(MainFrameToolBar, OpenSeparatorLogButtonAndToggles)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    frame.show();
    const QList<QAction*> buttons = frame.ToolBar()->actions();
    // Three toolbar items: Open, a separator and the communication data button; Open carries an
    // icon.
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0], frame.Action(kCmdFileOpen));
    EXPECT_TRUE(buttons[1]->isSeparator());
    EXPECT_EQ(buttons[2], frame.Action(kCmdCommDataView));
    EXPECT_FALSE(buttons[0]->icon().isNull());
    EXPECT_EQ(frame.toolBarArea(frame.ToolBar()), Qt::TopToolBarArea);

    // The toolbar toggle starts checked, hides and shows the toolbar, and its check mark follows.
    QAction* toolbar = frame.Action(kCmdViewToolbar);
    EXPECT_TRUE(toolbar->isChecked());
    toolbar->trigger();
    EXPECT_TRUE(frame.ToolBar()->isHidden());
    EXPECT_FALSE(toolbar->isChecked());
    toolbar->trigger();
    EXPECT_FALSE(frame.ToolBar()->isHidden());
    QAction* status = frame.Action(kCmdViewStatusBar);
    // The status bar toggle works the same way.
    status->trigger();
    EXPECT_TRUE(frame.statusBar()->isHidden());
    EXPECT_FALSE(status->isChecked());
}

// An edition and whether Ctrl+N and Ctrl+O are bound in it.
struct AcceleratorCase {
    Edition edition;
    bool bound;
};

// Test names and failure messages show the edition, not the bytes.
void PrintTo(const AcceleratorCase& c, std::ostream* os)
{
    *os << (c.edition == Edition::Chinese ? "Chinese" : "English");
}

class Accelerators : public ::testing::TestWithParam<AcceleratorCase> {};

TEST_P(Accelerators, CtrlOAndCtrlNInTheChineseEditionOnly)
{
    EnsureQtApp();
    const AcceleratorCase c = GetParam();
    // The UI language is English in both cases, so only the edition varies.
    CMainFrame frame({c.edition, UiLanguage::English});
    QSignalSpy newFile(&frame, &CMainFrame::NewFileRequested);
    QSignalSpy openFile(&frame, &CMainFrame::OpenFileRequested);
    frame.show();
    // Shortcuts fire only for the active window, so the frame is made active before the keys are
    // sent.
    QApplication::setActiveWindow(&frame);
    // No menu item shows a New command, so only the accelerator can raise NewFileRequested.
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(newFile.count(), c.bound ? 1 : 0);
    // The English menu still prints Ctrl+O in the Open caption, yet the key does nothing in the
    // English edition: the caption text and the shortcut are separate.
    EXPECT_EQ(openFile.count(), c.bound ? 1 : 0);
    // No other key is taken from the text fields.
    for (QAction* action : frame.findChildren<QAction*>()) {
        // Every action's id is read from its data, and each one other than Open and New must have
        // an empty shortcut.
        const int id = action->data().toInt();
        if (id != kCmdFileOpen && id != kCmdFileNew) {
            EXPECT_TRUE(action->shortcut().isEmpty()) << id;
        }
    }
}

// The Chinese edition binds both keys, the English edition neither.
INSTANTIATE_TEST_SUITE_P(Editions, Accelerators,
                         ::testing::Values(AcceleratorCase{Edition::Chinese, true},
                                           AcceleratorCase{Edition::English, false}));

TEST(MainFrameDocks, LogStartsHiddenAndTheButtonToggles)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    frame.show();
    QDockWidget* log = frame.LogDock();
    // The log dock's title is "CoolBar Demo"; it sits in the bottom area and starts hidden, with
    // LogShown false.
    EXPECT_EQ(log->windowTitle(), "CoolBar Demo");
    EXPECT_EQ(frame.dockWidgetArea(log), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(frame.LogShown());
    EXPECT_FALSE(log->isVisible());

    QAction* button = frame.Action(kCmdCommDataView);
    // The communication data button shows the log on one press and hides it on the next, and
    // LogShown follows.
    button->trigger();
    EXPECT_TRUE(frame.LogShown());
    EXPECT_TRUE(log->isVisible());
    button->trigger();
    EXPECT_FALSE(frame.LogShown());
    EXPECT_FALSE(log->isVisible());
}

TEST(MainFrameDocks, ClosedByItsCloseBoxOnePressShowsItAgain)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    frame.show();
    QDockWidget* log = frame.LogDock();
    // Checked docked and floating, since closing a floating dock goes through its own window.
    for (bool floating : {false, true}) {
        frame.OnCommDataView();
        log->setFloating(floating);
        ASSERT_TRUE(frame.LogShown());
        // The close button is found by its object name.
        auto* close = log->findChild<QAbstractButton*>("closeBox");
        ASSERT_NE(close, nullptr);
        close->click();
        // The close box clears LogShown, so the next OnCommDataView shows the log instead of
        // needing a hide first.
        EXPECT_FALSE(frame.LogShown()) << floating;
        frame.OnCommDataView();
        EXPECT_TRUE(frame.LogShown()) << floating;
        EXPECT_TRUE(log->isVisible()) << floating;
        // Hidden again, so the next round starts from the same state.
        frame.OnCommDataView();
    }
}

// The log's title runs down its side while it lies across the window; it
// never shares a tabbed area with the control panel.
TEST(MainFrameDocks, LogTitleFollowsItsSideAndTheLogIsNeverTabbed)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    frame.show();
    frame.OnCommDataView();
    QDockWidget* log = frame.LogDock();
    // The dock's widget is the communication log dialog, which may shrink to 32 by 32.
    EXPECT_EQ(log->widget(), static_cast<QWidget*>(&frame.LogDlg()));
    EXPECT_EQ(frame.LogDlg().minimumSize(), QSize(32, 32));
    // Tabbed docks are off for the whole window.
    EXPECT_FALSE(frame.dockOptions().testFlag(QMainWindow::AllowTabbedDocks));
    // In the top and bottom areas the title bar is vertical, along the side; in the left and right
    // areas it is horizontal. The log stays closable in every area.
    const struct {
        Qt::DockWidgetArea area;
        bool vertical;
    } sides[] = {{Qt::BottomDockWidgetArea, true},
                 {Qt::LeftDockWidgetArea, false},
                 {Qt::TopDockWidgetArea, true},
                 {Qt::RightDockWidgetArea, false}};
    for (const auto& side : sides) {
        // addDockWidget moves the existing dock to the new area.
        frame.addDockWidget(side.area, log);
        EXPECT_EQ(log->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar), side.vertical) << side.area;
        EXPECT_TRUE(log->features().testFlag(QDockWidget::DockWidgetClosable));
    }
}

// The log bar opens at its own height across the window, goes down to 32 and
// keeps what the user made of it; floated, it lies over the lower part of
// the view area, not over the control panel and not across the screen.
struct LogBarFixture {
    LogBarFixture()
    {
        EnsureQtApp();
        frame.show();
        frame.OnCommDataView();
        Settle();
    }
    // Three rounds of events, so events posted while handling earlier ones, such as layout
    // requests, are handled before the checks.
    void Settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
    QRect ViewArea() const
    {
        QWidget* view = frame.centralWidget();
        // Global coordinates, to compare with the floating bar's geometry, which is a top-level
        // window's.
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    }

    CMainFrame frame{{Edition::English, UiLanguage::English}};
    // Bound once after the frame is built, which the declaration order ensures; LogDock's pointer
    // is a CDialogHostBar.
    CDialogHostBar& bar = *frame.LogDock();
};

TEST(MainFrameLogBar, OpensAtItsHeightAndGoesDownTo32)
{
    LogBarFixture f;
    EXPECT_EQ(f.bar.height(), CDialogHostBar::kOpenSize);
    // The height asked for is taken as is, and HorizontalHeight records it as the height across
    // the window.
    f.frame.resizeDocks({&f.bar}, {250}, Qt::Vertical);
    f.Settle();
    EXPECT_EQ(f.bar.height(), 250);
    EXPECT_EQ(f.bar.HorizontalHeight(), 250);
    // Asking for 5, below the minimum, gives kMinimumSize; the size hint reports the same minimum.
    f.frame.resizeDocks({&f.bar}, {5}, Qt::Vertical);
    f.Settle();
    EXPECT_EQ(f.bar.height(), CDialogHostBar::kMinimumSize);
    EXPECT_EQ(f.bar.minimumSizeHint().height(), CDialogHostBar::kMinimumSize);

    // Hidden and shown, floated and docked again: the height stays the user's.
    f.frame.OnCommDataView();
    f.frame.OnCommDataView();
    f.bar.setFloating(true);
    f.Settle();
    f.bar.setFloating(false);
    f.Settle();
    // Neither hiding nor floating resets the height to kOpenSize.
    EXPECT_EQ(f.bar.height(), CDialogHostBar::kMinimumSize);
}

TEST(MainFrameLogBar, DockedAtASideItTakesItsSideWidth)
{
    LogBarFixture f;
    // At a side the bar opens at kOpenSize wide; back at the bottom it is kOpenSize high.
    f.frame.addDockWidget(Qt::LeftDockWidgetArea, &f.bar);
    f.Settle();
    EXPECT_EQ(f.bar.width(), CDialogHostBar::kOpenSize);
    f.frame.addDockWidget(Qt::BottomDockWidgetArea, &f.bar);
    f.Settle();
    EXPECT_EQ(f.bar.height(), CDialogHostBar::kOpenSize);
}

TEST(MainFrameLogBar, FloatedOverTheViewAreaAndKeepsItsFloatingSize)
{
    LogBarFixture f;
    // The grip's toggle button floats the bar.
    f.bar.Grip().ToggleButton()->click();
    f.Settle();
    ASSERT_TRUE(f.bar.isFloating());
    const QRect floating = f.bar.geometry();
    // The geometry applied is the one FloatingGeometry reports.
    EXPECT_EQ(floating, f.bar.FloatingGeometry());
    const QRect view = f.ViewArea();
    // The floating bar lies within the view area's left, right and bottom edges, and is narrower
    // than the screen's free area.
    EXPECT_GE(floating.left(), view.left());
    EXPECT_LE(floating.right(), view.right()) << "not over the control panel";
    EXPECT_LE(floating.bottom(), view.bottom());
    EXPECT_LT(floating.width(), f.frame.screen()->availableGeometry().width());
    // Its height is the open height plus the grip's height.
    EXPECT_EQ(floating.height(), CDialogHostBar::kOpenSize + f.bar.Grip().height());

    // The floating size the user gives it, 420 by 150, is kept while the bar is docked.
    f.bar.resize(420, 150);
    f.Settle();
    f.bar.Grip().ToggleButton()->click();
    f.Settle();
    EXPECT_FALSE(f.bar.isFloating());
    // Docked again it takes kOpenSize, since the docked height was never changed.
    EXPECT_EQ(f.bar.height(), CDialogHostBar::kOpenSize) << "docked, it has its docked height again";
    f.bar.setFloating(true);
    f.Settle();
    EXPECT_EQ(f.bar.size(), QSize(420, 150));

    // Shown again floating (as at the end of a drag, after the docking gave it
    // a size of its own) it keeps its floating size and its place.
    const QPoint place = f.bar.pos();
    // A resize while hidden is undone when the bar is shown again floating: size and position come
    // back.
    f.bar.hide();
    f.bar.resize(300, 90);
    f.bar.show();
    f.Settle();
    EXPECT_EQ(f.bar.size(), QSize(420, 150));
    EXPECT_EQ(f.bar.pos(), place);
}

// The grip runs down the left side across the window and asks for no length.
TEST(MainFrameLogBar, TheGripLiesAlongTheTitleSide)
{
    LogBarFixture f;
    LogBarGrip& grip = f.bar.Grip();
    // The grip is the title bar widget: across the window it is kThickness wide and as high as the
    // bar, with no minimum height, and the close box lies above the toggle button.
    EXPECT_EQ(f.bar.titleBarWidget(), &grip);
    EXPECT_EQ(grip.width(), LogBarGrip::kThickness);
    EXPECT_EQ(grip.height(), f.bar.height());
    EXPECT_EQ(grip.minimumSizeHint().height(), 0);
    EXPECT_LT(grip.CloseBox()->geometry().bottom(), grip.ToggleButton()->geometry().top());
    // At the right side the grip turns horizontal: kThickness high, as wide as the bar, with the
    // close box to the right of the toggle button.
    f.frame.addDockWidget(Qt::RightDockWidgetArea, &f.bar);
    f.Settle();
    EXPECT_EQ(grip.height(), LogBarGrip::kThickness);
    EXPECT_EQ(grip.width(), f.bar.width());
    EXPECT_GT(grip.CloseBox()->geometry().left(), grip.ToggleButton()->geometry().right());
}

// An edition and the minimum width its control panel must have.
struct PanelCase {
    Edition edition;
    int minWidth;
};

void PrintTo(const PanelCase& c, std::ostream* os)
{
    *os << (c.edition == Edition::Chinese ? "Chinese" : "English") << " min " << c.minWidth;
}

class ControlPanelDock : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ControlPanelDock, OnTheRightNotClosableWithTheEditionsMinimumWidth)
{
    EnsureQtApp();
    const PanelCase c = GetParam();
    // The UI language is English in both cases, so only the edition sets the width.
    CMainFrame frame({c.edition, UiLanguage::English});
    frame.show();
    QDockWidget* panel = frame.ControlPanelDock();
    EXPECT_EQ(frame.dockWidgetArea(panel), Qt::RightDockWidgetArea);
    // 300 for the Chinese edition, 315 for the English; the dock's actual width is at least that
    // minimum.
    EXPECT_EQ(panel->minimumWidth(), c.minWidth);
    EXPECT_GE(panel->width(), c.minWidth);
    EXPECT_FALSE(panel->features() & QDockWidget::DockWidgetClosable);
    EXPECT_TRUE(panel->isVisible());
    // createPopupMenu returns null, so right-clicking a bar offers no menu that could hide the
    // bars.
    EXPECT_EQ(frame.createPopupMenu(), nullptr);  // no menu that hides the bars
}

INSTANTIATE_TEST_SUITE_P(Editions, ControlPanelDock,
                         ::testing::Values(PanelCase{Edition::Chinese, 300}, PanelCase{Edition::English, 315}));

TEST(MainFramePanelCmd, ForwardedToTheViewBeforeReturning)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    // Without a view the request goes nowhere and the answer is a default PanelAnswer.
    EXPECT_EQ(frame.OnPanelCmd(panel::ResetGui{}), PanelAnswer{});  // no view: nowhere to go
    FakeView view;
    // The answer the view gives comes back unchanged from OnPanelCmd.
    view.panelResult = {true, true};
    frame.SetView(&view);
    EXPECT_EQ(frame.OnPanelCmd(panel::SwitchPage{21}), (PanelAnswer{true, true}));
    ASSERT_EQ(view.panelRequests.size(), 1u);
    // The view received exactly one request, the page switch with its page number 21.
    ASSERT_TRUE(std::holds_alternative<panel::SwitchPage>(view.panelRequests[0]));
    EXPECT_EQ(std::get<panel::SwitchPage>(view.panelRequests[0]).page, 21);
    frame.SetView(nullptr);
}

TEST(MainFrameSummary, TheLatestSummaryIsKept)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    // Nothing is kept before the first summary.
    EXPECT_FALSE(frame.LastSummary());
    ResourceSummary summary;
    summary.fileOpen = 1;
    summary.fileSize = 20480;
    // The second call replaces the first; the same struct was reused, so fileSize 20480 is still
    // in it next to ramNeed 7.
    frame.ShowResourceSummary(summary);
    summary.ramNeed = 7;
    frame.ShowResourceSummary(summary);
    ASSERT_TRUE(frame.LastSummary());
    EXPECT_EQ(frame.LastSummary()->fileSize, 20480u);
    EXPECT_EQ(frame.LastSummary()->ramNeed, 7u);
}

// A close that comes while a frame from the serial line runs is handled before
// the wake of the next drain, which the drain queued: that wake runs no more
// frames, nor does any later one.
TEST(MainFrameClose, DrainsNoSerialEventsOnceClosing)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    // The host wraps the frame; each drain it runs calls onSerialEvents.
    QtViewHost host(frame);
    int drains = 0;
    host.onSerialEvents = [&] { ++drains; };
    frame.show();
    // The wake is only queued; the drain runs when the event loop processes it.
    host.WakeForSerialEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(drains, 1);
    EXPECT_FALSE(frame.Closing());

    // This wake is queued before the close and is still pending when the window closes.
    host.WakeForSerialEvents();
    // close returns true, so the close was accepted, and Closing reports it from then on.
    ASSERT_TRUE(frame.close());
    EXPECT_TRUE(frame.Closing());
    // A wake after the close is queued too; neither it nor the earlier one runs a drain, so drains
    // stays at 1.
    host.WakeForSerialEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(drains, 1);
}

} // namespace
} // namespace tavi::test
