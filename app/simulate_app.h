#pragma once
// The application object: starts the program, opens resource files by every
// way (command line, Open, recent files, drops), keeps the recent-file list and
// decides between opening a file and reloading the one that is loaded.

#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "app/app_document.h"
#include "app/app_view.h"
#include "app/dialog_runner.h"
#include "app/edition_texts.h"
#include "app/recent_file_list.h"

class QSettings;
class QWidget;

namespace tavi {

class CMainFrame;
class DocumentHost;

inline constexpr const char* kSettingsOrganisation = "Local AppWizard-Generated Applications";

// The pieces the application is made of; the program gives the real ones, the tests fakes.
struct AppParts {
    std::function<std::unique_ptr<AppDocument>(DocumentHost& host)> makeDocument;
    // May return none: the window then comes up with an empty view area.
    std::function<std::unique_ptr<AppView>(CMainFrame& frame, AppDocument& document)> makeView;
    DialogRunner runDialog = ExecDialog;
    // The Open command's file dialog, starting in folder: the chosen path, empty for Cancel.
    std::function<QString(QWidget* parent, const QString& filter, const QString& folder)> chooseFile;
};

class CTavi_SimulateApp : public QObject {
    Q_OBJECT
public:
    CTavi_SimulateApp(const AppLocale& locale, AppParts parts);
    ~CTavi_SimulateApp() override;

    // Builds the window and opens the file given as the first argument (or an
    // empty document). False ends the program: the file could not be opened.
    bool InitInstance(const QStringList& arguments);

    // Opens the file, or reloads it when it is the one loaded. None on failure
    // (after the message).
    AppDocument* OpenDocumentFile(const QString& path);
    bool OnFileNew();
    void OnFileOpen();
    // Where the Open dialog starts: the folder of the loaded file, else of the
    // latest recent file whose folder is still there, else the user's home.
    QString OpenDialogFolder() const;
    void OnAppAbout();

    CMainFrame* MainFrame() const { return frame_.get(); }
    const QStringList& RecentFiles() const { return recent_.Entries(); }
    // The settings of this program: the organisation and the program's title.
    std::unique_ptr<QSettings> OpenSettings() const;

private:
    void ConnectFrame();
    void OpenDropped(const QStringList& paths);
    void ReloadCurrent();
    bool OpenPlain(const QString& path);
    void OnOpenSucceeded(const QString& path);
    void OnOpenFailed(const QString& path);
    QString OpenFailedText(const QString& path) const;
    void ShowOpenFailed(const QString& path);
    void ReportStartFailure(const QString& file) const;
    void StoreRecentFiles();

    AppLocale locale_;
    AppParts parts_;
    RecentFileList recent_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<DocumentHost> host_;
    std::unique_ptr<AppDocument> document_;
    std::unique_ptr<AppView> view_;
    QString loadedPath_;  // absolute and clean; empty while no file is loaded
};

// The path as the program compares it: absolute, without "." and "..".
QString CleanAbsolutePath(const QString& path);

} // namespace tavi
