/*
 * Tests ListFolder, IsRegularFile and CopyFolderTree inside a fresh folder. mkdtemp makes the
 * folder for each test and TearDown removes it. root ends in a slash, so Write and Read take names
 * relative to it.
 */
#include "platform/folder_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_util.h"

namespace tavi {
namespace {

namespace fs = std::filesystem;

class FolderUtilTest : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override
    {
        std::string pattern = TemporaryFolder() + "/tavi_folder_XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root = pattern + "/";
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(root + name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name)
    {
        std::ifstream f(root + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

// Names sort by byte value, so 'B.txt' comes before 'a'. '.' and '..' are left out, a link is
// reported as Link, and a pipe as Other.
TEST_F(FolderUtilTest, ListsSortedWithKindsAndNoDotEntries)
{
    Write("b.txt", "b");
    Write("B.txt", "B");
    ASSERT_EQ(::mkdir((root + "a").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("b.txt", (root + "c").c_str()), 0);
    ASSERT_EQ(::mkfifo((root + "d").c_str(), 0600), 0);
    auto entries = ListFolder(root);
    ASSERT_EQ(entries.size(), 5u);
    const std::pair<const char*, FolderEntryKind> expected[] = {
        {"B.txt", FolderEntryKind::File}, {"a", FolderEntryKind::Folder}, {"b.txt", FolderEntryKind::File},
        {"c", FolderEntryKind::Link},     {"d", FolderEntryKind::Other},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].kind, expected[i].second);
    }
    // IsRegularFile follows the link c to b.txt; neither a folder nor a pipe counts as a regular
    // file.
    EXPECT_TRUE(IsRegularFile(root + "c"));
    EXPECT_FALSE(IsRegularFile(root + "a"));
    EXPECT_FALSE(IsRegularFile(root + "d"));
    EXPECT_TRUE(ListFolder(root + "missing").empty());
}

// The copy takes files, empty folders and links, each link recreated with its own target rather
// than followed. A pipe is skipped, and 'keep', already in the target, keeps its old text.
TEST_F(FolderUtilTest, CopiesTreeLinksAsLinksAndOverwritesNothing)
{
    fs::create_directories(root + "from/sub/empty");
    Write("from/top", "top");
    Write("from/sub/inner", "inner");
    Write("from/keep", "new");
    ASSERT_EQ(::symlink("/etc", (root + "from/out").c_str()), 0);
    ASSERT_EQ(::mkfifo((root + "from/pipe").c_str(), 0600), 0);
    fs::create_directories(root + "to");
    Write("to/keep", "old");

    EXPECT_TRUE(CopyFolderTree(root + "from", root + "to"));
    EXPECT_EQ(Read("to/top"), "top");
    EXPECT_EQ(Read("to/sub/inner"), "inner");
    EXPECT_TRUE(fs::is_directory(root + "to/sub/empty"));
    EXPECT_EQ(Read("to/keep"), "old");
    EXPECT_TRUE(fs::is_symlink(root + "to/out"));
    EXPECT_EQ(fs::read_symlink(root + "to/out"), "/etc");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root + "to/pipe")));
}

// Copying fails when the target is a link (nothing lands where the link points), when the source
// is a link, when the target is a file, and when the source is missing.
TEST_F(FolderUtilTest, RefusesToCopyThroughLinksOrFiles)
{
    fs::create_directories(root + "from/sub");
    Write("from/sub/inner", "inner");
    fs::create_directories(root + "elsewhere");
    ASSERT_EQ(::symlink((root + "elsewhere").c_str(), (root + "to").c_str()), 0);
    EXPECT_FALSE(CopyFolderTree(root + "from", root + "to"));
    EXPECT_TRUE(fs::is_empty(root + "elsewhere"));

    // A source that is itself a link is not followed either.
    ASSERT_EQ(::symlink((root + "from").c_str(), (root + "linked").c_str()), 0);
    EXPECT_FALSE(CopyFolderTree(root + "linked", root + "to2"));
    EXPECT_FALSE(fs::exists(root + "to2"));

    Write("file", "x");
    EXPECT_FALSE(CopyFolderTree(root + "from", root + "file"));
    EXPECT_FALSE(CopyFolderTree(root + "missing", root + "to3"));
}

} // namespace
} // namespace tavi
