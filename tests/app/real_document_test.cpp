// The program on the real document, without a view: a resource file opens and
// the window comes up with an empty view area; a broken one ends the start.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/app_main_frame.h"
#include "app/frame_view.h"
#include "app/simulate_app.h"
#include "app/simulate_doc_adapter.h"
#include "tests/app/app_test_support.h"
#include "writers/tvr_writer.h"

namespace tavi::test {
namespace {

// Builds the program with the real document adapter, a scripted dialog runner and the English
// locale. No view part is supplied. The document's two folders are both the temporary directory.
struct RealApp {
    RealApp()
    {
        EnsureQtApp();
        AppParts parts;
        // The lambda captures `this` and reads `dir`, which is constructed before the constructor
        // body runs. The folder gets a trailing slash because DocumentPaths takes folder prefixes.
        parts.makeDocument = [this](DocumentHost& host) -> std::unique_ptr<AppDocument> {
            const std::string folder = dir.path().toStdString() + "/";
            return std::make_unique<SimulateDocAdapter>(Edition::English, DocumentPaths{folder, folder}, &host);
        };
        parts.runDialog = dialogs.Runner();
        app = std::make_unique<CTavi_SimulateApp>(AppLocale{Edition::English, UiLanguage::English}, std::move(parts));
    }

    // Writes the smallest usable resource file: a 320x240 header and one page named "p0". EXPECT
    // rather than ASSERT lets the path come back even when the write fails.
    QString WriteTvr(const char* name)
    {
        TvrWriter writer;
        writer.header.width = 320;
        writer.header.height = 240;
        TvrPage page;
        page.name = {'p', '0'};
        writer.AddPage(page);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writer.WriteTo(path.toStdString()));
        return path;
    }

    // The members are declared before `app`, so `app` is destroyed first. The folder and dialog
    // script its lambdas and runner use still exist at that point.
    TempSettings settings;
    QTemporaryDir dir;
    DialogScript dialogs;
    std::unique_ptr<CTavi_SimulateApp> app;
};

TEST(RealDocument, OpensAndTheWindowComesUpWithoutAView)
{
    RealApp r;
    const QString path = r.WriteTvr("demo.tvr");
    // The list passed to InitInstance stands for the command-line arguments.
    ASSERT_TRUE(r.app->InitInstance({path}));
    CMainFrame& frame = *r.app->MainFrame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.windowTitle(), "demo.tvr - Tavi_Simulate");
    ASSERT_TRUE(frame.LastSummary());
    EXPECT_EQ(frame.LastSummary()->fileOpen, 1);
    // Because no makeView part is given, the view area's canvas stays at 0x0.
    EXPECT_EQ(frame.ViewArea().Canvas()->size(), QSize(0, 0));
    EXPECT_TRUE(r.dialogs.runs.empty());

    // Opening the same path again reloads it, and the recent list still holds that path once, not
    // twice.
    EXPECT_NE(r.app->OpenDocumentFile(path), nullptr);  // the reload
    EXPECT_EQ(r.app->RecentFiles(), QStringList{path});
}

TEST(RealDocument, BrokenFileOnTheCommandLineEndsTheStart)
{
    RealApp r;
    const QString path = r.dir.filePath("broken.tvr");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a resource file");
    file.close();
    // Captures stderr because the failure box's text is also printed there.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(r.app->InitInstance({path}));
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.dialogs.runs.size(), 1u);
    // startsWith is used because further text may follow the path in the box.
    EXPECT_TRUE(r.dialogs.runs[0].text.startsWith("Failed to open document.\n" + path + "\n"));
    // Qt's platform plugin may print its own lines first.
    const std::string box = r.dialogs.runs[0].text.toStdString() + "\n";
    // The newline is appended because the printed copy ends the box's text with one.
    EXPECT_TRUE(std::string_view(printed).ends_with(box)) << "the box's text goes to stderr as well: " << printed;
}

TEST(RealDocument, NoFileStartsEmpty)
{
    RealApp r;
    ASSERT_TRUE(r.app->InitInstance({}));
    EXPECT_EQ(r.app->MainFrame()->windowTitle(), "Untitled - Tavi_Simulate");
    ASSERT_TRUE(r.app->MainFrame()->LastSummary());
    EXPECT_EQ(r.app->MainFrame()->LastSummary()->fileOpen, 0);
}

} // namespace
} // namespace tavi::test
