#pragma once
// The main window: menu, toolbar, status bar, the view area, the control-panel
// dock on the right and the communication-log dock at the bottom. It owns the
// bars and hands the program's commands to the application object by signals.

#include <map>
#include <memory>
#include <vector>
#include <optional>

#include <QMainWindow>
#include <QStringList>

#include "app/app_view.h"
#include "app/dialog_host_bar.h"
#include "app/dialog_runner.h"
#include "app/edition_texts.h"
#include "resource/resource_format.h"

class QAction;
class QDockWidget;
class QMenu;
class QToolBar;

namespace tavi {

class CCommLogDlg;
class CControlPanelBar;
class FramePanelCommands;
class FrameView;
class StatusPanes;
struct MenuRow;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(const AppLocale& locale, DialogRunner runner = ExecDialog, QWidget* parent = nullptr);
    ~CMainFrame() override;

    const AppLocale& Locale() const { return locale_; }
    const DialogRunner& Runner() const { return runner_; }

    // The active view; none leaves the view area empty and its commands disabled.
    void SetView(AppView* view);
    AppView* View() const { return view_; }
    FrameView& ViewArea() const { return *viewArea_; }
    void RunViewInitialUpdate();

    // A control-panel request, sent on to the view before this returns; not
    // handled without a view.
    PanelAnswer OnPanelCmd(const PanelRequest& request);
    // The resource file changed on disk: asks, and on OK asks for a reload.
    // Notices that come while the prompt is up are ignored.
    void OnResFileChanged();
    // Toolbar button 32775: shows a hidden log and hides a shown one.
    void OnCommDataView();
    bool LogShown() const;

    void SetPortStatusText(const QString& text);
    QString PaneText(int pane) const;
    // The latest summary of the document, shown on the programming page.
    void ShowResourceSummary(const ResourceSummary& summary);
    const std::optional<ResourceSummary>& LastSummary() const { return lastSummary_; }

    // True once the window has been closed: the program is ending.
    bool Closing() const { return closing_; }

    void SetRecentFiles(const QStringList& paths);
    void SetDocumentName(const QString& name);
    void ShowMessage(const QString& text);

    QAction* Action(int id) const;
    // The File menu's entries for the recent files, shown or not.
    const std::vector<QAction*>& RecentFileActions() const { return recentSlots_; }
    QDockWidget* ControlPanelDock() const { return controlPanel_; }
    CControlPanelBar& Panel() const { return *panel_; }
    CControlPanelBar& ControlPanel() const { return *panel_; }
    CDialogHostBar* LogDock() const { return logDock_; }
    CCommLogDlg& LogDlg() const { return *logDlg_; }
    QToolBar* ToolBar() const { return toolBar_; }
    int ControlPanelMinWidth() const;
    // None: the bars have no context menu that could hide them.
    QMenu* createPopupMenu() override;

signals:
    void NewFileRequested();
    void OpenFileRequested();
    void RecentFileRequested(const QString& path);
    void FilesDropped(const QStringList& paths);
    void AboutRequested();
    void ReloadConfirmed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenu();
    QAction* AddMenuRow(QMenu& menu, const MenuRow& row);
    void AddRecentFileSlots(QMenu& menu, const MenuRow& row);
    QAction* MakeAction(int id, const QString& caption);
    void BuildToolBar();
    void BuildAccelerators();
    void BuildDocks();
    void BuildControlPanel();
    void ApplyControlPanelSize();
    void BuildLogDock();
    void ConnectCommands();
    void ConnectBarToggles();
    void UpdateViewCommands();

    AppLocale locale_;
    DialogRunner runner_;
    AppView* view_ = nullptr;
    FrameView* viewArea_;
    std::unique_ptr<StatusPanes> status_;
    QToolBar* toolBar_ = nullptr;
    std::unique_ptr<FramePanelCommands> panelCommands_;
    QDockWidget* controlPanel_ = nullptr;
    CControlPanelBar* panel_ = nullptr;
    CDialogHostBar* logDock_ = nullptr;
    CCommLogDlg* logDlg_ = nullptr;
    std::map<int, QAction*> actions_;
    QAction* recentPlaceholder_ = nullptr;
    std::vector<QAction*> recentSlots_;
    QStringList recentPaths_;
    std::optional<ResourceSummary> lastSummary_;
    bool updatePromptShown_ = false;
    bool closing_ = false;
};

} // namespace tavi
