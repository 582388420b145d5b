/*
 * Tests the file helpers against the real file system: whole-file reads, modification times, the
 * owning group's name, and TempFile, named or unnamed. A missing path gives an empty result rather
 * than an error. A TempFile releases its file when it goes, whether by destruction or by being
 * assigned an empty one.
 */
#include "platform/file_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "tests/support/proc_view.h"
#include "tests/support/scratch_folder.h"

namespace tavi {
namespace {

TEST(FileUtil, ReadWholeFileAndModificationTime)
{
    std::string path = TemporaryFolder() + "/tavi_file_util_" + std::to_string(getpid());
    {
        std::ofstream f(path, std::ios::binary);
        f << "abc";
    }
    // Access time 1000 and modification time 1234567 differ, so the check proves that the
    // modification time is the one returned.
    struct timespec times[2] = {{1000, 0}, {1234567, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(ModificationTimeSeconds(path), 1234567);
    EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{'a', 'b', 'c'}));
    unlink(path.c_str());
    EXPECT_FALSE(ModificationTimeSeconds(path));
    EXPECT_FALSE(ReadWholeFile(path));
    EXPECT_FALSE(ReadWholeFile(TemporaryFolder())); // a folder is not a file
}

// The name comes from the group database; a file given another group (when
// this process may give it one) names that one.
TEST(FileUtil, FileGroupNameIsTheOwningGroupsName)
{
    TempFile file = TempFile::Create(TemporaryFolder(), "tavigroup");
    ASSERT_FALSE(file.empty());
    const struct group* own = getgrgid(getegid());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(FileGroupName(file.path()), own->gr_name);
    const struct group* tty = getgrnam("tty");
    // The tty group is tried only where it exists and this process may give the file to it.
    if (tty && chown(file.path().c_str(), uid_t(-1), tty->gr_gid) == 0) {
        EXPECT_EQ(FileGroupName(file.path()), "tty");
    }
    EXPECT_EQ(FileGroupName("/nonexistent/tavi"), "");
}

TEST(FileUtil, TempFileIsPrivateUniqueAndRemoved)
{
    std::string first;
    {
        TempFile a = TempFile::Create(TemporaryFolder(), "tavitest");
        TempFile b = TempFile::Create(TemporaryFolder(), "tavitest");
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_NE(a.path(), b.path());
        struct stat st {};
        ASSERT_EQ(lstat(a.path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // Neither group nor others get any permission bit.
        EXPECT_EQ(st.st_mode & 077, 0u);

        const std::array<uint8_t, 5> bytes{1, 2, 3, 4, 5};
        ASSERT_TRUE(a.WriteAll(bytes.data(), bytes.size()));
        std::array<uint8_t, 3> got{};
        ASSERT_TRUE(a.ReadAt(2, got.data(), got.size()));
        EXPECT_EQ(got, (std::array<uint8_t, 3>{3, 4, 5}));
        // Offset 3 plus 3 bytes passes the 5 written, and a short read counts as failure.
        EXPECT_FALSE(a.ReadAt(3, got.data(), got.size())); // past the end
        first = a.path();
    }
    // Leaving the block destroys both TempFiles, which removes their files.
    EXPECT_FALSE(PathExists(first));
}

// Its name is gone as soon as it is made, and it is read and written through
// the open file alone.
TEST(FileUtil, UnnamedTempFileLeavesNoNameInItsFolder)
{
    test::ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    TempFile a = TempFile::CreateUnnamed(folder.path, "tavitest");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a.path().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
    // With no name in the folder, test::OpenFilesIn finds the file among this process's open
    // files, with mode 0600.
    const std::vector<test::OpenFile> open = test::OpenFilesIn(getpid(), folder.path, "tavitest");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].status.st_mode & 07777, 0600u);

    const std::array<uint8_t, 5> bytes{1, 2, 3, 4, 5};
    ASSERT_TRUE(a.WriteAll(bytes.data(), bytes.size()));
    std::array<uint8_t, 3> got{};
    ASSERT_TRUE(a.ReadAt(2, got.data(), got.size()));
    EXPECT_EQ(got, (std::array<uint8_t, 3>{3, 4, 5}));
    EXPECT_FALSE(a.ReadAt(3, got.data(), got.size()));

    TempFile moved = std::move(a);
    // Moving leaves the source empty and hands the open file to the new owner.
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(moved.ReadAt(0, got.data(), got.size()));
    // Assigning an empty TempFile closes the file, so no open file remains.
    moved = TempFile();
    EXPECT_TRUE(test::OpenFilesIn(getpid(), folder.path, "tavitest").empty());
}

TEST(FileUtil, TempFileInMissingFolderFails)
{
    EXPECT_TRUE(TempFile::Create("/nonexistent/folder", "x").empty());
    EXPECT_TRUE(TempFile::CreateUnnamed("/nonexistent/folder", "x").empty());
}

} // namespace
} // namespace tavi
