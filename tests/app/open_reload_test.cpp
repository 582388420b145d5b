// When opening a file reads it and when it reloads it: reload exactly when the
// path asked for (made absolute and clean) is the file that is loaded.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include "app/app_main_frame.h"
#include "app/command_ids.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// Two distinct absolute, already clean paths, so each open of them is compared as spelt.
const QString kA = QStringLiteral("/srv/res/a.tvr");
const QString kB = QStringLiteral("/srv/res/b.tvr");

// One user action in a case: an open of path, or a new document, for which path stays empty.
struct Step {
    enum Kind { Open, New } kind;
    QString path;
};

struct DecisionCase {
    const char* name;
    std::vector<Step> steps;
    // Paths whose reads the harness makes fail; a failed open leaves the earlier file loaded and
    // counts no read.
    std::set<std::string> failing;
    std::vector<std::string> expectedCalls;  // after the start's "new"
    // Successful reads of the document, opens and reloads together, across the whole case.
    int expectedReads;
};

// Lets gtest print a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const DecisionCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenReloadDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(OpenReloadDecision, ReadsAsExpected)
{
    const DecisionCase& c = GetParam();
    AppHarness h;
    // Set before Start so the failures also apply to any file read while starting.
    h.failing = c.failing;
    ASSERT_TRUE(h.Start());
    for (const Step& step : c.steps) {
        if (step.kind == Step::New) {
            h.app->OnFileNew();
        } else {
            h.app->OpenDocumentFile(step.path);
        }
    }
    // Start itself issues a new document, so every case's calls begin with "new".
    std::vector<std::string> expected{"new"};
    expected.insert(expected.end(), c.expectedCalls.begin(), c.expectedCalls.end());
    EXPECT_EQ(h.document->calls, expected);
    EXPECT_EQ(h.document->reads, c.expectedReads);
}

// Example, FailedOtherKeepsLoaded: a loads, b fails so a stays loaded, and the third open of a is
// a reload; reads are 2. CaseCounts shows that paths differing only in letter case are different
// files. LongThenShortTwice loads a longer name first, and a still opens and then reloads. The
// lambda uses each case's name as the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenReloadDecision,
    ::testing::Values(
        DecisionCase{"AThenA", {{Step::Open, kA}, {Step::Open, kA}}, {},
                     {"open /srv/res/a.tvr", "reload /srv/res/a.tvr"}, 2},
        DecisionCase{"ABA", {{Step::Open, kA}, {Step::Open, kB}, {Step::Open, kA}}, {},
                     {"open /srv/res/a.tvr", "open /srv/res/b.tvr", "open /srv/res/a.tvr"}, 3},
        DecisionCase{"FailedThenSame", {{Step::Open, kA}, {Step::Open, kA}}, {"/srv/res/a.tvr"},
                     {"open /srv/res/a.tvr", "open /srv/res/a.tvr"}, 0},
        DecisionCase{"FailedOtherKeepsLoaded", {{Step::Open, kA}, {Step::Open, kB}, {Step::Open, kA}},
                     {"/srv/res/b.tvr"},
                     {"open /srv/res/a.tvr", "open /srv/res/b.tvr", "reload /srv/res/a.tvr"}, 2},
        DecisionCase{"FailedOtherThenItAgain", {{Step::Open, kA}, {Step::Open, kB}, {Step::Open, kB}},
                     {"/srv/res/b.tvr"},
                     {"open /srv/res/a.tvr", "open /srv/res/b.tvr", "open /srv/res/b.tvr"}, 1},
        DecisionCase{"AfterNewReadsOnce", {{Step::Open, kA}, {Step::New, {}}, {Step::Open, kA}}, {},
                     {"open /srv/res/a.tvr", "new", "open /srv/res/a.tvr"}, 2},
        DecisionCase{"SamePathSpeltOtherwise",
                     {{Step::Open, kA}, {Step::Open, QStringLiteral("/srv/res/../res/./a.tvr")}}, {},
                     {"open /srv/res/a.tvr", "reload /srv/res/a.tvr"}, 2},
        DecisionCase{"CaseCounts", {{Step::Open, kA}, {Step::Open, QStringLiteral("/srv/res/A.tvr")}}, {},
                     {"open /srv/res/a.tvr", "open /srv/res/A.tvr"}, 2},
        DecisionCase{"LongThenShortTwice",
                     {{Step::Open, QStringLiteral("/srv/res/a_much_longer_name.tvr")},
                      {Step::Open, kA},
                      {Step::Open, kA}},
                     {},
                     {"open /srv/res/a_much_longer_name.tvr", "open /srv/res/a.tvr", "reload /srv/res/a.tvr"}, 3}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

// Either path rebuilds the view exactly once: the first open through the app, the reload through
// the document, so the count rises by 2.
TEST(OpenReload, EveryOpenRebuildsTheViewOnce)
{
    AppHarness h;
    ASSERT_TRUE(h.Start());
    // The count is taken after Start so that the rebuild done while starting is left out.
    const int atStart = h.view->initialUpdates;
    h.app->OpenDocumentFile(kA);  // plain open: the app runs the update
    h.app->OpenDocumentFile(kA);  // reload: the document runs it
    EXPECT_EQ(h.view->initialUpdates - atStart, 2);
}

TEST(OpenReload, RelativePathIsMadeAbsolute)
{
    AppHarness h;
    ASSERT_TRUE(h.Start());
    h.app->OpenDocumentFile(QStringLiteral("rel.tvr"));
    // The expected name comes from the same helper the app is expected to use, so the test does
    // not depend on the working folder.
    const std::string absolute = CleanAbsolutePath(QStringLiteral("rel.tvr")).toStdString();
    ASSERT_EQ(h.document->calls.back(), "open " + absolute);
    // Opening the absolute form afterwards reloads, so a relative and an absolute spelling of one
    // file compare equal.
    h.app->OpenDocumentFile(CleanAbsolutePath(QStringLiteral("rel.tvr")));
    EXPECT_EQ(h.document->calls.back(), "reload " + absolute);
}

// Every way of opening a file goes through the same decision.
enum class Channel { Dialog, Recent, Drop };

void PrintTo(Channel channel, std::ostream* os)
{
    // Indexed by the enum's value, so these names must follow the order of Channel.
    static constexpr const char* kNames[] = {"Dialog", "Recent", "Drop"};
    *os << kNames[int(channel)];
}

class OpenChannels : public ::testing::TestWithParam<Channel> {
protected:
    // Sends the path through the opening channel that this instance of the suite tests.
    void OpenVia(AppHarness& h, const QString& path)
    {
        switch (GetParam()) {
        case Channel::Dialog: h.OpenWithDialog(path); break;
        case Channel::Recent: h.OpenFromRecentList(path); break;
        case Channel::Drop: h.Drop({path}); break;
        }
    }
};

TEST_P(OpenChannels, ReopeningTheLoadedFileReloadsIt)
{
    AppHarness h;
    // Start with kA loads it as if it had been given on the command line.
    ASSERT_TRUE(h.Start({kA}));
    // kB is loaded through the app directly, so the first channel open of kB must be a reload.
    h.app->OpenDocumentFile(kB);
    OpenVia(h, kB);
    OpenVia(h, kA);
    OpenVia(h, kA);
    EXPECT_EQ(h.document->calls,
              (std::vector<std::string>{"open /srv/res/a.tvr", "open /srv/res/b.tvr", "reload /srv/res/b.tvr",
                                        "open /srv/res/a.tvr", "reload /srv/res/a.tvr"}));
}

INSTANTIATE_TEST_SUITE_P(All, OpenChannels, ::testing::Values(Channel::Dialog, Channel::Recent, Channel::Drop),
                         ::testing::PrintToStringParamName());

TEST(OpenReload, CommandLineFileCountsAsLoaded)
{
    AppHarness h;
    ASSERT_TRUE(h.Start({kA}));
    // The dialog's open of the command-line file reloads it, so the file loaded at start counts as
    // the loaded one.
    h.OpenWithDialog(kA);
    EXPECT_EQ(h.document->calls, (std::vector<std::string>{"open /srv/res/a.tvr", "reload /srv/res/a.tvr"}));
    EXPECT_TRUE(h.Frame().isVisible());
}

TEST(OpenReload, CommandLineFileThatFailsEndsTheStartWithItsMessage)
{
    AppHarness h;
    // The command-line file fails, so Start returns false after one message box.
    h.failing = {"/srv/res/a.tvr"};
    EXPECT_FALSE(h.Start({kA}));
    ASSERT_EQ(h.dialogs.runs.size(), 1u);
    EXPECT_EQ(h.dialogs.runs[0].className, "QMessageBox");
    // The message begins with a fixed line and then the failing path.
    EXPECT_TRUE(h.dialogs.runs[0].text.startsWith("Failed to open document.\n/srv/res/a.tvr"));
    EXPECT_FALSE(h.Frame().isVisible());
}

TEST(OpenReload, DroppedFilesOpenInOrder)
{
    AppHarness h;
    ASSERT_TRUE(h.Start());
    // Each dropped file is opened in turn; the second a is a plain open because b was loaded
    // between.
    h.Drop({kA, kB, kA});
    EXPECT_EQ(h.document->calls, (std::vector<std::string>{"new", "open /srv/res/a.tvr", "open /srv/res/b.tvr",
                                                           "open /srv/res/a.tvr"}));
}

TEST(OpenReload, CancelledOpenDialogOpensNothing)
{
    AppHarness h;
    ASSERT_TRUE(h.Start());
    // An empty path stands for a cancelled dialog, which adds no call after Start's "new".
    h.OpenWithDialog(QString());
    EXPECT_EQ(h.document->calls, std::vector<std::string>{"new"});
}

TEST(OpenReload, TitleFollowsTheDocument)
{
    AppHarness h;
    ASSERT_TRUE(h.Start());
    // With no file loaded the title shows "Untitled"; after an open it shows the file's name
    // alone, without its folder.
    EXPECT_EQ(h.Frame().windowTitle(), "Untitled - Tavi_Simulate");
    h.app->OpenDocumentFile(kA);
    EXPECT_EQ(h.Frame().windowTitle(), "a.tvr - Tavi_Simulate");
    h.app->OnFileNew();
    EXPECT_EQ(h.Frame().windowTitle(), "Untitled - Tavi_Simulate");
}

TEST(AppAbout, TheHelpCommandRunsTheAboutBoxWithTheCopyrightLine)
{
    const struct {
        AppLocale locale;
        const char* title;
        const char* copyright;
    } cases[] = {
        {{Edition::Chinese, UiLanguage::Chinese}, "关于 Tavi_Simulate", "版权所有 (C) 2026 Tavi Simulate 开发者"},
        {{Edition::English, UiLanguage::English}, "About Tavi_Simulate", "Copyright (C) 2026 Tavi Simulate developers"},
    };
    for (const auto& c : cases) {
        AppHarness h(c.locale);
        ASSERT_TRUE(h.Start());
        QString title;
        QStringList lines;
        // Runs when the dialog opens: it records the title and every label's text, then closes the
        // box with its ok button.
        h.dialogs.handler = [&](QDialog& d) {
            title = d.windowTitle();
            for (QLabel* label : d.findChildren<QLabel*>())
                lines << label->text();
            ClickButton(d, "ok");
        };
        // Triggers the menu action by its command id, as the Help menu would.
        h.Frame().Action(kCmdAppAbout)->trigger();
        ASSERT_EQ(h.dialogs.runs.size(), 1u);
        EXPECT_EQ(h.dialogs.runs[0].className, "tavi::CAboutDlg");
        EXPECT_EQ(title, c.title);
        // On failure, all label texts are printed, joined with "|".
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.copyright))) << lines.join("|").toStdString();
    }
}

// The Open dialog starts where the user's files are: beside the loaded file,
// else beside the latest recent file whose folder is still there, else home.
TEST(OpenDialogFolder, LoadedFileThenRecentFilesThenHome)
{
    QTemporaryDir loaded;
    QTemporaryDir recent;
    AppHarness h;
    ASSERT_TRUE(h.Start());
    // Nothing is loaded and nothing is recent yet, so the first folder is home.
    h.OpenWithDialog(QString());
    h.app->OpenDocumentFile(loaded.filePath(QStringLiteral("a.tvr")));
    // A is loaded, so the dialog starts in its folder; only the folders have to exist.
    h.OpenWithDialog(QString());
    h.app->OpenDocumentFile(recent.filePath(QStringLiteral("b.tvr")));
    h.app->OnFileNew();
    // After a new document nothing is loaded, and b, the latest recent file, decides the folder.
    h.OpenWithDialog(QString());
    // C becomes the latest recent file, but its folder does not exist, so it is skipped and b
    // decides again.
    h.app->OpenDocumentFile(QStringLiteral("/nonexistent-tavi-folder/c.tvr")); // first in the list, folder gone
    h.app->OnFileNew();
    h.OpenWithDialog(QString());
    // One entry per dialog, in the order the dialogs ran.
    EXPECT_EQ(h.openDialogFolders, (QStringList{QDir::homePath(), loaded.path(), recent.path(), recent.path()}));
}

// The file-changed prompt: OK reloads the current file once; notices that come
// while it is shown are ignored.
TEST(ResFileChanged, OkReloadsCancelDoesNothing)
{
    AppHarness h;
    ASSERT_TRUE(h.Start({kA}));
    h.dialogs.handler = [](QDialog& d) { ClickButton(d, "ok"); };
    // Ok on the prompt reloads the loaded file once; cancel on the second prompt adds no call.
    h.Frame().OnResFileChanged();
    h.dialogs.handler = [](QDialog& d) { ClickButton(d, "cancel"); };
    h.Frame().OnResFileChanged();
    EXPECT_EQ(h.document->calls, (std::vector<std::string>{"open /srv/res/a.tvr", "reload /srv/res/a.tvr"}));
    ASSERT_EQ(h.dialogs.runs.size(), 2u);
    EXPECT_EQ(h.dialogs.runs[0].className, "tavi::CResUpdatePromptDlg");
}

TEST(ResFileChanged, NoticesWhileThePromptIsShownAreIgnored)
{
    AppHarness h;
    ASSERT_TRUE(h.Start({kA}));
    // Notices that arrive while the prompt is shown re-enter the handler; they must not open a
    // second prompt.
    h.dialogs.handler = [&h](QDialog& d) {
        h.Frame().OnResFileChanged();
        h.Frame().OnResFileChanged();
        ClickButton(d, "ok");
    };
    h.Frame().OnResFileChanged();
    EXPECT_EQ(h.dialogs.runs.size(), 1u);
    // Two reads: the start's open of a and the single reload the ok caused.
    EXPECT_EQ(h.document->reads, 2);
    h.Frame().OnResFileChanged();  // the next notice is asked again
    EXPECT_EQ(h.dialogs.runs.size(), 2u);
}

TEST(ResFileChanged, FailedReloadShowsTheMessage)
{
    AppHarness h;
    ASSERT_TRUE(h.Start({kA}));
    // Failing is set after Start, so the start's read succeeds and only the reload fails.
    h.document->failing.insert("/srv/res/a.tvr");
    // Only the prompt gets ok; the message box that follows is closed without a click.
    h.dialogs.handler = [](QDialog& d) {
        if (d.inherits("tavi::CResUpdatePromptDlg")) {
            ClickButton(d, "ok");
        }
    };
    h.Frame().OnResFileChanged();
    // Two dialogs run in order: the prompt, then the failure message.
    ASSERT_EQ(h.dialogs.runs.size(), 2u);
    EXPECT_EQ(h.dialogs.runs[1].className, "QMessageBox");
    EXPECT_TRUE(h.dialogs.runs[1].text.startsWith("Failed to open document."));
}

TEST(ResFileChanged, AfterNewNothingIsReloaded)
{
    AppHarness h;
    ASSERT_TRUE(h.Start({kA}));
    // After a new document no file is loaded, so ok on the prompt reloads nothing.
    h.app->OnFileNew();
    h.dialogs.handler = [](QDialog& d) { ClickButton(d, "ok"); };
    h.Frame().OnResFileChanged();
    EXPECT_EQ(h.document->calls, (std::vector<std::string>{"open /srv/res/a.tvr", "new"}));
}

} // namespace
} // namespace tavi::test
