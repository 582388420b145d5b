/*
 * Runs the application object. InitInstance loads the recent-file list, then builds the main
 * frame, the document host, the document and the optional view in that order, connects the frame's
 * signals, and opens the command-line file or a new document. Every way of opening a file goes
 * through OpenDocumentFile, which compares the cleaned absolute path with loadedPath_ to choose
 * between a reload and a plain open. Success puts the path first in the recent list and failure
 * shows a message and drops the path; either way the list is saved to settings at once and pushed
 * to the frame's menu.
 */
#include "app/simulate_app.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include "app/about_dlg.h"
#include "app/app_main_frame.h"
#include "app/command_ids.h"
#include "app/qt_document_host.h"

namespace tavi {
namespace {

QString ChooseWithFileDialog(QWidget* parent, const QString& filter, const QString& folder)
{
    // An empty caption leaves the dialog its default title; Cancel gives an empty path.
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

// MFC-style arguments: the first one that is not an option names the file.
QString FileArgument(const QStringList& arguments)
{
    // Arguments starting with '-' are skipped: for -x, a.res, b.res the result is a.res. With no
    // other argument the result is empty, and InitInstance makes a new document.
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            return argument;
        }
    }
    return QString();
}

} // namespace

QString CleanAbsolutePath(const QString& path)
{
    // An empty path stays empty instead of becoming the current folder; "dir/../a.res" in /home/u
    // becomes /home/u/a.res.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

CTavi_SimulateApp::CTavi_SimulateApp(const AppLocale& locale, AppParts parts)
    : locale_(locale), parts_(std::move(parts)), recent_(kRecentFileCount)
{
    // Missing parts get the defaults here, so later code calls chooseFile and runDialog without
    // checking them.
    if (!parts_.chooseFile) {
        parts_.chooseFile = ChooseWithFileDialog;
    }
    if (!parts_.runDialog) {
        parts_.runDialog = ExecDialog;
    }
}

CTavi_SimulateApp::~CTavi_SimulateApp()
{
    // The frame drops its view pointer before the view is destroyed, and the view goes before the
    // document it was built on; host_ and then frame_ are destroyed after the body.
    if (frame_) {
        frame_->SetView(nullptr);
    }
    view_.reset();
    document_.reset();
}

std::unique_ptr<QSettings> CTavi_SimulateApp::OpenSettings() const
{
    // A new settings object is made for each use: the native format in the user scope, under
    // kSettingsOrganisation, with the document title as the application name.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(kSettingsOrganisation),
                                       DocumentField(locale_, kDocTitle));
}

bool CTavi_SimulateApp::InitInstance(const QStringList& arguments)
{
    // The recent list is loaded before the frame exists, so SetRecentFiles below has the stored
    // entries to show.
    recent_.Load(*OpenSettings());
    frame_ = std::make_unique<CMainFrame>(locale_, parts_.runDialog);
    // The host wraps the frame and is handed to the document, so the frame comes first;
    // makeDocument must be set, because it is called without a check.
    host_ = std::make_unique<QtDocumentHost>(*frame_);
    document_ = parts_.makeDocument(*host_);
    // Without makeView the view is null, and the frame is given a null view.
    view_ = parts_.makeView ? parts_.makeView(*frame_, *document_) : nullptr;
    frame_->SetView(view_.get());
    frame_->SetRecentFiles(recent_.Entries());
    ConnectFrame();

    const QString file = FileArgument(arguments);
    if (!file.isEmpty()) {
        // A file that fails at start ends the program before the window is shown; the frame's
        // message is followed by the same text on stderr.
        if (!OpenDocumentFile(file)) {
            ReportStartFailure(file);
            return false;
        }
    } else if (!OnFileNew()) {
        return false;
    }
    frame_->show();
    return true;
}

void CTavi_SimulateApp::ConnectFrame()
{
    CMainFrame* frame = frame_.get();
    connect(frame, &CMainFrame::NewFileRequested, this, [this] { OnFileNew(); });
    connect(frame, &CMainFrame::OpenFileRequested, this, &CTavi_SimulateApp::OnFileOpen);
    connect(frame, &CMainFrame::RecentFileRequested, this, [this](const QString& path) { OpenDocumentFile(path); });
    connect(frame, &CMainFrame::FilesDropped, this, &CTavi_SimulateApp::OpenDropped);
    connect(frame, &CMainFrame::AboutRequested, this, &CTavi_SimulateApp::OnAppAbout);
    connect(frame, &CMainFrame::ReloadConfirmed, this, &CTavi_SimulateApp::ReloadCurrent);
}

// Reopening the loaded file reloads it (which rebuilds the view); any other
// path is opened. Either way the file is read once.
AppDocument* CTavi_SimulateApp::OpenDocumentFile(const QString& path)
{
    const QString clean = CleanAbsolutePath(path);
    // loadedPath_ is also stored clean, so "/a/./b.res" matches a loaded "/a/b.res". An empty
    // loadedPath_ never matches, which makes every open after New a plain open.
    const bool reload = !loadedPath_.isEmpty() && clean == loadedPath_;
    const bool ok = reload ? document_->ReloadFromDisk(QFile::encodeName(clean).toStdString()) : OpenPlain(clean);
    if (!ok) {
        OnOpenFailed(clean);
        return nullptr;
    }
    OnOpenSucceeded(clean);
    return document_.get();
}

// A plain open: the document reads the file, then the view is rebuilt.
bool CTavi_SimulateApp::OpenPlain(const QString& path)
{
    if (!document_->OnOpenDocument(QFile::encodeName(path).toStdString())) {
        return false;
    }
    // loadedPath_ changes only after the document has read the file, so a failed open keeps the
    // previous file as the loaded one and skips the view rebuild.
    loadedPath_ = path;
    frame_->RunViewInitialUpdate();
    return true;
}

void CTavi_SimulateApp::OnOpenSucceeded(const QString& path)
{
    recent_.Add(path);
    StoreRecentFiles();
    // The window shows the file name without its folder.
    frame_->SetDocumentName(QFileInfo(path).fileName());
}

void CTavi_SimulateApp::OnOpenFailed(const QString& path)
{
    ShowOpenFailed(path);
    // A path that fails to open leaves the recent list at once, both in settings and in the menu.
    recent_.Remove(path);
    StoreRecentFiles();
}

QString CTavi_SimulateApp::OpenFailedText(const QString& path) const
{
    // The message lists, one per line, the edition's failure text, the path, and the document's
    // reason when it gives one.
    QStringList lines{CodeText(locale_.edition, TextId::OpenFailed), path};
    const QString reason = QString::fromStdString(document_->LastFailureText());
    if (!reason.isEmpty()) {
        lines.append(reason);
    }
    return lines.join(QLatin1Char('\n'));
}

void CTavi_SimulateApp::ShowOpenFailed(const QString& path)
{
    frame_->ShowMessage(OpenFailedText(path));
}

// The program ends without a window: a terminal that started it sees why too.
void CTavi_SimulateApp::ReportStartFailure(const QString& file) const
{
    // The text is converted to the local 8-bit encoding for the terminal.
    const QByteArray text = OpenFailedText(CleanAbsolutePath(file)).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
}

void CTavi_SimulateApp::StoreRecentFiles()
{
    // Each change is written to settings at once and then shown in the frame's recent-file menu.
    recent_.Save(*OpenSettings());
    frame_->SetRecentFiles(recent_.Entries());
}

// The document becomes empty: no file counts as loaded any more, so opening
// the previous path again reads it as a plain open.
bool CTavi_SimulateApp::OnFileNew()
{
    // When the document refuses, loadedPath_, the window title and the view stay as they were.
    if (!document_->OnNewDocument()) {
        return false;
    }
    loadedPath_.clear();
    frame_->SetDocumentName(ResText(locale_, TextId::Untitled));
    frame_->RunViewInitialUpdate();
    return true;
}

void CTavi_SimulateApp::OnFileOpen()
{
    // Two filters joined by ";;": the document's file filter first, then all files.
    const QString filter = DocumentField(locale_, kDocFilterName) + QLatin1String(";;") +
                           ResText(locale_, TextId::AllFilesFilter);
    const QString path = parts_.chooseFile(frame_.get(), filter, OpenDialogFolder());
    // Cancel gives an empty path and opens nothing.
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

QString CTavi_SimulateApp::OpenDialogFolder() const
{
    // If the loaded file's folder has been deleted, the search falls through to the latest recent
    // file whose folder still exists.
    QStringList files = recent_.Entries();
    if (!loadedPath_.isEmpty())
        files.prepend(loadedPath_);
    for (const QString& file : files) {
        const QFileInfo folder(QFileInfo(file).absolutePath());
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    return QDir::homePath();
}

void CTavi_SimulateApp::OpenDropped(const QStringList& paths)
{
    // Each dropped path is opened in turn, so with several paths the last one that opens stays
    // loaded, and each failure shows its own message.
    for (const QString& path : paths) {
        OpenDocumentFile(path);
    }
}

// After New no file counts as loaded, and a late change notice reloads nothing.
void CTavi_SimulateApp::ReloadCurrent()
{
    if (loadedPath_.isEmpty()) {
        return;
    }
    // An empty path is passed here, while OpenDocumentFile passes the file's path; on failure the
    // message names loadedPath_, which stays set.
    if (!document_->ReloadFromDisk(std::string())) {
        ShowOpenFailed(loadedPath_);
    }
}

void CTavi_SimulateApp::OnAppAbout()
{
    CAboutDlg about(locale_, frame_.get());
    // The dialog runs through parts_.runDialog, which is ExecDialog unless the parts gave another
    // runner.
    parts_.runDialog(about);
}

} // namespace tavi
