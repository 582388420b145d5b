/*
 * Exercises CTavi_SimulateDoc on .tvr files built by TvrWriter, written into a ScratchFolder and
 * observed through FakeDocumentHost. The layout that the tests patch is a header from byte 0,
 * 20-byte item entries from byte 32, and page entries right after the items. Item data starts at
 * 0x4000, and the page data follows the rounded item area. Loads either succeed and send one
 * summary, or fail with a LoadError that leaves the earlier document intact. Item areas of 10 MiB
 * or more make the document ask the host, and a 'no' moves the data into an unlinked, owner-only
 * temporary file. The rest covers reads, reloads, new documents and port status texts.
 */
#include "resource/simulate_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "tests/resource/doc_fixture.h"
#include "tests/support/proc_view.h"
#include "writers/tvr_writer.h"

namespace tavi {
namespace {

using test::FakeDocumentHost;
using test::ScratchFolder;
using test::TvrItem;
using test::TvrPage;
using test::TvrWriter;
using Bytes = std::vector<uint8_t>;

// The i >> 8 term shifts the sequence every 256 bytes, so a read at the wrong offset within a long
// item gives different bytes; seed 1 starts 1, 8, 15.
Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 7 + (i >> 8));
    return bytes;
}

TvrPage NamedPage(uint8_t letter, size_t trailer)
{
    TvrPage page;
    // The letter becomes the page's first byte; test 804 reads it back as PageData()[0].
    page.name = {letter, 0};
    page.trailer = Pattern(trailer, letter);
    return page;
}

// Three items of different types and sizes, two pages.
TvrWriter SampleWriter()
{
    TvrWriter w;
    w.header.width = 320;
    w.header.height = 240;
    w.header.resourceMode = 1;
    w.header.startPage = 1;
    w.header.fontA = 0x8001;
    w.header.fontB = 0xFFFF;
    // 0xFFFF code page and font B are read back unchanged, which shows that no default replaces
    // them.
    w.header.codePage = 0xFFFF;
    w.header.printFlag = 0;
    // Three types with sizes 16, 5000 and 123, so item areas of different sizes sit next to each
    // other.
    w.AddItem({0x10, 4, 2, 0xF800, Pattern(16, 1)});
    w.AddItem({0x21, 0, 0, 0, Pattern(5000, 2)});
    w.AddItem({0xF1, 8, 16, 0, Pattern(123, 3)});
    w.AddPage(NamedPage('A', 40));
    TvrPage second = NamedPage('B', 300);
    second.transition = 0xA55A0204;
    w.AddPage(second);
    return w;
}

class DocTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    FakeDocumentHost host;

    CTavi_SimulateDoc MakeDoc(Edition edition = Edition::English)
    {
        // The second path is what ResourceFolder() reports, even after a reload from a subfolder.
        return CTavi_SimulateDoc(edition, {folder / "prog", folder.path()}, &host);
    }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        std::string path = folder / name;
        EXPECT_TRUE(test::WriteBytes(path, bytes));
        return path;
    }
    // The item-data files that this process holds open, made in the folder.
    std::vector<test::OpenFile> OpenItemDataFiles() const
    {
        return test::OpenFilesIn(::getpid(), folder.path(), "tempsimulate");
    }
    bool FolderHasItemDataName() const
    {
        // rfind(prefix, 0) == 0 is a starts-with test; a false result while the file is still open
        // shows that its name was removed.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().rfind("tempsimulate", 0) == 0)
                return true;
        return false;
    }
};

TEST_F(DocTest, FreshDocumentHoldsTheDefaults)
{
    CTavi_SimulateDoc doc = MakeDoc();
    const ResourceFileHeader& h = doc.Header();
    EXPECT_EQ(h.itemCount, 0);
    EXPECT_FALSE(doc.TouchEnabled());
    EXPECT_EQ(doc.DisplayWidth(), 800);
    EXPECT_EQ(doc.DisplayHeight(), 480);
    // Stored little-endian, 0x02000000 puts 0x02 at header byte 11, which the header copy check
    // below reads.
    EXPECT_EQ(h.reserved, 0x02000000u);
    EXPECT_EQ(doc.StartPage(), 0xFFFF);
    EXPECT_EQ(doc.StartFontA(), 0x8002);
    EXPECT_EQ(doc.StartFontB(), 0);
    EXPECT_EQ(doc.BaudRate(), 9600u);
    EXPECT_EQ(doc.PageDataOffset(), 0x4000u);
    EXPECT_EQ(doc.PrintFlag(), 1);
    EXPECT_EQ(doc.CodePage(), 0);
    EXPECT_FALSE(doc.FileLoaded());
    EXPECT_EQ(doc.VectorFontLib(), VectorFontLibState::None);
    EXPECT_TRUE(doc.PageData().empty());
    EXPECT_TRUE(OpenItemDataFiles().empty());
    // 800 x 480 and the reserved word in the header copy's layout.
    EXPECT_EQ(doc.HeaderCopy()[4], 0x20);
    EXPECT_EQ(doc.HeaderCopy()[5], 0x03);
    EXPECT_EQ(doc.HeaderCopy()[11], 0x02);
    EXPECT_EQ(doc.HeaderCopy()[16], 0x02);
    EXPECT_EQ(doc.HeaderCopy()[17], 0x80);
}

TEST_F(DocTest, RoundTripKeepsHeaderTablesAndData)
{
    TvrWriter w = SampleWriter();
    Bytes file = w.Build();
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(Write("a.tvr", file)));

    // The header copy equals the file's first bytes exactly, so nothing is normalised on load.
    EXPECT_TRUE(std::equal(doc.HeaderCopy().begin(), doc.HeaderCopy().end(), file.begin()));
    EXPECT_EQ(doc.DisplayWidth(), 320);
    EXPECT_EQ(doc.DisplayHeight(), 240);
    EXPECT_EQ(doc.StartPage(), 1);
    EXPECT_EQ(doc.PrintFlag(), 0);
    EXPECT_EQ(doc.CodePage(), 0xFFFF);
    EXPECT_EQ(doc.PageDataOffset(), w.PageDataOffset());
    EXPECT_EQ(doc.FileLength(), file.size());
    EXPECT_TRUE(doc.FileLoaded());
    // Memory caching without a question, because the item area is far below 10 MiB.
    EXPECT_EQ(doc.CacheMode(), ResourceCacheMode::Memory);
    EXPECT_EQ(doc.ResourcePath(), folder / "a.tvr");
    EXPECT_EQ(doc.ResourceFolder(), folder.path());

    ASSERT_EQ(doc.Items().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const ResourceItemEntry& e = doc.Item(i);
        EXPECT_EQ(e.offset, w.ItemOffset(i));
        EXPECT_EQ(e.type, w.items()[i].type);
        Bytes data(e.length);
        EXPECT_TRUE(doc.ReadResourceData(e.offset, e.length, data.data()));
        EXPECT_EQ(data, w.items()[i].data);
    }
    EXPECT_EQ(doc.Item(0).keyColor, 0xF800);
    EXPECT_EQ(doc.Item(2).height, 16);
    // An index past the table is not an error: it yields a zero entry.
    EXPECT_EQ(doc.Item(3).length, 0u); // past the table: a zero entry

    ASSERT_EQ(doc.Pages().size(), 2u);
    EXPECT_EQ(doc.Page(1).transition, 0xA55A0204u);
    EXPECT_EQ(doc.Page(1).offset, w.PageOffset(1));
    // The page block: rounded to 4096, here within the file.
    ASSERT_EQ(doc.PageData().size(), 4096u);
    EXPECT_TRUE(std::equal(doc.PageData().begin(), doc.PageData().end(), file.begin() + w.PageDataOffset()));

    ASSERT_EQ(host.summaries.size(), 1u);
    EXPECT_EQ(host.summaries[0].fileOpen, 1);
    EXPECT_EQ(host.summaries[0].fileSize, file.size());
    EXPECT_EQ(host.summaries[0].header, doc.HeaderCopy());
    EXPECT_EQ(host.summaries[0].ramNeed, doc.CalcRamNeed());
    EXPECT_EQ(host.cacheQuestions, 0);
    // Opening sends exactly one summary and no initial update; only ReloadFromDisk runs the update
    // (see test 1116).
    EXPECT_EQ(host.initialUpdates, 0);
}

TEST_F(DocTest, AreasAreCappedAtTheFileEnd)
{
    TvrWriter w = SampleWriter();
    // Without padding the file ends at the last page's end, so the page data is shorter than 4096.
    w.padPageArea = false;
    Bytes file = w.Build();
    size_t pageEnd = w.PageOffset(1) + w.PageBytes(1).size();
    ASSERT_EQ(file.size(), w.PageDataOffset() + pageEnd);
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(Write("a.tvr", file)));
    EXPECT_EQ(doc.PageData().size(), pageEnd);

    // No pages and the item area cut short by the file's end.
    TvrWriter items;
    items.AddItem({0x10, 0, 0, 0, Pattern(100, 9)});
    Bytes shortFile = items.Build();
    // The rounded item area would reach past 0x4000 + 100; it is capped at the file's end, so 100
    // bytes read and 101 do not.
    shortFile.resize(0x4000 + 100);
    // Reuses the same document, so this load replaces the first one.
    ASSERT_TRUE(doc.OnOpenDocument(Write("b.tvr", shortFile)));
    Bytes data(100);
    EXPECT_TRUE(doc.ReadResourceData(0x4000, 100, data.data()));
    EXPECT_EQ(data, items.items()[0].data);
    Bytes longer(101);
    EXPECT_FALSE(doc.ReadResourceData(0x4000, 101, longer.data()));
    EXPECT_TRUE(doc.PageData().empty());
}

// The page data lies right after the rounded item area, whatever the
// header's page-data offset (bytes 24-27) says.
TEST_F(DocTest, PageDataIsReadFromTheLayoutNotTheHeaderOffset)
{
    TvrWriter w = SampleWriter();
    w.padPageArea = false;
    const Bytes file = w.Build();
    const size_t start = w.PageDataOffset();
    const Bytes expected(file.begin() + start, file.end());
    // A page-data offset above, far above, at 0x4000 and all ones: none of them moves the page
    // data.
    for (uint32_t header : {uint32_t(start + 0x100), uint32_t(start + 0x10000), uint32_t(0x4000), 0xFFFFFFFFu}) {
        SCOPED_TRACE(header);
        Bytes patched = file;
        test::PatchU32Le(patched, 24, header);
        CTavi_SimulateDoc doc = MakeDoc();
        ASSERT_TRUE(doc.OnOpenDocument(Write("a.tvr", patched))) << DescribeLoadError(doc.LastLoadError(), Edition::English);
        EXPECT_TRUE(std::equal(doc.PageData().begin(), doc.PageData().end(), expected.begin(), expected.end()));
    }
}

TEST_F(DocTest, FileWithoutItemsReadsPagesFrom0x4000)
{
    TvrWriter w;
    w.AddPage(NamedPage('P', 10));
    Bytes file = w.Build();
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(Write("a.tvr", file)));
    // With no items there is no item area to cache, and the pages begin at 0x4000.
    EXPECT_EQ(doc.CacheMode(), ResourceCacheMode::None);
    EXPECT_TRUE(OpenItemDataFiles().empty());
    ASSERT_EQ(doc.PageData().size(), 4096u);
    EXPECT_EQ(doc.PageData()[0], 'P');
    uint8_t byte = 0xCC;
    // A failed read zeroes the destination: 0xCC becomes 0.
    EXPECT_FALSE(doc.ReadResourceData(0x4000, 1, &byte));
    EXPECT_EQ(byte, 0);
}

TEST_F(DocTest, EightHundredSixteenEntriesReadTheCodePageAt16360)
{
    TvrWriter w;
    w.header.codePage = 936;
    w.header.printFlag = 0;
    for (int i = 0; i < 216; ++i)
        w.AddItem({0x10, 1, 1, 0, {uint8_t(i)}});
    for (int i = 0; i < 600; ++i)
        w.AddPage(NamedPage('a', 0));
    Bytes file = w.Build();
    // 216 + 600 = 816 entries end at 32 + 20 × 816 = 16352. The eight 0xEE bytes up to 16360 must
    // not disturb the code page or print flag read after them.
    for (size_t at = 16352; at < 16360; ++at)
        file[at] = 0xEE; // the gap between the tables and the code page is not read
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(Write("a.tvr", file)));
    EXPECT_EQ(doc.CodePage(), 936);
    EXPECT_EQ(doc.PrintFlag(), 0);
    EXPECT_EQ(doc.Items().size(), 216u);
    EXPECT_EQ(doc.Pages().size(), 600u);
    // Each page here is just its 128-byte header, and page offsets are relative to the page data,
    // so page 599 is at 599 × 128.
    EXPECT_EQ(doc.Page(599).offset, 599u * 128);
    uint8_t last = 0;
    EXPECT_TRUE(doc.ReadResourceData(doc.Item(215).offset, 1, &last));
    EXPECT_EQ(last, 215);
}

struct RefusedCase {
    const char* name;
    std::function<Bytes()> build;
    LoadError error;
};

// One-byte items and header-only pages; with them, 801 items, 601 pages and 817 entries in all are
// refused, while test 820's 816 load.
Bytes ManyEntries(int items, int pages)
{
    TvrWriter w;
    for (int i = 0; i < items; ++i)
        w.AddItem({0x10, 1, 1, 0, {1}});
    for (int i = 0; i < pages; ++i)
        w.AddPage(NamedPage('a', 0));
    return w.Build();
}

Bytes SampleWith(const std::function<void(Bytes&)>& patch)
{
    Bytes file = SampleWriter().Build();
    patch(file);
    return file;
}

// The offset field is at +0 and the length at +4. With 3 items, PageAt(3, 0) is 32 + 60 = 92.
constexpr size_t ItemAt(size_t i) { return 32 + 20 * i; }
constexpr size_t PageAt(size_t items, size_t j) { return 32 + 20 * items + 20 * j; }

TEST_F(DocTest, RefusedFilesLeaveTheEarlierDocumentInPlace)
{
    // Each case is checked through both OnOpenDocument and ReloadFromDisk with the same file, and
    // each must report the same error.
    const RefusedCase cases[] = {
        {"801 items", [] { return ManyEntries(801, 0); }, LoadError::TooManyEntries},
        {"601 pages", [] { return ManyEntries(0, 601); }, LoadError::TooManyEntries},
        {"817 in all", [] { return ManyEntries(400, 417); }, LoadError::TooManyEntries},
        {"16383 bytes", [] { return SampleWith([](Bytes& f) { f.resize(16383); }); }, LoadError::ReadFailed},
        {"empty file", [] { return Bytes{}; }, LoadError::ReadFailed},
        {"item past the end",
         [] { return SampleWith([](Bytes& f) { test::PatchU32Le(f, ItemAt(1) + 4, uint32_t(f.size())); }); },
         LoadError::ItemOutOfRange},
        {"offset below 0x4000",
         [] { return SampleWith([](Bytes& f) { test::PatchU32Le(f, ItemAt(0), 0x3FF0); }); },
         LoadError::ItemOutOfRange},
        {"offset plus length wraps 32 bits",
         [] {
             return SampleWith([](Bytes& f) {
                 test::PatchU32Le(f, ItemAt(0), 0xFFFFFFF0);
                 test::PatchU32Le(f, ItemAt(0) + 4, 0x20);
             });
         },
         LoadError::ItemOutOfRange},
        {"item beyond the last item's area",
         [] { return SampleWith([](Bytes& f) { test::PatchU32Le(f, ItemAt(0) + 4, 0x3000); }); },
         LoadError::ItemOutOfRange},
        {"page shorter than 128",
         [] { return SampleWith([](Bytes& f) { test::PatchU32Le(f, PageAt(3, 0) + 4, 127); }); },
         LoadError::PageTooShort},
        {"page past the end",
         [] { return SampleWith([](Bytes& f) { test::PatchU32Le(f, PageAt(3, 0), 0x10000); }); },
         LoadError::PageOutOfRange},
        {"page length wraps 32 bits",
         [] { return SampleWith([](Bytes& f) { test::PatchU32Le(f, PageAt(3, 0) + 4, 0xFFFFFFF0); }); },
         LoadError::PageOutOfRange},
        {"width 0", [] { return SampleWith([](Bytes& f) { test::PatchU16Le(f, 4, 0); }); }, LoadError::BadDisplaySize},
        {"height 4097", [] { return SampleWith([](Bytes& f) { test::PatchU16Le(f, 6, 4097); }); },
         LoadError::BadDisplaySize},
    };
    TvrWriter good = SampleWriter();
    Bytes goodFile = good.Build();
    std::string goodPath = Write("good.tvr", goodFile);
    // A fresh document per case first loads the good file, then takes the bad one; afterwards
    // header, path, length, pages and item 1's bytes must all still be the good file's.
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTavi_SimulateDoc doc = MakeDoc();
        ASSERT_TRUE(doc.OnOpenDocument(goodPath));
        auto summariesBefore = host.summaries.size();
        HeaderBytes headerBefore = doc.HeaderCopy();
        Bytes pagesBefore(doc.PageData().begin(), doc.PageData().end());
        std::string badPath = Write("bad.tvr", c.build());

        EXPECT_FALSE(doc.OnOpenDocument(badPath));
        EXPECT_EQ(doc.LastLoadError(), c.error);
        EXPECT_FALSE(doc.ReloadFromDisk(badPath));
        EXPECT_EQ(doc.LastLoadError(), c.error);

        EXPECT_EQ(host.summaries.size(), summariesBefore);
        // The refused reload runs no initial update either.
        EXPECT_EQ(host.initialUpdates, 0);
        EXPECT_EQ(doc.HeaderCopy(), headerBefore);
        EXPECT_EQ(doc.ResourcePath(), goodPath);
        EXPECT_EQ(doc.FileLength(), goodFile.size());
        EXPECT_TRUE(std::equal(pagesBefore.begin(), pagesBefore.end(), doc.PageData().begin(),
                               doc.PageData().end()));
        Bytes data(good.items()[1].data.size());
        EXPECT_TRUE(doc.ReadResourceData(doc.Item(1).offset, uint32_t(data.size()), data.data()));
        EXPECT_EQ(data, good.items()[1].data);
    }
}

TEST_F(DocTest, MissingFileIsReportedAndFirstFailureLeavesAnEmptyDocument)
{
    CTavi_SimulateDoc doc = MakeDoc();
    EXPECT_FALSE(doc.OnOpenDocument(folder / "none.tvr"));
    EXPECT_EQ(doc.LastLoadError(), LoadError::CannotOpen);
    // Opening the folder itself and a FIFO must both fail; a blocking open of the FIFO would hang
    // the test.
    EXPECT_FALSE(doc.OnOpenDocument(folder.path())); // a folder is no file
    ASSERT_EQ(::mkfifo((folder / "pipe.tvr").c_str(), 0600), 0);
    EXPECT_FALSE(doc.OnOpenDocument(folder / "pipe.tvr")); // nor a pipe, and opening it does not wait
    // Without a path argument there is nothing to reload before a first success.
    EXPECT_FALSE(doc.ReloadFromDisk());              // no stored path yet
    EXPECT_FALSE(doc.FileLoaded());
    EXPECT_TRUE(doc.ResourcePath().empty());
    EXPECT_TRUE(host.summaries.empty());
}

// The reason follows the open-failure message into the edition's language.
TEST(LoadErrorText, EachReasonInBothEditions)
{
    EXPECT_STREQ(DescribeLoadError(LoadError::ReadFailed, Edition::English), "the file is too short or cannot be read");
    EXPECT_STREQ(DescribeLoadError(LoadError::ReadFailed, Edition::Chinese), "文件太短或无法读取");
    EXPECT_STREQ(DescribeLoadError(LoadError::ItemOutOfRange, Edition::Chinese), "有资源项位于资源数据之外");
    // Walks every value from CannotOpen to TempFileFailed by integer. Each Chinese text must be
    // non-empty, differ from the English one and contain a byte of 0x80 or above.
    for (int e = int(LoadError::CannotOpen); e <= int(LoadError::TempFileFailed); ++e) {
        SCOPED_TRACE(e);
        const std::string zh = DescribeLoadError(LoadError(e), Edition::Chinese);
        const std::string en = DescribeLoadError(LoadError(e), Edition::English);
        EXPECT_FALSE(zh.empty());
        EXPECT_NE(zh, en);
        EXPECT_TRUE(std::any_of(zh.begin(), zh.end(), [](char c) { return uint8_t(c) >= 0x80; })) << zh;
    }
}

struct ReadCase {
    const char* name;
    uint32_t offset;
    uint32_t length;
    bool ok;
};

TEST_F(DocTest, ReadResourceDataChecksTheAreaHeld)
{
    TvrWriter w;
    // 5000 bytes, so the item area rounds up to the next 4096 multiple: 8192, ending at 0x4000 +
    // 8192.
    w.AddItem({0x10, 0, 0, 0, Pattern(5000, 4)});
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnOpenDocument(Write("a.tvr", w.Build())));
    const ReadCase cases[] = {
        {"whole item", 0x4000, 5000, true},
        {"up to the rounded end", 0x4000 + 8000, 192, true},
        {"one past the rounded end", 0x4000 + 8000, 193, false},
        {"below 0x4000", 0x3FFF, 2, false},
        {"start past the end", 0x4000 + 8192, 1, false},
        {"offset plus length past 32 bits", 0xFFFFFFFF, 2, false},
        {"empty read at the end", 0x4000 + 8192, 0, true},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes dest(c.length, 0xCC);
        EXPECT_EQ(doc.ReadResourceData(c.offset, c.length, dest.data()), c.ok);
        // Every refused read leaves the destination all zero, not untouched.
        if (!c.ok) {
            EXPECT_EQ(std::count(dest.begin(), dest.end(), 0), ptrdiff_t(c.length));
        }
    }
    Bytes first(3);
    // The span overload reads size() bytes, here item bytes 1 to 3.
    ASSERT_TRUE(doc.ReadResourceData(0x4001, first));
    EXPECT_EQ(first, Bytes(w.items()[0].data.begin() + 1, w.items()[0].data.begin() + 4));
    // A null destination is refused even when the range is valid.
    EXPECT_FALSE(doc.ReadResourceData(0x4000, 1, nullptr));
}

// 10 × 1024 × 1024.
constexpr uint32_t kTenMiB = 10485760;

Bytes OneItemFile(uint32_t itemLength, uint64_t fileLength)
{
    TvrWriter w;
    w.AddItem({0x22, 0, 0, 0, Bytes(itemLength, 0x5A)});
    Bytes file = w.Build();
    // resize cuts the file or pads it with zeros to the requested length.
    file.resize(fileLength);
    return file;
}

TEST_F(DocTest, CacheQuestionStartsAtTenMiB)
{
    CTavi_SimulateDoc doc = MakeDoc();
    // 10,485,759 bytes: the area is capped at the file's end below the limit.
    ASSERT_TRUE(doc.OnOpenDocument(Write("below.tvr", OneItemFile(kTenMiB - 1, 0x4000 + kTenMiB - 1))));
    EXPECT_EQ(host.cacheQuestions, 0);
    EXPECT_EQ(doc.CacheMode(), ResourceCacheMode::Memory);

    host.useMemoryCache = true;
    // The item rounds to 10 MiB, and the file now holds all of it, so the area reaches 10 MiB
    // exactly. The host is asked once, and 'yes' keeps memory caching without a temporary file.
    ASSERT_TRUE(doc.OnOpenDocument(Write("at.tvr", OneItemFile(kTenMiB - 1, 0x4000 + kTenMiB))));
    EXPECT_EQ(host.cacheQuestions, 1);
    EXPECT_EQ(doc.CacheMode(), ResourceCacheMode::Memory);
    EXPECT_TRUE(OpenItemDataFiles().empty());
}

// The file's name is removed as soon as it is made, so that no end of the
// program (a kill, a crash, a lost display) leaves it behind; the document
// reads the data through the open file.
TEST_F(DocTest, LargeAreaGoesToAPrivateTemporaryFileWithoutAName)
{
    CTavi_SimulateDoc doc = MakeDoc();
    host.useMemoryCache = false;
    ASSERT_TRUE(doc.OnOpenDocument(Write("big.tvr", OneItemFile(kTenMiB, 0x4000 + kTenMiB))));
    EXPECT_EQ(host.cacheQuestions, 1);
    EXPECT_EQ(doc.CacheMode(), ResourceCacheMode::TempFile);
    // Exactly one open item-data file, sized to the whole 10 MiB area. The ' (deleted)' suffix and
    // the absence of a name in the folder show that it was unlinked.
    const std::vector<test::OpenFile> open = OpenItemDataFiles();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0].target.ends_with(" (deleted)")) << open[0].target;
    EXPECT_FALSE(FolderHasItemDataName());
    EXPECT_TRUE(S_ISREG(open[0].status.st_mode));
    EXPECT_EQ(uint64_t(open[0].status.st_size), kTenMiB);

    Bytes tail(4, 0);
    EXPECT_TRUE(doc.ReadResourceData(0x4000 + kTenMiB - 4, 4, tail.data()));
    EXPECT_EQ(tail, Bytes(4, 0x5A));
    Bytes past(5);
    // One byte past the area's end is refused even though the data sits in a file.
    EXPECT_FALSE(doc.ReadResourceData(0x4000 + kTenMiB - 4, 5, past.data()));

    // A reload that fails keeps the file; the next good load lets it go.
    EXPECT_FALSE(doc.OnOpenDocument(Write("bad.tvr", Bytes(100, 0))));
    EXPECT_EQ(OpenItemDataFiles().size(), 1u);
    EXPECT_TRUE(doc.ReadResourceData(0x4000 + kTenMiB - 4, 4, tail.data()));
    // A 10-byte item is far below the limit; the new memory cache replaces the temporary file,
    // which is closed.
    ASSERT_TRUE(doc.OnOpenDocument(Write("small.tvr", OneItemFile(10, 0x4000 + 10))));
    EXPECT_TRUE(OpenItemDataFiles().empty());
}

// Only the user may read and write the item data's file, and it goes with the
// data it holds: at a reload of the same file, at the close, and with the
// document.
TEST_F(DocTest, TemporaryFileIsTheUsersAloneAndGoesWithTheDocument)
{
    {
        CTavi_SimulateDoc doc = MakeDoc();
        ASSERT_TRUE(doc.OnOpenDocument(Write("big.tvr", OneItemFile(kTenMiB, 0x4000 + kTenMiB))));
        std::vector<test::OpenFile> open = OpenItemDataFiles();
        ASSERT_EQ(open.size(), 1u);
        // Owner read and write only, with no other permission bits, and owned by the effective
        // user.
        EXPECT_EQ(open[0].status.st_mode & 07777, 0600u);
        EXPECT_EQ(open[0].status.st_uid, ::geteuid());
        const ino_t first = open[0].status.st_ino;

        ASSERT_TRUE(doc.ReloadFromDisk());
        open = OpenItemDataFiles();
        ASSERT_EQ(open.size(), 1u);
        // The reload reads the data into a new file (a different inode) and drops the old one, so
        // exactly one stays open.
        EXPECT_NE(open[0].status.st_ino, first);
        EXPECT_FALSE(FolderHasItemDataName());
        Bytes dest(8, 0xCC);
        EXPECT_TRUE(doc.ReadResourceData(0x4000, 8, dest.data()));
        EXPECT_EQ(dest, Bytes(8, 0x5A));

        doc.OnCloseDocument();
        EXPECT_TRUE(OpenItemDataFiles().empty());
        EXPECT_FALSE(doc.ReadResourceData(0x4000, 8, dest.data()));
        // After the close, reads fail and zero the destination, as with any refused read.
        EXPECT_EQ(dest, Bytes(8, 0));

        ASSERT_TRUE(doc.OnOpenDocument(Write("big2.tvr", OneItemFile(kTenMiB, 0x4000 + kTenMiB))));
        EXPECT_EQ(OpenItemDataFiles().size(), 1u);
    }
    // Destroying the document releases the file opened by its last load.
    EXPECT_TRUE(OpenItemDataFiles().empty());
    EXPECT_FALSE(FolderHasItemDataName());
}

TEST_F(DocTest, NewDocumentSendsTheCurrentSummaryWithoutRam)
{
    CTavi_SimulateDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(host.summaries.size(), 1u);
    // Before any load, fileOpen is 0 and the header is the defaults.
    EXPECT_EQ(host.summaries[0].fileOpen, 0);
    EXPECT_EQ(host.summaries[0].header, doc.HeaderCopy());

    TvrWriter w = SampleWriter();
    Bytes file = w.Build();
    ASSERT_TRUE(doc.OnOpenDocument(Write("a.tvr", file)));
    ASSERT_TRUE(doc.OnNewDocument());
    const ResourceSummary& s = host.summaries.back();
    EXPECT_EQ(s.fileOpen, 1);
    EXPECT_EQ(s.fileSize, file.size());
    // After a load, OnNewDocument reports the open file's size but sends ramNeed as 0, and it
    // keeps the loaded items and pages.
    EXPECT_EQ(s.ramNeed, 0u);
    EXPECT_EQ(doc.Items().size(), 3u);
    EXPECT_EQ(doc.PageData().size(), 4096u);
}

TEST_F(DocTest, ReloadRunsTheInitialUpdateAndKeepsTheFolder)
{
    CTavi_SimulateDoc doc = MakeDoc();
    std::string path = Write("a.tvr", SampleWriter().Build());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(host.initialUpdates, 0);
    ASSERT_TRUE(doc.ReloadFromDisk());
    EXPECT_EQ(host.initialUpdates, 1);
    EXPECT_EQ(host.summaries.size(), 2u);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    std::string other = Write("sub/b.tvr", SampleWriter().Build());
    // A file in a subfolder changes ResourcePath but leaves ResourceFolder at the folder the
    // document was made with.
    ASSERT_TRUE(doc.ReloadFromDisk(other));
    EXPECT_EQ(doc.ResourcePath(), other);
    EXPECT_EQ(doc.ResourceFolder(), folder.path());
    EXPECT_EQ(host.initialUpdates, 2);
}

TEST_F(DocTest, PortStatusTextNamesTheDevice)
{
    CTavi_SimulateDoc doc = MakeDoc(Edition::Chinese);
    doc.SetComStatus(true, "/dev/ttyUSB0", 115200);
    doc.SetComStatus(false, "/dev/ttyUSB0", 115200);
    // Both texts are the same in the Chinese edition. The open text is the device, two spaces, the
    // rate and 'bps'; the close text names no device.
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"/dev/ttyUSB0 Open OK!  115200bps", "COM Close!"}));
}

TEST_F(DocTest, PortStatusTextOfAnOpeningThatWaitsForTheDevicesCloseInEachEdition)
{
    const struct {
        Edition edition;
        const char* text;
    } cases[] = {
        {Edition::English, "Waiting for /dev/ttyUSB0 to close before opening..."},
        {Edition::Chinese, "等待 /dev/ttyUSB0 关闭后打开..."},
    };
    for (const auto& c : cases) {
        host.statusTexts.clear();
        CTavi_SimulateDoc doc = MakeDoc(c.edition);
        doc.SetComStatusWaitingForClose("/dev/ttyUSB0");
        EXPECT_EQ(host.statusTexts, (std::vector<std::string>{c.text}));
    }
}

} // namespace
} // namespace tavi
