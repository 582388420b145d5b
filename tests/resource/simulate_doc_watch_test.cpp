/*
 * Checks when CTavi_SimulateDoc reports its file as changed on disk. Each test writes a one-page
 * resource file with a set modification time and builds a document over the scratch folder and the
 * fake host. It then moves the file's time with SetModificationTime and asks IsFileChanged. Only
 * ReloadFromDisk arms the watch. A plain open or a new document never reports a change, and a
 * failed reload leaves the armed watch and its recorded time as they were.
 */
#include "resource/simulate_doc.h"

#include <gtest/gtest.h>

#include "tests/resource/doc_fixture.h"
#include "writers/tvr_writer.h"

namespace tavi {
namespace {

using test::SetModificationTime;

class WatchTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    test::FakeDocumentHost host;
    std::string path;

    void SetUp() override
    {
        test::TvrWriter w;
        w.AddPage({});
        path = folder / "watched.tvr";
        ASSERT_TRUE(w.WriteTo(path));
        // Every test starts from this known time, so any later time set on the file differs from
        // it.
        ASSERT_TRUE(SetModificationTime(path, 1000000));
    }
    CTavi_SimulateDoc MakeDoc() { return CTavi_SimulateDoc(Edition::English, {folder.path(), folder.path()}, &host); }
};

TEST_F(WatchTest, NothingIsWatchedBeforeAnyLoad)
{
    CTavi_SimulateDoc doc = MakeDoc();
    EXPECT_FALSE(doc.IsFileChanged());
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsFileChanged());
}

TEST_F(WatchTest, PlainOpenNeverReportsChanges)
{
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // OnOpenDocument alone leaves the watch off, so neither of the two time changes below is
    // reported.
    EXPECT_FALSE(doc.WatchArmed());
    ASSERT_TRUE(SetModificationTime(path, 1000005));
    EXPECT_FALSE(doc.IsFileChanged());
    ASSERT_TRUE(SetModificationTime(path, 1000009));
    EXPECT_FALSE(doc.IsFileChanged());
}

TEST_F(WatchTest, AfterAReloadEachChangeIsReportedOnce)
{
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.ReloadFromDisk(path));
    EXPECT_TRUE(doc.WatchArmed());
    // The reload has just recorded the file's current time, so nothing has changed yet.
    EXPECT_FALSE(doc.IsFileChanged());

    ASSERT_TRUE(SetModificationTime(path, 1000010));
    EXPECT_TRUE(doc.IsFileChanged());
    // The first query takes in the new time, so asking again without a new change gives false.
    EXPECT_FALSE(doc.IsFileChanged());

    // A second change within the same second is not seen.
    ASSERT_TRUE(SetModificationTime(path, 1000010, 500000000));
    EXPECT_FALSE(doc.IsFileChanged());

    // An earlier time is a change too.
    ASSERT_TRUE(SetModificationTime(path, 999999));
    // The check is for any difference, not for a newer time, so 999999 after 1000010 counts.
    EXPECT_TRUE(doc.IsFileChanged());
}

TEST_F(WatchTest, MissingFileReportsNothingUntilItIsBack)
{
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Without a path, the reload reads the file already open, which arms the watch as before.
    ASSERT_TRUE(doc.ReloadFromDisk());
    std::string moved = folder / "moved.tvr";
    ASSERT_EQ(::rename(path.c_str(), moved.c_str()), 0);
    // A missing file is not reported as a change, and the recorded time stays 1000000.
    EXPECT_FALSE(doc.IsFileChanged());
    ASSERT_TRUE(SetModificationTime(moved, 1000020));
    ASSERT_EQ(::rename(moved.c_str(), path.c_str()), 0);
    EXPECT_TRUE(doc.IsFileChanged());
}

TEST_F(WatchTest, FailedReloadKeepsTheWatchAndTime)
{
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.ReloadFromDisk());
    std::string broken = folder / "broken.tvr";
    ASSERT_TRUE(test::WriteBytes(broken, std::vector<uint8_t>(10, 0)));
    // Ten zero bytes are not a readable resource file, so this reload fails.
    EXPECT_FALSE(doc.ReloadFromDisk(broken));
    EXPECT_EQ(doc.ResourcePath(), path);
    EXPECT_TRUE(doc.WatchArmed());
    ASSERT_TRUE(SetModificationTime(path, 1000030));
    // The recorded time is still 1000000, so 1000030 is seen as a change.
    EXPECT_TRUE(doc.IsFileChanged());
}

} // namespace
} // namespace tavi
