/*
 * Checks EstimateRamNeed, which walks each page past its 128-byte header and adds a byte count per
 * control type for every well-framed 0xE0 frame. The result is the largest page payload (the page
 * length minus its header) plus the control counts of all pages. Record builds control data with
 * its fields at fixed offsets, and EstimateOnePage wraps frames into a single page entry. The last
 * test opens a file written by TvrWriter and expects the same figure from CalcRamNeed and in the
 * host's summary.
 */
#include "resource/ram_estimate.h"

#include <gtest/gtest.h>

#include "resource/module_packet.h"
#include "resource/simulate_doc.h"
#include "tests/resource/doc_fixture.h"
#include "writers/tvr_writer.h"

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;

// A control record of `size` data bytes: the type first, then x0 at 3 and x1
// at 7 (big-endian), channels at 15, step at 28, item count at 30.
Bytes Record(uint8_t type, size_t size, uint16_t x0 = 0, uint16_t x1 = 0, uint8_t channels = 0,
             uint8_t step = 0, uint8_t items = 0)
{
    // put drops writes past the record's size, so a short record simply lacks the later fields;
    // the 'cut before' cases rely on this.
    Bytes r(size, 0);
    auto put = [&r](size_t at, uint8_t v) {
        if (at < r.size())
            r[at] = v;
    };
    put(0, type);
    put(3, uint8_t(x0 >> 8));
    put(4, uint8_t(x0));
    put(7, uint8_t(x1 >> 8));
    put(8, uint8_t(x1));
    put(15, channels);
    put(28, step);
    put(30, items);
    return r;
}

// One page: 128-byte header, then the frames.
uint32_t EstimateOnePage(const std::vector<Bytes>& frames, const Bytes& tail = {})
{
    Bytes page(128, 0);
    for (const Bytes& f : frames)
        page.insert(page.end(), f.begin(), f.end());
    page.insert(page.end(), tail.begin(), tail.end());
    GuiPageEntry entry;
    // A default entry has offset 0, so the page spans the whole buffer.
    entry.length = uint32_t(page.size());
    return EstimateRamNeed(std::span(&entry, 1), page);
}

struct RamCase {
    const char* name;
    Bytes record;  // the data of one 0xE0 frame
    uint32_t bytes;
};

TEST(RamEstimate, BytesByControlType)
{
    // Each expectation is the frame's own bytes (the payload of a one-page file) plus the
    // control's count; for example, a progress bar is frame.size() + 56.
    const RamCase cases[] = {
        {"progress bar", Record(0x10, 20), 56},
        {"picture animation", Record(0x12, 20), 48},
        {"touch area", Record(0x20, 20), 78},
        {"picture button", Record(0x21, 20), 42},
        {"number box", Record(0x22, 40), 82},
        {"string box", Record(0x23, 40), 183},
        {"drop-down list of 4", Record(0x25, 40, 0, 0, 0, 0, 4), 152},
        {"drop-down list of 255", Record(0x25, 40, 0, 0, 0, 0, 255), 52 + 25 * 255},
        {"drop-down list cut before its count", Record(0x25, 30, 0, 0, 0, 0, 9), 52},
        // Length byte 29 (28 data bytes): 64 + channels x 4 x w, w = 109 - 10 + 1.
        {"waveform, length 29", Record(0x11, 28, 10, 109, 2, 4), 64 + 2 * 4 * 100},
        // Length byte 30: 65 + 2 x channels x ((2 x w) / step).
        {"waveform, length 30", Record(0x11, 29, 10, 109, 2, 4), 65 + 2 * 2 * 50},
        {"waveform, step 3 divides down", Record(0x11, 40, 0, 99, 1, 3), 65 + 2 * 1 * 66},
        {"waveform, step 0 counts as 1", Record(0x11, 29, 10, 109, 2, 0), 65 + 2 * 2 * 200},
        {"waveform, reversed rectangle", Record(0x11, 28, 109, 10, 2, 4), 64},
        {"waveform, widest", Record(0x11, 28, 0, 0xFFFF, 255, 0), 64 + 255u * 4 * 65536},
        {"waveform cut before its width", Record(0x11, 5, 0, 0, 0, 0), 64},
        {"unknown type", Record(0x13, 20), 0},
        {"no type byte", Bytes{}, 0},
    };
    for (const RamCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes frame = EncodeFrame(0xE0, c.record);
        EXPECT_EQ(EstimateOnePage({frame}), frame.size() + c.bytes);
    }
}

TEST(RamEstimate, WalkFindsOnlyWellFramedDefinitions)
{
    Bytes bar = EncodeFrame(0xE0, Record(0x10, 20));
    Bytes longBar = EncodeFrame(0xE0, Record(0x10, 200)); // two-byte length
    // The 0x80 flag in byte 1 shows that the 200-byte record switched to the two-byte length.
    ASSERT_EQ(longBar[1] & 0x80, 0x80);
    Bytes drawing = EncodeFrame(0x01, Record(0x20, 10));
    Bytes badEnd = bar;
    badEnd.back() = 0xAB;
    // A frame that claims to run past the page ends is passed over; the scan goes on.
    Bytes truncatedLong = {0x55, 0xFF, 0xFF, 0xE0};
    Bytes truncatedShort = {0x55, 0x7F, 0xE0};
    // A definition inside another command's frame is found: the scan goes on after its start.
    Bytes wrapper = EncodeFrame(0x02, bar);

    struct WalkCase {
        const char* name;
        std::vector<Bytes> frames;
        uint32_t controls;
    } cases[] = {
        {"short and long definitions", {bar, longBar}, 56 + 56},
        {"other commands count nothing", {drawing}, 0},
        {"bad end byte", {badEnd}, 0},
        {"after a truncated long frame", {truncatedLong, bar}, 56},
        {"after a truncated short frame", {truncatedShort, bar}, 56},
        {"inside another frame", {wrapper}, 56},
        {"a lone 0x55 at the end", {bar, Bytes{0x55}}, 56},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        size_t payload = 0;
        for (const Bytes& f : c.frames)
            payload += f.size();
        EXPECT_EQ(EstimateOnePage(c.frames), payload + c.controls);
    }
}

TEST(RamEstimate, LargestPayloadPlusAllPagesControls)
{
    Bytes bar = EncodeFrame(0xE0, Record(0x10, 20));
    Bytes pageA(128, 0);
    pageA.insert(pageA.end(), bar.begin(), bar.end());
    Bytes pageB(128, 0);
    // pageB's payload is 70000 + bar.size(), above 65535; the expected total shows it is summed at
    // full width.
    pageB.resize(128 + 70000, 0); // a payload past 16 bits is not wrapped
    pageB.insert(pageB.end(), bar.begin(), bar.end());
    Bytes data = pageA;
    data.insert(data.end(), pageB.begin(), pageB.end());
    GuiPageEntry pages[2];
    pages[0].length = uint32_t(pageA.size());
    pages[1].offset = uint32_t(pageA.size());
    pages[1].length = uint32_t(pageB.size());
    // Only the larger payload counts (pageB's 70000 + bar.size()), while both pages' bars add 56
    // each.
    EXPECT_EQ(EstimateRamNeed(pages, data), 70000 + bar.size() + 56 + 56);
    // No pages gives 0, whatever the data buffer holds.
    EXPECT_EQ(EstimateRamNeed({}, data), 0u);
}

TEST(RamEstimate, DocumentReportsItInTheSummary)
{
    test::ScratchFolder folder;
    test::FakeDocumentHost host;
    test::TvrWriter w;
    test::TvrPage page;
    page.frames.push_back(EncodeFrame(0xE0, Record(0x23, 40)));
    page.frames.push_back(EncodeFrame(0xE0, Record(0x25, 40, 0, 0, 0, 0, 4)));
    w.AddPage(page);
    ASSERT_TRUE(w.WriteTo(folder / "a.tvr"));
    CTavi_SimulateDoc doc(Edition::Chinese, {folder.path(), folder.path()}, &host);
    ASSERT_TRUE(doc.OnOpenDocument(folder / "a.tvr"));
    uint32_t payload = uint32_t(w.PageBytes(0).size() - 128);
    // One page, so its payload is the largest. 183 is the string box and 152 the drop-down list of
    // 4, the same counts as in the table above.
    EXPECT_EQ(doc.CalcRamNeed(), payload + 183 + 152);
    ASSERT_EQ(host.summaries.size(), 1u);
    EXPECT_EQ(host.summaries[0].ramNeed, payload + 183 + 152);
}

} // namespace
} // namespace tavi
