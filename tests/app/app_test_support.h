#pragma once
// Shared pieces of the app tests: the Qt application, a private settings
// folder, dialog runners that drive a shown dialog instead of exec(), and fakes
// of the document and the view.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "app/app_document.h"
#include "app/app_view.h"
#include "app/dialog_runner.h"
#include "app/edition_texts.h"
#include "app/simulate_app.h"
#include "resource/document_host.h"

class QPushButton;

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tavi::test {

// Checks that the test program's QApplication (made in main()) is there.
void EnsureQtApp();

// Points the user's settings at a fresh temporary folder for the object's life.
class TempSettings {
public:
    TempSettings();
    ~TempSettings();
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Clicks the push button with this object name in the widget.
void ClickButton(QWidget& widget, const char* objectName);

// Records every dialog it runs (class name and, for message boxes, the text)
// and lets a handler drive it; without a handler the dialog is cancelled.
struct DialogScript {
    struct Run {
        QString className;
        QString text;    // a message box's text
        QString button;  // and its button's caption
        QString title;   // the dialog's caption
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* parent = nullptr; // the window it belongs to; none: the middle of the screen
    };
    std::vector<Run> runs;
    std::function<void(QDialog&)> handler;

    DialogRunner Runner();
};

class FakeDocument : public AppDocument {
public:
    explicit FakeDocument(DocumentHost* host = nullptr) : host_(host) {}

    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool ReloadFromDisk(const std::string& path) override;
    std::string LastFailureText() const override { return "no such file"; }

    std::vector<std::string> calls;  // "new", "open <path>", "reload <path>"
    std::set<std::string> failing;   // paths whose read fails
    int reads = 0;

private:
    bool Read(const std::string& path);

    DocumentHost* host_;
    std::string current_;
};

// A request as the panel channel numbers it: its code and the value that
// goes with it (a key: its code, + 0x200 press, + 0x100 release).
std::pair<uint32_t, intptr_t> PanelCodeAndValue(const PanelRequest& request);

class FakeView : public AppView {
public:
    void OnInitialUpdate() override { ++initialUpdates; }
    PanelAnswer OnPanelCmd(const PanelRequest& request) override;
    bool OnCommand(CommandId id) override;
    CommandState QueryCommand(CommandId id) const override;
    FrameBufferRef Frame() const override { return frame; }
    // Recorded as "down x y", "move x y", "up x y".
    void OnLButtonDown(int32_t x, int32_t y) override { Mouse("down", x, y); }
    void OnMouseMove(int32_t x, int32_t y) override { Mouse("move", x, y); }
    void OnLButtonUp(int32_t x, int32_t y) override { Mouse("up", x, y); }
    void OnModuleKey(uint8_t key) override { moduleKeys.push_back(key); }

    int initialUpdates = 0;
    std::vector<std::string> mouse;
    std::vector<uint8_t> moduleKeys;
    // Every request as it came, and the same as the panel channel's code and
    // value (PanelCodeAndValue); the U-disk requests with their password apart.
    std::vector<PanelRequest> panelRequests;
    std::vector<std::pair<uint32_t, intptr_t>> panelCmds;
    std::vector<std::pair<bool, std::array<uint8_t, 8>>> uDisk;
    PanelAnswer panelResult;
    std::vector<int> commands;
    std::map<int, CommandState> states;
    FrameBufferRef frame;

private:
    void Mouse(const char* what, int32_t x, int32_t y)
    {
        mouse.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    }
};

// An application object on a fake document and a fake view, with its dialogs
// scripted and the Open dialog's answer set by the test.
struct AppHarness {
    // Without its own settings folder the harness uses the one a TempSettings of the test set up.
    explicit AppHarness(AppLocale locale = {Edition::English, UiLanguage::English}, bool ownSettings = true);
    ~AppHarness();

    bool Start(const QStringList& arguments = {});
    CMainFrame& Frame() const;
    void OpenWithDialog(const QString& path);
    void OpenFromRecentList(const QString& path);
    void Drop(const QStringList& paths);

    std::optional<TempSettings> settings;
    DialogScript dialogs;
    AppLocale locale;
    std::set<std::string> failing;  // given to the document when it is made
    FakeDocument* document = nullptr;
    FakeView* view = nullptr;
    QString chosenFile;
    QStringList openDialogFolders; // where each Open dialog started
    std::unique_ptr<CTavi_SimulateApp> app;
};

} // namespace tavi::test
