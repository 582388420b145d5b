/*
 * Tests the lookup of the vector font library: a SysFontLib folder that holds a font file and a
 * charmap folder with a code-page map. The free helpers are checked first: the map file for each
 * code page, which names count as font files, the first font in name order, and the folder-string
 * helpers. FontLookupTest then writes a resource file with a chosen resource mode and code page
 * and places libraries beside it, beside a program folder, or both. It opens the file through
 * CTavi_SimulateDoc with a FakeDocumentHost that records messages, questions and summaries and
 * answers the copy question. The last tests cover copying the program's library beside the file.
 */
#include "resource/vector_font_lib.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "resource/document_texts.h"
#include "resource/simulate_doc.h"
#include "tests/resource/doc_fixture.h"
#include "writers/tvr_writer.h"

namespace tavi {
namespace {

using test::WriteText;

void MakeFolder(const std::string& path)
{
    // The path is streamed into the failure message, so a failed mkdir shows which folder it was.
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
}

// folder + "SysFontLib/<font>" and folder + "SysFontLib/charmap/<map>" (either may be empty).
void MakeLibrary(const std::string& folder, const std::string& font = "font.ttf",
                 const std::string& map = "oem2uni936.hex")
{
    MakeFolder(folder + "SysFontLib");
    MakeFolder(folder + "SysFontLib/charmap");
    if (!font.empty()) {
        // The text names the folder it was written into, so a later read can tell which library a
        // copied font came from.
        ASSERT_TRUE(WriteText(folder + "SysFontLib/" + font, "font of " + folder));
    }
    if (!map.empty()) {
        ASSERT_TRUE(WriteText(folder + "SysFontLib/charmap/" + map, "map"));
    }
}

// The four East Asian pages each get their own map, and 437, 866 and 869 share the low-page map.
// Code pages 1252, 851 and 0 get no map at all, so the answer is an empty optional.
TEST(VectorFontLib, MapFileByCodePage)
{
    const struct {
        uint16_t codePage;
        const char* map;
    } cases[] = {
        {932, "SysFontLib/charmap/oem2uni932.hex"},
        {936, "SysFontLib/charmap/oem2uni936.hex"},
        {949, "SysFontLib/charmap/oem2uni949.hex"},
        {950, "SysFontLib/charmap/oem2uni950.hex"},
        {437, "SysFontLib/charmap/oem2unilowpage.hex"},
        {866, "SysFontLib/charmap/oem2unilowpage.hex"},
        {869, "SysFontLib/charmap/oem2unilowpage.hex"},
        {1252, nullptr},
        {851, nullptr},
        {0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        auto map = CodePageMapFile(c.codePage);
        if (c.map) {
            EXPECT_EQ(map, std::string(c.map));
        } else {
            EXPECT_FALSE(map);
        }
    }
}

TEST(VectorFontLib, FontNamesMatchSixSpellingsExactly)
{
    // Only all-lowercase or all-uppercase ttf, ttc and otf endings count. A bare ".ttf" is a font
    // name, while "ttf" with no dot is not.
    for (const char* name : {"a.ttf", "a.TTF", "a.ttc", "a.TTC", "a.otf", "a.OTF", "x.y.ttf", ".ttf"})
        EXPECT_TRUE(IsFontFileName(name)) << name;
    for (const char* name : {"a.Ttf", "a.tTF", "a.ttf.bak", "ttf", "a.woff", "a."})
        EXPECT_FALSE(IsFontFileName(name)) << name;
}

TEST(VectorFontLib, FirstFontFileInNameOrder)
{
    test::ScratchFolder folder;
    // With no SysFontLib folder at all, there is no font to find.
    EXPECT_FALSE(FirstFontFile(folder.path()));
    MakeLibrary(folder.path(), "", "");
    ASSERT_TRUE(WriteText(folder / "SysFontLib/a.txt", "x"));
    ASSERT_TRUE(WriteText(folder / "SysFontLib/b.Ttf", "x"));
    // Neither a .txt file nor the mixed-case "b.Ttf" counts as a font.
    EXPECT_FALSE(FirstFontFile(folder.path()));
    MakeFolder(folder / "SysFontLib/a.ttf"); // a folder is never the font
    EXPECT_FALSE(FirstFontFile(folder.path()));
    ASSERT_TRUE(WriteText(folder / "SysFontLib/d.otf", "x"));
    ASSERT_TRUE(WriteText(folder / "SysFontLib/c.ttf", "x"));
    // d.otf is written before c.ttf, but c.ttf wins because the choice goes by name, not by
    // creation. The answer is relative to the folder passed in.
    EXPECT_EQ(FirstFontFile(folder.path()), "SysFontLib/c.ttf");
}

TEST(VectorFontLib, FolderNamesAreCaseSensitive)
{
    test::ScratchFolder folder;
    MakeFolder(folder / "sysfontlib");
    ASSERT_TRUE(WriteText(folder / "sysfontlib/font.ttf", "x"));
    // A lowercase "sysfontlib" is not the library folder.
    EXPECT_FALSE(FirstFontFile(folder.path()));
    EXPECT_EQ(FolderOf("/a/b/c.tvr"), "/a/b/");
    // FolderOf keeps the trailing slash and gives an empty string for a bare file name.
    EXPECT_EQ(FolderOf("c.tvr"), "");
    EXPECT_EQ(WithTrailingSlash("/opt/tavi"), "/opt/tavi/");
    // An empty folder stays empty instead of becoming "/".
    EXPECT_EQ(WithTrailingSlash(""), "");
}

// Where a test places a SysFontLib library: nowhere, beside the resource file, beside the program
// folder, or in both places.
enum Where { Nowhere, BesideFile, BesideProgram, Both };

// One row of the lookup table. mode and codePage go into the resource file's header, and answerYes
// is the host's answer to the copy question. state, messages and questions are what the test
// expects to see after the open.
struct LookupCase {
    const char* name;
    uint8_t mode;
    uint16_t codePage;
    Where library;
    bool answerYes;
    VectorFontLibState state;
    std::vector<std::string> messages;
    int questions;
};

class FontLookupTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    test::FakeDocumentHost host;
    std::string fileFolder;
    std::string programFolder;

    void SetUp() override
    {
        // Both folders end in a slash because MakeLibrary and Open join names onto them directly.
        fileFolder = scratch / "res/";
        programFolder = scratch / "prog/";
        MakeFolder(fileFolder);
        MakeFolder(programFolder);
    }
    // Writes a.tvr with the given resource mode and code page into the resource folder and opens
    // it, so the font lookup runs as part of the open.
    bool Open(CTavi_SimulateDoc& doc, uint8_t mode, uint16_t codePage)
    {
        test::TvrWriter w;
        w.header.resourceMode = mode;
        w.header.codePage = codePage;
        EXPECT_TRUE(w.WriteTo(fileFolder + "a.tvr"));
        return doc.OnOpenDocument(fileFolder + "a.tvr");
    }
};

// Expected message texts, taken from the document text tables.
const std::string kM1 = kNoFontLibBesideFile.zh;
const std::string kM2 = kNoFontLibBesideProgram.en;

TEST_F(FontLookupTest, StateAndMessagesByModeCodePageAndPlace)
{
    // The rows show the expected rules. Mode 2 looks only beside the file, while mode 3 also looks
    // beside the program and then asks whether to copy. "Yes" copies the library and uses it
    // beside the file, "no" uses it where it is. Modes 0 and 1 and code pages 0 and 0xFFFF skip
    // the lookup without any message. Code page 1252 has no map, so no library is found even in
    // both places.
    const LookupCase cases[] = {
        {"beside the file", 2, 936, BesideFile, false, VectorFontLibState::ResourceFolder, {}, 0},
        {"beside both", 3, 936, Both, false, VectorFontLibState::ResourceFolder, {}, 0},
        {"mode 2 does not look beside the program", 2, 936, BesideProgram, true, VectorFontLibState::None, {kM1}, 0},
        {"mode 3, nowhere", 3, 936, Nowhere, true, VectorFontLibState::None, {kM1, kM2}, 0},
        {"mode 3, program only, no", 3, 936, BesideProgram, false, VectorFontLibState::ProgramFolder, {kM1}, 1},
        {"mode 3, program only, yes", 3, 936, BesideProgram, true, VectorFontLibState::ResourceFolder, {kM1}, 1},
        {"mode 1 skips the lookup", 1, 936, Nowhere, false, VectorFontLibState::None, {}, 0},
        {"mode 0 skips the lookup", 0, 936, Nowhere, false, VectorFontLibState::None, {}, 0},
        {"code page 0 skips the lookup", 3, 0, Nowhere, false, VectorFontLibState::None, {}, 0},
        {"code page 0xFFFF skips the lookup", 3, 0xFFFF, Nowhere, false, VectorFontLibState::None, {}, 0},
        {"code page without a map", 3, 1252, Both, false, VectorFontLibState::None, {kM1, kM2}, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from empty folders and a fresh host, so no library, copy or message
        // carries over from the row before.
        std::filesystem::remove_all(fileFolder);
        std::filesystem::remove_all(programFolder);
        SetUp();
        host = {};
        host.answerYes = c.answerYes;
        if (c.library == BesideFile || c.library == Both)
            MakeLibrary(fileFolder);
        if (c.library == BesideProgram || c.library == Both)
            MakeLibrary(programFolder);
        // The program folder is given here without a trailing slash.
        CTavi_SimulateDoc doc(Edition::English, {scratch / "prog", scratch.path()}, &host);
        ASSERT_TRUE(Open(doc, c.mode, c.codePage));
        EXPECT_EQ(doc.VectorFontLib(), c.state);
        EXPECT_EQ(host.messages, c.messages);
        EXPECT_EQ(int(host.questions.size()), c.questions);
        if (c.state != VectorFontLibState::None) {
            EXPECT_EQ(doc.FontFileInUse(), "SysFontLib/font.ttf");
        }
        // Whatever the row, each open gives exactly one summary.
        EXPECT_EQ(host.summaries.size(), 1u);
    }
}

TEST_F(FontLookupTest, QuestionAndMessagesFollowTheEdition)
{
    MakeLibrary(programFolder);
    CTavi_SimulateDoc english(Edition::English, {programFolder, scratch.path()}, &host);
    ASSERT_TRUE(Open(english, 3, 936));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], kAskCopyFontLib.en);
    // The English question starts with two spaces, and the test checks that they belong to the
    // text.
    EXPECT_EQ(host.questions[0].substr(0, 3), "  T");
    EXPECT_EQ(english.ProgramFolder(), programFolder);
    // The library is found beside the program, yet FontLibFolder reports the resource file's
    // folder.
    EXPECT_EQ(english.FontLibFolder(), fileFolder);

    host = {};
    // Removing the program's library makes the Chinese open fail both lookups, so its second
    // message appears in Chinese.
    std::filesystem::remove_all(programFolder + "SysFontLib");
    CTavi_SimulateDoc chinese(Edition::Chinese, {programFolder, scratch.path()}, &host);
    ASSERT_TRUE(Open(chinese, 3, 936));
    EXPECT_EQ(host.messages, (std::vector<std::string>{kM1, kNoFontLibBesideProgram.zh}));
}

TEST_F(FontLookupTest, CopyBringsTheWholeLibraryAndIsFoundNextTime)
{
    // The low-page map is needed because this file uses code page 437.
    MakeLibrary(programFolder, "font.ttf", "oem2unilowpage.hex");
    MakeFolder(programFolder + "SysFontLib/empty");
    MakeFolder(programFolder + "SysFontLib/more");
    ASSERT_TRUE(WriteText(programFolder + "SysFontLib/more/readme", "deep"));
    host.answerYes = true;
    CTavi_SimulateDoc doc(Edition::English, {programFolder, scratch.path()}, &host);
    ASSERT_TRUE(Open(doc, 3, 437));
    EXPECT_EQ(doc.VectorFontLib(), VectorFontLibState::ResourceFolder);
    // The text "font of" plus the program folder proves the font was copied from the program's
    // library.
    EXPECT_EQ(test::ReadText(fileFolder + "SysFontLib/font.ttf"), "font of " + programFolder);
    EXPECT_EQ(test::ReadText(fileFolder + "SysFontLib/more/readme"), "deep");
    // The copy brings nested folders, their files and even empty folders.
    EXPECT_TRUE(std::filesystem::is_directory(fileFolder + "SysFontLib/empty"));
    EXPECT_TRUE(PathExists(fileFolder + "SysFontLib/charmap/oem2unilowpage.hex"));

    host = {};
    ASSERT_TRUE(doc.ReloadFromDisk());
    EXPECT_EQ(doc.VectorFontLib(), VectorFontLibState::ResourceFolder);
    // After the copy, the reload finds the library beside the file, so it neither asks again nor
    // shows a message.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.questions.empty());
}

TEST_F(FontLookupTest, CopyKeepsExistingFilesAndLinks)
{
    MakeLibrary(programFolder);
    // A link pointing outside the library checks that the copy keeps links as links.
    ASSERT_EQ(::symlink("/etc", (programFolder + "SysFontLib/outside").c_str()), 0);
    // A partial library beside the file: its font is kept, the missing map is added.
    MakeLibrary(fileFolder, "font.ttf", "");
    ASSERT_TRUE(WriteText(fileFolder + "SysFontLib/font.ttf", "mine"));
    host.answerYes = true;
    CTavi_SimulateDoc doc(Edition::English, {programFolder, scratch.path()}, &host);
    ASSERT_TRUE(Open(doc, 3, 936));
    EXPECT_EQ(doc.VectorFontLib(), VectorFontLibState::ResourceFolder);
    // A font already beside the file is not overwritten by the program's copy.
    EXPECT_EQ(test::ReadText(fileFolder + "SysFontLib/font.ttf"), "mine");
    EXPECT_TRUE(PathExists(fileFolder + "SysFontLib/charmap/oem2uni936.hex"));
    EXPECT_TRUE(std::filesystem::is_symlink(fileFolder + "SysFontLib/outside"));
    // The copied link still points at "/etc"; the copy did not follow it.
    EXPECT_EQ(std::filesystem::read_symlink(fileFolder + "SysFontLib/outside"), "/etc");
}

TEST_F(FontLookupTest, FailedCopyKeepsTheProgramsLibrary)
{
    MakeLibrary(programFolder);
    // A plain file takes the place where the SysFontLib folder would be created, so the copy
    // cannot succeed.
    ASSERT_TRUE(WriteText(fileFolder + "SysFontLib", "a file where the folder would go"));
    host.answerYes = true;
    CTavi_SimulateDoc doc(Edition::English, {programFolder, scratch.path()}, &host);
    ASSERT_TRUE(Open(doc, 3, 936));
    // After the failed copy, the program's own library stays in use, and the host is told of the
    // failure.
    EXPECT_EQ(doc.VectorFontLib(), VectorFontLibState::ProgramFolder);
    EXPECT_EQ(doc.FontFileInUse(), "SysFontLib/font.ttf");
    EXPECT_EQ(host.messages, (std::vector<std::string>{kM1, kFontLibCopyFailed.en}));
    EXPECT_EQ(test::ReadText(fileFolder + "SysFontLib"), "a file where the folder would go");
}

TEST_F(FontLookupTest, LinkedLibraryFolderBesideTheFileIsNotWrittenThrough)
{
    MakeLibrary(programFolder);
    std::string elsewhere = scratch / "elsewhere";
    MakeFolder(elsewhere);
    // SysFontLib beside the file is a link to another folder.
    ASSERT_EQ(::symlink(elsewhere.c_str(), (fileFolder + "SysFontLib").c_str()), 0);
    host.answerYes = true;
    CTavi_SimulateDoc doc(Edition::English, {programFolder, scratch.path()}, &host);
    ASSERT_TRUE(Open(doc, 3, 936));
    EXPECT_EQ(doc.VectorFontLib(), VectorFontLibState::ProgramFolder);
    // Nothing is copied through the link, and the program's library stays in use.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

} // namespace
} // namespace tavi
