// The recent-file list: latest first, four at most, dropped when its open
// fails, kept in the settings under the program's key.

#include <gtest/gtest.h>

#include <QAction>
#include <QSettings>

#include "app/app_main_frame.h"
#include "app/command_ids.h"
#include "app/recent_file_list.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// Prefixes a fixed folder, so P("a.tvr") gives "/srv/res/a.tvr".
QString P(const char* name)
{
    return QStringLiteral("/srv/res/") + QLatin1String(name);
}

TEST(RecentFileList, LatestFirstMovedToTopFourAtMost)
{
    // The constructor argument is the capacity. Five distinct adds into a list of four drop the
    // oldest entry.
    RecentFileList list(4);
    for (const char* name : {"1.tvr", "2.tvr", "3.tvr"}) {
        list.Add(P(name));
    }
    EXPECT_EQ(list.Entries(), (QStringList{P("3.tvr"), P("2.tvr"), P("1.tvr")}));
    // Re-adding an existing path moves it to the top instead of duplicating it: 3,2,1 becomes
    // 1,3,2.
    list.Add(P("1.tvr"));
    EXPECT_EQ(list.Entries(), (QStringList{P("1.tvr"), P("3.tvr"), P("2.tvr")}));
    list.Add(P("4.tvr"));
    // Adding 4 then 5 takes the list past four entries, so 2, the oldest, falls off, leaving
    // 5,4,1,3.
    list.Add(P("5.tvr"));
    EXPECT_EQ(list.Entries(), (QStringList{P("5.tvr"), P("4.tvr"), P("1.tvr"), P("3.tvr")}));
    list.Remove(P("1.tvr"));
    EXPECT_EQ(list.Entries(), (QStringList{P("5.tvr"), P("4.tvr"), P("3.tvr")}));
}

TEST(RecentFileList, SavedUnderItsSectionAndLoadedBack)
{
    TempSettings settings;
    QSettings store(settings.Folder() + "/recent.ini", QSettings::IniFormat);
    RecentFileList list(4);
    list.Add(P("a.tvr"));
    list.Add(P("b.tvr"));
    // Entries are saved as File1, File2, and so on, latest first. No key is written past the last
    // entry.
    list.Save(store);
    EXPECT_EQ(store.value("Recent File List/File1").toString(), P("b.tvr"));
    EXPECT_EQ(store.value("Recent File List/File2").toString(), P("a.tvr"));
    EXPECT_FALSE(store.contains("Recent File List/File3"));

    // File3 repeats File1. Loading keeps only the first occurrence, so the result is b,a.
    store.setValue("Recent File List/File3", P("b.tvr"));  // a duplicate is read once
    RecentFileList loaded(4);
    loaded.Load(store);
    EXPECT_EQ(loaded.Entries(), (QStringList{P("b.tvr"), P("a.tvr")}));
}

TEST(RecentFiles, OpensFillTheMenuAndTheSettings)
{
    AppHarness h;
    ASSERT_TRUE(h.Start());
    // With an empty list the menu shows the kCmdRecentFile placeholder, visible but disabled. Once
    // the list has entries, the placeholder is hidden.
    EXPECT_TRUE(h.Frame().Action(kCmdRecentFile)->isVisible());  // the placeholder, disabled
    EXPECT_FALSE(h.Frame().Action(kCmdRecentFile)->isEnabled());
    for (const char* name : {"1.tvr", "2.tvr", "3.tvr", "4.tvr", "5.tvr"}) {
        h.app->OpenDocumentFile(P(name));
    }
    EXPECT_EQ(h.app->RecentFiles(), (QStringList{P("5.tvr"), P("4.tvr"), P("3.tvr"), P("2.tvr")}));
    EXPECT_FALSE(h.Frame().Action(kCmdRecentFile)->isVisible());
    const auto& entries = h.Frame().RecentFileActions();
    ASSERT_EQ(entries.size(), 4u);
    // Each menu entry's text is "&" plus its 1-based position, a space, then the path. The
    // position doubles as the keyboard mnemonic.
    EXPECT_EQ(entries[0]->text(), "&1 /srv/res/5.tvr");
    EXPECT_EQ(entries[3]->text(), "&4 /srv/res/2.tvr");
    EXPECT_EQ(entries[0]->statusTip(), "Open this file");

    const auto settings = h.app->OpenSettings();
    EXPECT_EQ(settings->organizationName(), "Local AppWizard-Generated Applications");
    EXPECT_EQ(settings->applicationName(), "Tavi_Simulate");
    EXPECT_EQ(settings->value("Recent File List/File1").toString(), P("5.tvr"));
    // The settings file sits inside the harness's temporary folder, so the test never writes to
    // the user's real settings.
    EXPECT_TRUE(settings->fileName().startsWith(h.settings->Folder()));
}

TEST(RecentFiles, FailedOpenDropsTheEntry)
{
    AppHarness h;
    ASSERT_TRUE(h.Start());
    h.app->OpenDocumentFile(P("a.tvr"));
    h.app->OpenDocumentFile(P("b.tvr"));
    // Adding the path to `failing` makes the document's open fail for it. Opening it from the
    // recent list then removes the path, so only b remains and the second menu entry is hidden.
    h.document->failing.insert(P("a.tvr").toStdString());
    h.OpenFromRecentList(P("a.tvr"));
    EXPECT_EQ(h.app->RecentFiles(), QStringList{P("b.tvr")});
    EXPECT_FALSE(h.Frame().RecentFileActions()[1]->isVisible());
}

TEST(RecentFiles, NextStartShowsTheStoredList)
{
    // The outer TempSettings outlives both harnesses. The test relies on the second start reading
    // the store the first one wrote.
    TempSettings shared;
    {
        AppHarness first({Edition::English, UiLanguage::English}, false);
        ASSERT_TRUE(first.Start());
        first.app->OpenDocumentFile(P("a.tvr"));
        first.app->OpenDocumentFile(P("b&c.tvr"));
    }
    AppHarness second({Edition::English, UiLanguage::English}, false);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.app->RecentFiles(), (QStringList{P("b&c.tvr"), P("a.tvr")}));
    // In the menu text the "&" inside the file name is doubled, so Qt shows a literal ampersand
    // instead of taking it as a mnemonic.
    EXPECT_EQ(second.Frame().RecentFileActions()[0]->text(), "&1 /srv/res/b&&c.tvr");
}

// The Chinese edition shown in English keeps its list under the English title.
TEST(RecentFiles, SettingsKeyIsTheShownTitle)
{
    AppHarness h({Edition::Chinese, UiLanguage::English});
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(h.app->OpenSettings()->applicationName(), "QOR_Simulate");
}

} // namespace
} // namespace tavi::test
