// The main job end to end in the program: the real main window with the real
// document and view; the serial dialog takes a pseudo-terminal's path and the
// baud rate, the menu opens the port, and the test plays the MCU.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/app_main_frame.h"
#include "app/comm_log_dlg.h"
#include "app/command_ids.h"
#include "app/simulate_app.h"
#include "app/simulate_doc_adapter.h"
#include "app/simulate_view_adapter.h"
#include "resource/module_packet.h"
#include "tests/app/app_test_support.h"
#include "tests/support/pty_pair.h"
#include "writers/tvr_writer.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

// std::search returns the haystack's begin for an empty needle, so an empty `needle` always counts
// as found.
bool Contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Fixture running the whole program against a pseudo-terminal. It uses the real document and view
// adapters, scripted dialogs, and a two-page module file written to a temporary folder and opened
// at start. `frame` and `view` are cached for the tests, and `pty` is declared before `app`, so
// the app is destroyed first.
struct ProgramOnPty : ::testing::Test {
    void SetUp() override
    {
        EnsureQtApp();
        ASSERT_TRUE(pty.ok());
        AppParts parts;
        parts.makeDocument = [this](DocumentHost& host) -> std::unique_ptr<AppDocument> {
            const std::string folder = dir.path().toStdString() + "/";
            return std::make_unique<SimulateDocAdapter>(Edition::English, DocumentPaths{folder, folder}, &host);
        };
        // The static_cast holds because makeDocument above always builds a SimulateDocAdapter.
        parts.makeView = [](CMainFrame& frame, AppDocument& document) -> std::unique_ptr<AppView> {
            CTavi_SimulateDoc& doc = static_cast<SimulateDocAdapter&>(document).Document();
            return std::make_unique<SimulateViewAdapter>(frame, doc, Edition::English);
        };
        parts.runDialog = dialogs.Runner();
        app = std::make_unique<CTavi_SimulateApp>(AppLocale{Edition::English, UiLanguage::English}, std::move(parts));

        TvrWriter writer;
        // Two pages, so a page switch shows up as CurrentPage going from 0 to 1.
        writer.AddPage(FilledPage(0xF800));
        writer.AddPage(FilledPage(0x07E0));
        path = dir.filePath("module.tvr");
        ASSERT_TRUE(writer.WriteTo(path.toStdString()));
        ASSERT_TRUE(app->InitInstance({path}));
        frame = app->MainFrame();
        // This static_cast relies on makeView above returning a SimulateViewAdapter.
        view = &static_cast<SimulateViewAdapter*>(frame->View())->View();
    }
    void TearDown() override
    {
        // Closes an open port through the menu, as a user would, so every test ends with the port
        // closed before the fixture's members are destroyed.
        if (view && view->PortOpen())
            frame->Action(kCmdOpenClosePort)->trigger();
    }
    // The serial dialog as a user fills it: a typed device path and a baud rate from the list.
    void ConfigurePort(const QString& device, int baud)
    {
        // Runs when the serial dialog opens. It finds the combo boxes by object name, picks the
        // baud rate by its item data rather than its text, and presses OK.
        dialogs.handler = [device, baud](QDialog& dialog) {
            auto* port = dialog.findChild<QComboBox*>(QStringLiteral("port"));
            auto* rates = dialog.findChild<QComboBox*>(QStringLiteral("baud"));
            ASSERT_TRUE(port && rates);
            port->setEditText(device);
            rates->setCurrentIndex(rates->findData(baud));
            ClickButton(dialog, "ok");
        };
        frame->Action(kCmdSerialConfig)->trigger();
        // Cleared right after the trigger, so no later dialog is filled in by this handler.
        dialogs.handler = nullptr;
    }
    // The event loop runs the drains the receive thread asks for.
    Bytes ServeUntil(const Bytes& want)
    {
        Bytes got;
        for (int round = 0; round < 250 && !Contains(got, want); ++round) {
            QCoreApplication::processEvents();
            Bytes part = pty.Read(64, 20);
            got.insert(got.end(), part.begin(), part.end());
        }
        return got;
    }

    TempSettings settings;
    QTemporaryDir dir;
    DialogScript dialogs;
    PtyPair pty;
    std::unique_ptr<CTavi_SimulateApp> app;
    QString path;
    CMainFrame* frame = nullptr;
    CTavi_SimulateView* view = nullptr;
};

TEST_F(ProgramOnPty, ChooseThePortOpenItAndPlayTheMcu)
{
    const QString slave = QString::fromStdString(pty.slavePath());
    EXPECT_TRUE(frame->Action(kCmdSoftSimulate)->isChecked());
    ConfigurePort(slave, 115200);
    frame->Action(kCmdOpenClosePort)->trigger();
    ASSERT_TRUE(view->PortOpen());
    // Status pane 2 reports the device path, "Open OK!" and the rate.
    EXPECT_EQ(frame->PaneText(2), slave + " Open OK!  115200bps");
    EXPECT_TRUE(frame->Action(kCmdOpenClosePort)->isChecked());
    ASSERT_EQ(view->CurrentPage(), 0);

    // One write carries an 0xE8 frame with payload 0x00 0x01 followed by an empty 0xE9 query. The
    // test expects the page to become 1 and the reply to be 0xE9 with 0x00 0x01.
    Bytes mcu = EncodeFrame(0xE8, Bytes{0x00, 0x01});
    Bytes query = EncodeFrame(0xE9, Bytes{});
    mcu.insert(mcu.end(), query.begin(), query.end());
    ASSERT_TRUE(pty.Write(mcu));
    const Bytes answer = EncodeFrame(0xE9, Bytes{0x00, 0x01});
    EXPECT_TRUE(Contains(ServeUntil(answer), answer));
    EXPECT_EQ(view->CurrentPage(), 1);

    frame->Action(kCmdOpenClosePort)->trigger();
    EXPECT_FALSE(view->PortOpen());
    EXPECT_EQ(frame->PaneText(2), "COM Close!");
    EXPECT_FALSE(frame->Action(kCmdOpenClosePort)->isChecked());
    // The only dialogs run are the serial configuration dialog, no message box.
    for (const auto& run : dialogs.runs)
        EXPECT_EQ(run.className, "tavi::CSerialConfigDlg") << run.text.toStdString();
}

// While the log is hidden only what the module sends is logged; shown, the
// MCU's frames and stray bytes are too, in the order they came.
TEST_F(ProgramOnPty, TheLogListsTheLinesPackets)
{
    ConfigurePort(QString::fromStdString(pty.slavePath()), 115200);
    frame->Action(kCmdOpenClosePort)->trigger();
    ASSERT_TRUE(view->PortOpen());
    const Bytes query = EncodeFrame(0xE9, Bytes{});
    const Bytes answer = EncodeFrame(0xE9, Bytes{0x00, 0x00});
    // The module's answer as the log shows it: "<-Tavi:", each byte in hex followed by a space,
    // then a tab and CRLF.
    const std::string answerLine = "<-Tavi:0x55 0x03 0xE9 0x00 0x00 0xE9 0xAA \t\r\n";
    CCommLogDlg& log = frame->LogDlg();
    // Opening the port logs the start page's report. The log is cleared afterwards so the
    // following checks can compare the whole text.
    EXPECT_NE(log.Buffer().Text().find("//Module GUI service MSG   Switching GUI"), std::string::npos)
        << "the start page's report";
    log.ClearButton()->click();

    ASSERT_TRUE(pty.Write(query));
    ASSERT_TRUE(Contains(ServeUntil(answer), answer));
    EXPECT_EQ(log.Buffer().Text(), answerLine);

    // Showing the log switches on logging of the MCU's side too.
    frame->Action(kCmdCommDataView)->trigger();
    log.ClearButton()->click();
    // Two stray bytes come ahead of the query. They log as an unrecognized package, before the
    // query's line and then the answer.
    Bytes mcu{0x12, 0x34};
    mcu.insert(mcu.end(), query.begin(), query.end());
    ASSERT_TRUE(pty.Write(mcu));
    ASSERT_TRUE(Contains(ServeUntil(answer), answer));
    EXPECT_EQ(log.Buffer().Text(), "MCU->:0x12 0x34 \t//Unrecognized package\r\n"
                                   "MCU->:0x55 0x01 0xE9 0xE9 0xAA \t//Read the current display GUI index\r\n" +
                                       answerLine);
}

TEST_F(ProgramOnPty, OpeningWithoutAPortAsksForOne)
{
    // With no device configured, the open is refused with a prompt and no port is opened.
    frame->Action(kCmdOpenClosePort)->trigger();
    ASSERT_EQ(dialogs.runs.size(), 1u);
    EXPECT_EQ(dialogs.runs[0].text, "Please choose the correct port number first!");
    EXPECT_FALSE(view->PortOpen());
}

TEST_F(ProgramOnPty, TheFilePollAsksAboutAChangedFileOnlyWhenNoDownloadRuns)
{
    // The view is looked up again after the reload instead of reusing the pointer from SetUp.
    ASSERT_NE(app->OpenDocumentFile(path), nullptr); // the reload arms the watch
    view = &static_cast<SimulateViewAdapter*>(frame->View())->View();
    namespace fs = std::filesystem;
    const fs::path file = path.toStdString();
    // Moving the modification time 10 seconds forward makes the file look changed without
    // rewriting its contents.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
    // With download state 1 the watch tick raises nothing. Back at 0, the same tick brings up the
    // update prompt.
    view->SetDownloadState(1);
    view->OnTimer(kTimerFileWatch);
    EXPECT_TRUE(dialogs.runs.empty());
    view->SetDownloadState(0);
    view->OnTimer(kTimerFileWatch);
    ASSERT_EQ(dialogs.runs.size(), 1u);
    EXPECT_EQ(dialogs.runs[0].className, "tavi::CResUpdatePromptDlg");
}

// A pseudo-terminal never comes back: the system reuses its number for
// another program's, so the watch closes the port and leaves the name alone.
TEST_F(ProgramOnPty, TheHostsTimerTicksReachTheViewUnplugCloses)
{
    // A symlink in the temporary folder serves as the configured device. Removing it imitates an
    // unplug while the pty itself stays open.
    const std::string link = dir.filePath("ttyMCU").toStdString();
    ASSERT_EQ(::symlink(pty.slavePath().c_str(), link.c_str()), 0);
    ConfigurePort(QString::fromStdString(link), 9600);
    frame->Action(kCmdOpenClosePort)->trigger();
    ASSERT_TRUE(view->PortOpen());
    QtViewHost& host = static_cast<SimulateViewAdapter*>(frame->View())->Host();
    EXPECT_TRUE(host.IsTimerRunning(kTimerPortWatch));
    ASSERT_TRUE(host.onTimer);

    ASSERT_EQ(::unlink(link.c_str()), 0);
    // Calls the host's timer callback directly as one tick of the port watch.
    host.onTimer(kTimerPortWatch);
    EXPECT_FALSE(view->PortOpen());
    EXPECT_EQ(frame->PaneText(2), "COM Close!");
    // Recreating the link does not reopen the port, while the watch timer keeps running.
    ASSERT_EQ(::symlink(pty.slavePath().c_str(), link.c_str()), 0);
    host.onTimer(kTimerPortWatch);
    EXPECT_FALSE(view->PortOpen());
    EXPECT_TRUE(host.IsTimerRunning(kTimerPortWatch));
    EXPECT_EQ(dialogs.runs.size(), 1u) << "only the serial dialog, no message box";
}

// The MCU's end hangs up: the port closes with the closed status and no box.
TEST_F(ProgramOnPty, AHungUpLineClosesThePortWithoutABox)
{
    ConfigurePort(QString::fromStdString(pty.slavePath()), 9600);
    frame->Action(kCmdOpenClosePort)->trigger();
    ASSERT_TRUE(view->PortOpen());
    pty.HangUp();
    // Up to 250 rounds of 20 ms each, about five seconds in all.
    for (int round = 0; round < 250 && view->PortOpen(); ++round) {
        ::usleep(20000);                  // for the receive thread to notice
        QCoreApplication::processEvents(); // the host's wake-up drains the port
    }
    EXPECT_FALSE(view->PortOpen());
    EXPECT_EQ(frame->PaneText(2), "COM Close!");
    EXPECT_EQ(dialogs.runs.size(), 1u) << "only the serial dialog, no message box";
}

TEST_F(ProgramOnPty, MenuItemsFollowTheMode)
{
    // In soft simulation both debug-channel items are disabled. Switching to online debug checks
    // it, unchecks soft simulation and checks USB. Choosing UART then moves the check and the
    // view's mode. QOR mode select stays disabled in this English-edition run.
    EXPECT_FALSE(frame->Action(kCmdModuleUsbDebug)->isEnabled());
    EXPECT_FALSE(frame->Action(kCmdModuleUartDebug)->isEnabled());
    frame->Action(kCmdOnlineDebug)->trigger();
    EXPECT_TRUE(frame->Action(kCmdOnlineDebug)->isChecked());
    EXPECT_FALSE(frame->Action(kCmdSoftSimulate)->isChecked());
    EXPECT_TRUE(frame->Action(kCmdModuleUsbDebug)->isChecked());
    frame->Action(kCmdModuleUartDebug)->trigger();
    EXPECT_TRUE(frame->Action(kCmdModuleUartDebug)->isChecked());
    EXPECT_FALSE(frame->Action(kCmdModuleUsbDebug)->isChecked());
    EXPECT_EQ(view->SimulatorMode(), kSimulatorUartDebug);
    EXPECT_FALSE(frame->Action(kCmdQorModeSelect)->isEnabled());
}

} // namespace
} // namespace tavi::test
