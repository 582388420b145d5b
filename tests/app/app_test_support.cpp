/*
 * Test helpers check for the Qt application, point user settings at a temporary folder, and run
 * dialogs without exec() while recording each one. Fake document and view classes record every
 * call made to them. AppHarness builds CTavi_SimulateApp from AppParts factories that create these
 * fakes and keep raw pointers to them, while the app owns the objects. Its helpers reach the main
 * frame's open, recent-file and drop paths the way a user would.
 */
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include "app/app_main_frame.h"
#include "app/command_ids.h"

namespace tavi::test {

void EnsureQtApp()
{
    // A failing ASSERT here records a fatal failure but returns only from this helper, not from
    // the calling test.
    ASSERT_NE(QApplication::instance(), nullptr) << "the app tests run from their own main()";
}

TempSettings::TempSettings()
{
    EnsureQtApp();
    // Test mode moves QStandardPaths to test locations; both settings formats then resolve inside
    // dir_.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
}

TempSettings::~TempSettings()
{
    // Clears both user-scope paths in the destructor body, which runs before dir_ and its folder
    // are destroyed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString());
}

void ClickButton(QWidget& widget, const char* objectName)
{
    // findChild searches the whole widget tree for the name, not just direct children.
    auto* button = widget.findChild<QPushButton*>(QString::fromLatin1(objectName));
    ASSERT_NE(button, nullptr) << objectName;
    button->click();
}

DialogRunner DialogScript::Runner()
{
    // The lambda captures this, so the script must outlive every runner handed out.
    return [this](QDialog& dialog) {
        Run run;
        run.className = QString::fromLatin1(dialog.metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            run.text = box->text();
            // Records the first button's caption, or an empty string when the box has no buttons.
            run.button = box->buttons().value(0) ? box->buttons().value(0)->text() : QString();
            run.icon = box->icon();
        }
        run.title = dialog.windowTitle();
        run.parent = dialog.parentWidget();
        runs.push_back(run);
        // The dialog is shown rather than exec()'d, so the handler acts on it without a nested
        // modal loop.
        dialog.show();
        if (handler) {
            handler(dialog);
        }
        // A dialog the handler left open is rejected, so an unscripted dialog returns Rejected.
        if (dialog.isVisible()) {
            dialog.reject();
        }
        return dialog.result();
    };
}

bool FakeDocument::OnNewDocument()
{
    calls.push_back("new");
    return true;
}

bool FakeDocument::OnOpenDocument(const std::string& path)
{
    calls.push_back("open " + path);
    return Read(path);
}

// Like the document, a reload runs the view's initial update itself.
bool FakeDocument::ReloadFromDisk(const std::string& path)
{
    // An empty path reloads the current file: after opening "a" and a failed read of "b", a reload
    // with an empty path records "reload a".
    const std::string target = path.empty() ? current_ : path;
    calls.push_back("reload " + target);
    if (!Read(target)) {
        return false;
    }
    // Without a host the reload only reads the file.
    if (host_) {
        host_->RunInitialUpdate();
    }
    return true;
}

bool FakeDocument::Read(const std::string& path)
{
    // A failing path returns before reads and current_ change.
    if (failing.count(path)) {
        return false;  // the previous file stays in place
    }
    ++reads;
    current_ = path;
    return true;
}

PanelAnswer FakeView::OnPanelCmd(const PanelRequest& request)
{
    panelRequests.push_back(request);
    // Every request goes to panelRequests; U-disk requests go to uDisk with their lock and
    // password instead of panelCmds.
    if (const auto* u = std::get_if<panel::UDisk>(&request))
        uDisk.emplace_back(u->lock, u->password);
    else
        panelCmds.push_back(PanelCodeAndValue(request));
    return panelResult;
}

namespace {

// Request types without their own overload carry the value 0; an exact non-template overload wins
// over this template.
template <class Request>
intptr_t ValueOf(const Request&)
{
    return 0;
}
intptr_t ValueOf(const panel::Connect& r) { return r.portMode; }
intptr_t ValueOf(const panel::Erase& r) { return r.cSeries ? 1 : 0; }
// The action goes above the low byte, so code 0x41 with action 2 gives 0x241.
intptr_t ValueOf(const panel::Key& r) { return intptr_t(r.code) | intptr_t(r.action) << 8; }
intptr_t ValueOf(const panel::WriteValue& r) { return intptr_t(r.value); }
// A select of id 0xFFFF reports 0.
intptr_t ValueOf(const panel::Select& r) { return r.id == 0xFFFF ? 0 : r.id; }
intptr_t ValueOf(const panel::SwitchPage& r) { return r.page; }
intptr_t ValueOf(const panel::ReadValue& r) { return r.id; }
intptr_t ValueOf(const panel::Download& r) { return r.finished ? 1 : 0; }

} // namespace

// A key's value is its code with 0x200 for a press and 0x100 for a release.
std::pair<uint32_t, intptr_t> PanelCodeAndValue(const PanelRequest& request)
{
    return {PanelCommandOf(request), std::visit([](const auto& r) { return ValueOf(r); }, request)};
}

bool FakeView::OnCommand(CommandId id)
{
    commands.push_back(id);
    // Only ids the test gave a state count as handled.
    return states.count(id) != 0;
}

CommandState FakeView::QueryCommand(CommandId id) const
{
    const auto found = states.find(id);
    // Unknown ids get a default-constructed CommandState.
    return found == states.end() ? CommandState{} : found->second;
}

AppHarness::AppHarness(AppLocale locale, bool ownSettings) : locale(locale)
{
    EnsureQtApp();
    if (ownSettings) {
        settings.emplace();
    }
}

AppHarness::~AppHarness()
{
    // The app, and with it the fakes it owns, goes first; events posted during teardown are then
    // drained before the next test.
    app.reset();
    QApplication::processEvents();
}

bool AppHarness::Start(const QStringList& arguments)
{
    AppParts parts;
    parts.makeDocument = [this](DocumentHost& host) {
        auto fake = std::make_unique<FakeDocument>(&host);
        // failing is copied when the document is made, so edits made after Start don't reach it.
        fake->failing = failing;
        document = fake.get();
        return fake;
    };
    parts.makeView = [this](CMainFrame&, AppDocument&) {
        auto fake = std::make_unique<FakeView>();
        view = fake.get();
        return fake;
    };
    parts.runDialog = dialogs.Runner();
    // Each Open dialog records the folder it starts in and answers chosenFile.
    parts.chooseFile = [this](QWidget*, const QString&, const QString& folder) {
        openDialogFolders.push_back(folder);
        return chosenFile;
    };
    app = std::make_unique<CTavi_SimulateApp>(locale, std::move(parts));
    return app->InitInstance(arguments);
}

CMainFrame& AppHarness::Frame() const
{
    return *app->MainFrame();
}

void AppHarness::OpenWithDialog(const QString& path)
{
    chosenFile = path;
    // chosenFile must be set before the trigger, because the Open dialog's answer is read from it.
    Frame().Action(kCmdFileOpen)->trigger();
}

void AppHarness::OpenFromRecentList(const QString& path)
{
    // The recent list's index selects the matching recent-file action; a path not in the list
    // gives -1 and stops the helper.
    const qsizetype index = app->RecentFiles().indexOf(path);
    ASSERT_GE(index, 0) << path.toStdString();
    Frame().RecentFileActions().at(index)->trigger();
}

void AppHarness::Drop(const QStringList& paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    mime.setUrls(urls);
    const QPointF centre(Frame().width() / 2.0, Frame().height() / 2.0);
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    // The drop is sent only after the frame accepts the drag enter; a failed assertion returns
    // before it.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);
}

} // namespace tavi::test

// Fontconfig keeps its caches until the process ends; the leak checker
// reports them when the last test has drawn text.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer reads this suppression list when the process starts.
    return "leak:libfontconfig.so\n";
}
