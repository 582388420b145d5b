/*
 * Builds the main window and routes its commands. The constructor's order matters: BuildMenu makes
 * the actions that the toolbar, the accelerators and ConnectCommands look up by id in actions_,
 * and ConnectBarToggles needs the toolbar. File, drop, about and reload requests leave as signals,
 * while the six view commands go straight to the AppView given to SetView; their state is read
 * back from that view after each command, on SetView and as any menu opens.
 */
#include "app/app_main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>

#include "app/app_icons.h"
#include "app/comm_log_dlg.h"
#include "app/command_ids.h"
#include "app/control_panel_bar.h"
#include "app/dialog_host_bar.h"
#include "app/download_page.h"
#include "app/frame_panel_commands.h"
#include "app/frame_view.h"
#include "app/menu_table.h"
#include "app/res_update_prompt_dlg.h"
#include "app/status_panes.h"

namespace tavi {
namespace {

// The commands the view handles itself; ConnectCommands forwards each of them and
// UpdateViewCommands refreshes each from this same list, so an id added here gets both.
constexpr CommandId kViewCommands[] = {kCmdSoftSimulate, kCmdSerialConfig,   kCmdOpenClosePort,
                                 kCmdOnlineDebug,  kCmdModuleUsbDebug, kCmdModuleUartDebug};

// Local file paths among a drag's URLs; null data, or only non-file URLs, give an empty list,
// which both drag handlers take as a refusal.
QStringList LocalFiles(const QMimeData* mime)
{
    QStringList paths;
    for (const QUrl& url : mime ? mime->urls() : QList<QUrl>{}) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

// A drop is always a copy: a source that proposed a move would delete the
// user's file once it saw MoveAction come back.
void AcceptAsCopy(QDropEvent& event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

// The 1-based number becomes the mnemonic and each '&' in the path is doubled to show as itself:
// index 0 and a&b.tvs give '&1 a&&b.tvs', shown as 1 a&b.tvs.
QString RecentEntryText(int index, const QString& path)
{
    QString shown = path;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

} // namespace

CMainFrame::CMainFrame(const AppLocale& locale, DialogRunner runner, QWidget* parent)
    : QMainWindow(parent), locale_(locale), runner_(std::move(runner)), viewArea_(new FrameView(this))
{
    setWindowIcon(ProgramIcon());
    resize(1000, 600);
    setWindowState(Qt::WindowMaximized);
    setCentralWidget(viewArea_);
    setAcceptDrops(true);
    BuildMenu();
    BuildToolBar();
    status_ = std::make_unique<StatusPanes>(*statusBar(), ResText(locale_, TextId::IdleText));
    BuildDocks();
    BuildAccelerators();
    ConnectCommands();
    UpdateViewCommands();
    SetDocumentName(ResText(locale_, TextId::Untitled));
}

CMainFrame::~CMainFrame() = default;

// Makes a frame-owned action tagged with its id and files it in actions_, where a later action
// with the same id takes over the lookup. A prompt text gives the status tip its prompt part and
// the tooltip its tip part, or the prompt part when the tip part is empty.
QAction* CMainFrame::MakeAction(int id, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setData(id);
    if (const std::optional<TextId> prompt = CommandPrompt(id)) {
        const QString text = ResText(locale_, *prompt);
        action->setStatusTip(PromptPart(text));
        action->setToolTip(TipPart(text).isEmpty() ? PromptPart(text) : TipPart(text));
    }
    actions_[id] = action;
    return action;
}

// Rows come as a flat list with levels: a Popup at level 0 opens a menu-bar menu, at level n a
// submenu of the latest level n-1 popup, and other rows join the latest popup one level up. A row
// must follow its parent popup, and levels must fit menus[3].
void CMainFrame::BuildMenu()
{
    QMenu* menus[3] = {};
    for (const MenuRow& row : MainMenuRows()) {
        if (row.kind == MenuRowKind::Popup) {
            const QString caption = ResText(locale_, row.caption);
            menus[row.level] = row.level == 0 ? menuBar()->addMenu(caption) : menus[row.level - 1]->addMenu(caption);
            connect(menus[row.level], &QMenu::aboutToShow, this, &CMainFrame::UpdateViewCommands);
            continue;
        }
        AddMenuRow(*menus[row.level - 1], row);
    }
}

QAction* CMainFrame::AddMenuRow(QMenu& menu, const MenuRow& row)
{
    if (row.kind == MenuRowKind::Separator) {
        return menu.addSeparator();
    }
    if (row.kind == MenuRowKind::RecentFiles) {
        AddRecentFileSlots(menu, row);
        return recentPlaceholder_;
    }
    QAction* action = MakeAction(row.id, ResText(locale_, row.caption));
    menu.addAction(action);
    return action;
}

// The row becomes a disabled placeholder plus kRecentFileCount hidden slots with data row.id,
// row.id + 1 and on, which SetRecentFiles fills later. Slots live in recentSlots_, not actions_.
void CMainFrame::AddRecentFileSlots(QMenu& menu, const MenuRow& row)
{
    recentPlaceholder_ = MakeAction(row.id, ResText(locale_, row.caption));
    recentPlaceholder_->setEnabled(false);
    menu.addAction(recentPlaceholder_);
    for (int i = 0; i < kRecentFileCount; ++i) {
        auto* slot = new QAction(this);
        slot->setData(row.id + i);
        slot->setStatusTip(recentPlaceholder_->statusTip());
        slot->setVisible(false);
        menu.addAction(slot);
        recentSlots_.push_back(slot);
        // The path is read at click time by index, so refilling recentPaths_ needs no new
        // connection; value() gives an empty path for an index past the list.
        connect(slot, &QAction::triggered, this, [this, i] { emit RecentFileRequested(recentPaths_.value(i)); });
    }
}

// Uses the Open action the menu made, so it must run after BuildMenu; the toolbar button and the
// menu entry then share one action, its icon and its enabled state.
void CMainFrame::BuildToolBar()
{
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    Action(kCmdFileOpen)->setIcon(OpenFileIcon());
    toolBar_->addAction(Action(kCmdFileOpen));
    toolBar_->addSeparator();
    QAction* log = MakeAction(kCmdCommDataView, PromptPart(ResText(locale_, TextId::PromptCommDataView)));
    log->setIcon(CommDataViewIcon());
    toolBar_->addAction(log);
}

// Only the Chinese edition has accelerators. The table's other keys (copy,
// paste, cut, undo, save) are not bound: the program acts on none of them and
// they would take those keys from text fields.
void CMainFrame::BuildAccelerators()
{
    // Made before the edition check so that ConnectCommands finds a New action in every edition;
    // it is added to the window itself so its shortcut works while the window is active.
    QAction* newFile = MakeAction(kCmdFileNew, QString());
    addAction(newFile);
    if (locale_.edition != Edition::Chinese) {
        return;
    }
    Action(kCmdFileOpen)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    newFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
}

void CMainFrame::BuildDocks()
{
    BuildControlPanel();
    BuildLogDock();
}

void CMainFrame::BuildControlPanel()
{
    controlPanel_ = new QDockWidget(this);
    controlPanel_->setObjectName(QStringLiteral("controlPanel"));
    // Not closable: there is no command to bring it back.
    controlPanel_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    controlPanel_->setAllowedAreas(Qt::AllDockWidgetAreas);
    panelCommands_ = std::make_unique<FramePanelCommands>(*this);
    panel_ = new CControlPanelBar(locale_, *panelCommands_, runner_, controlPanel_);
    controlPanel_->setWidget(panel_);
    controlPanel_->setMinimumWidth(ControlPanelMinWidth());
    addDockWidget(Qt::RightDockWidgetArea, controlPanel_);
    // Floating or moving the panel re-applies the window-derived size, since its old size no
    // longer fits the new place.
    connect(controlPanel_, &QDockWidget::topLevelChanged, this, &CMainFrame::ApplyControlPanelSize);
    connect(controlPanel_, &QDockWidget::dockLocationChanged, this, &CMainFrame::ApplyControlPanelSize);
}

// The panel keeps its size from the window's: floating it takes it whole,
// docked beside the view its width (the dock area gives the height).
void CMainFrame::ApplyControlPanelSize()
{
    const QSize size = ControlPanelSize(this->size(), locale_.edition);
    if (controlPanel_->isFloating()) {
        controlPanel_->resize(size);
        return;
    }
    const Qt::DockWidgetArea area = dockWidgetArea(controlPanel_);
    // Top and bottom areas keep whatever size the layout gives.
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        resizeDocks({controlPanel_}, {size.width()}, Qt::Horizontal);
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so size() already holds the new window size when the panel's
    // size is derived from it.
    QMainWindow::resizeEvent(event);
    ApplyControlPanelSize();
}

// The log bar starts hidden; its close box hides it too. It never shares a
// tabbed area with the control panel.
void CMainFrame::BuildLogDock()
{
    logDlg_ = new CCommLogDlg(locale_);
    logDock_ = new CDialogHostBar(ResText(locale_, TextId::LogBarTitle), logDlg_, *this);
    logDock_->setObjectName(QStringLiteral("commLog"));
    // Bars dock at once, so that the log takes its size for the place it docks in.
    setDockOptions(dockOptions() & ~QMainWindow::AllowTabbedDocks & ~QMainWindow::AnimatedDocks);
    // A bar at the side keeps its whole height: the log across the window
    // lies under the view, and opens at its height whatever the panel needs.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, logDock_);
    // Hidden only after it is added, so showing it later puts it back in the bottom area.
    logDock_->hide();
}

void CMainFrame::ConnectCommands()
{
    connect(Action(kCmdFileNew), &QAction::triggered, this, &CMainFrame::NewFileRequested);
    connect(Action(kCmdFileOpen), &QAction::triggered, this, &CMainFrame::OpenFileRequested);
    connect(Action(kCmdAppExit), &QAction::triggered, this, &QWidget::close);
    connect(Action(kCmdAppAbout), &QAction::triggered, this, &CMainFrame::AboutRequested);
    connect(Action(kCmdCommDataView), &QAction::triggered, this, &CMainFrame::OnCommDataView);
    Action(kCmdQorModeSelect)->setEnabled(false);
    ConnectBarToggles();
    for (CommandId id : kViewCommands) {
        // Ignored without a view; after it runs all six are refreshed, since one command can
        // change another's state.
        connect(Action(id), &QAction::triggered, this, [this, id] {
            if (view_) {
                view_->OnCommand(id);
                UpdateViewCommands();
            }
        });
    }
}

// The Toolbar and Status Bar items show and hide their bars, ticked while shown.
void CMainFrame::ConnectBarToggles()
{
    QAction* toolbar = Action(kCmdViewToolbar);
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    connect(toolbar, &QAction::triggered, toolBar_, &QWidget::setVisible);
    // The tick follows the bar when it is hidden or shown some other way, such as a floating bar's
    // close box; the status bar has no such back-link.
    connect(toolBar_, &QToolBar::visibilityChanged, toolbar, &QAction::setChecked);
    QAction* status = Action(kCmdViewStatusBar);
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::triggered, statusBar(), &QWidget::setVisible);
}

// Without a view, a default CommandState disables and unticks everything. An action is checkable
// only while ticked, so enabled but not checked gives a plain enabled entry with no check mark.
void CMainFrame::UpdateViewCommands()
{
    for (CommandId id : kViewCommands) {
        const CommandState state = view_ ? view_->QueryCommand(id) : CommandState{};
        QAction* action = Action(id);
        action->setEnabled(state.enabled);
        action->setCheckable(state.checked);
        action->setChecked(state.checked);
    }
}

QAction* CMainFrame::Action(int id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void CMainFrame::SetView(AppView* view)
{
    view_ = view;
    viewArea_->SetView(view);
    UpdateViewCommands();
}

void CMainFrame::RunViewInitialUpdate()
{
    if (view_) {
        view_->OnInitialUpdate();
    }
    viewArea_->Present();
}

PanelAnswer CMainFrame::OnPanelCmd(const PanelRequest& request)
{
    return view_ ? view_->OnPanelCmd(request) : PanelAnswer{};
}

void CMainFrame::OnResFileChanged()
{
    // The runner can run a modal loop in which a second change notice reaches here; the flag makes
    // that call return at once, and is cleared whatever the answer.
    if (updatePromptShown_) {
        return;
    }
    updatePromptShown_ = true;
    CResUpdatePromptDlg prompt(locale_, this);
    if (runner_(prompt) == QDialog::Accepted) {
        emit ReloadConfirmed();
    }
    updatePromptShown_ = false;
}

void CMainFrame::OnCommDataView()
{
    logDock_->setVisible(!LogShown());
}

bool CMainFrame::LogShown() const
{
    // isHidden reports the dock's own hidden flag, so this holds even before the main window is
    // shown.
    return !logDock_->isHidden();
}

void CMainFrame::SetPortStatusText(const QString& text)
{
    status_->SetPaneText(2, text);
}

QString CMainFrame::PaneText(int pane) const
{
    return status_->PaneText(pane);
}

void CMainFrame::ShowResourceSummary(const ResourceSummary& summary)
{
    lastSummary_ = summary;
    panel_->DownloadPage().ShowResourceSummary(summary);
}

void CMainFrame::SetRecentFiles(const QStringList& paths)
{
    // Keeps the first kRecentFileCount paths; with three, slots 0 to 2 show '&1 …' to '&3 …', the
    // rest are hidden and blank, and the placeholder shows only for an empty list.
    recentPaths_ = paths.mid(0, kRecentFileCount);
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* slot = recentSlots_[i];
        slot->setVisible(i < recentPaths_.size());
        slot->setText(i < recentPaths_.size() ? RecentEntryText(i, recentPaths_[i]) : QString());
    }
    recentPlaceholder_->setVisible(recentPaths_.isEmpty());
}

void CMainFrame::SetDocumentName(const QString& name)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(name, DocumentField(locale_, kDocTitle)));
}

// Before the window is shown (a file named at start-up that cannot be read)
// the box stands in the middle of the screen.
void CMainFrame::ShowMessage(const QString& text)
{
    ShowMessageBox(runner_, this, DocumentField(locale_, kDocTitle), text, ResText(locale_, TextId::ButtonOk));
}

int CMainFrame::ControlPanelMinWidth() const
{
    return tavi::ControlPanelMinWidth(locale_.edition);
}

bool CMainFrame::event(QEvent* event)
{
    // Status tips go to the StatusPanes prompt and stop here; QMainWindow would otherwise show
    // them as a temporary status-bar message.
    if (event->type() == QEvent::StatusTip) {
        status_->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    closing_ = event->isAccepted();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags without a local file are left unaccepted, so the cursor shows they cannot drop here.
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        AcceptAsCopy(*event);
    }
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    AcceptAsCopy(*event);
    activateWindow();
    emit FilesDropped(paths);
}

QMenu* CMainFrame::createPopupMenu()
{
    return nullptr;  // no context menu that could hide the bars
}

} // namespace tavi
