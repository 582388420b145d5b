#include "platform/file_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>

namespace tavi {
namespace {

TEST(FileUtil, ReadWholeFileAndModificationTime)
{
    std::string path = TemporaryFolder() + "/tavi_file_util_" + std::to_string(getpid());
    {
        std::ofstream f(path, std::ios::binary);
        f << "abc";
    }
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
        EXPECT_EQ(st.st_mode & 077, 0u);

        const std::array<uint8_t, 5> bytes{1, 2, 3, 4, 5};
        ASSERT_TRUE(a.WriteAll(bytes.data(), bytes.size()));
        std::array<uint8_t, 3> got{};
        ASSERT_TRUE(a.ReadAt(2, got.data(), got.size()));
        EXPECT_EQ(got, (std::array<uint8_t, 3>{3, 4, 5}));
        EXPECT_FALSE(a.ReadAt(3, got.data(), got.size())); // past the end
        first = a.path();
    }
    EXPECT_FALSE(PathExists(first));
}

TEST(FileUtil, TempFileReadFailsOnceTheFileIsGone)
{
    TempFile a = TempFile::Create(TemporaryFolder(), "tavitest");
    const std::array<uint8_t, 2> bytes{7, 8};
    ASSERT_TRUE(a.WriteAll(bytes.data(), bytes.size()));
    unlink(a.path().c_str());
    uint8_t got = 0;
    EXPECT_FALSE(a.ReadAt(0, &got, 1));
}

TEST(FileUtil, TempFileInMissingFolderFails)
{
    EXPECT_TRUE(TempFile::Create("/nonexistent/folder", "x").empty());
}

} // namespace
} // namespace tavi
