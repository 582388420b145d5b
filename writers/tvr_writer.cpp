/*
 * Assembles a .tvr file in memory. It writes a 32-byte header, then 20-byte item entries and
 * 20-byte page entries. The code page and print flag go just below kDataStart, which is where item
 * data starts. The item area is rounded to 4096 bytes, then the page data follows. Item offsets
 * are absolute, while page offsets count from the page area's start. Both are recomputed from the
 * stored items and pages each time, so AddItem and AddPage must all come before Build.
 */
#include "writers/tvr_writer.h"

#include <algorithm>
#include <fstream>

namespace tavi::test {

void PutU16Le(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32Le(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16Le(out, uint16_t(v));
    PutU16Le(out, uint16_t(v >> 16));
}

// For example, 1 gives 4096, 4096 stays 4096, and 0 stays 0. The result is cut to 32 bits.
uint32_t RoundUp4096(uint64_t n)
{
    return uint32_t((n + 4095) / 4096 * 4096);
}

size_t TvrWriter::AddItem(TvrItem item)
{
    items_.push_back(std::move(item));
    // The returned index is the value that ItemOffset and the tables use for this item.
    return items_.size() - 1;
}

size_t TvrWriter::AddPage(TvrPage page)
{
    pages_.push_back(std::move(page));
    return pages_.size() - 1;
}

uint32_t TvrWriter::ItemOffset(size_t index) const
{
    uint64_t offset = kDataStart;
    // An index past the end gives the end of all item data.
    for (size_t i = 0; i < index && i < items_.size(); ++i)
        offset += items_[i].data.size();
    return uint32_t(offset);
}

uint32_t TvrWriter::ResourceAreaLength() const
{
    // With no items the page area starts right at kDataStart.
    if (items_.empty())
        return 0;
    // For example, items totalling 5000 bytes round up to 8192, putting the pages at 0x4000 +
    // 8192.
    return RoundUp4096(ItemOffset(items_.size()) - kDataStart);
}

// Byte 119 and the rest of the 128-byte header stay zero, apart from the name and the two flags.
// Frames and then the trailer follow it.
std::vector<uint8_t> TvrWriter::PageBytes(size_t index) const
{
    const TvrPage& page = pages_.at(index);
    std::vector<uint8_t> bytes(128, 0);
    std::copy_n(page.name.begin(), std::min<size_t>(page.name.size(), 119), bytes.begin());
    bytes[120] = page.reportFlag;
    bytes[121] = page.reportFlagValid;
    for (const auto& frame : page.frames)
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    bytes.insert(bytes.end(), page.trailer.begin(), page.trailer.end());
    return bytes;
}

// Each earlier page is rebuilt just to measure it.
uint32_t TvrWriter::PageOffset(size_t index) const
{
    uint64_t offset = 0;
    for (size_t i = 0; i < index && i < pages_.size(); ++i)
        offset += PageBytes(i).size();
    return uint32_t(offset);
}

std::vector<uint8_t> TvrWriter::Build() const
{
    std::vector<uint8_t> out;
    // The item and page counts are cut to 16 bits.
    PutU16Le(out, uint16_t(items_.size()));
    out.push_back(header.touchEnabled);
    out.push_back(header.resourceMode);
    PutU16Le(out, header.width);
    PutU16Le(out, header.height);
    PutU32Le(out, header.reserved);
    PutU16Le(out, uint16_t(pages_.size()));
    PutU16Le(out, header.startPage);
    PutU16Le(out, header.fontA);
    PutU16Le(out, header.fontB);
    PutU32Le(out, header.baud);
    PutU32Le(out, PageDataOffset());
    PutU16Le(out, header.reserved28);
    PutU16Le(out, header.reserved30);

    for (size_t i = 0; i < items_.size(); ++i) {
        const TvrItem& item = items_[i];
        // Each item entry: absolute offset, size, a zero word, width, height, key colour, type,
        // and a zero byte.
        PutU32Le(out, ItemOffset(i));
        PutU32Le(out, uint32_t(item.data.size()));
        PutU32Le(out, 0);
        PutU16Le(out, item.width);
        PutU16Le(out, item.height);
        PutU16Le(out, item.keyColor);
        out.push_back(item.type);
        out.push_back(0);
    }
    std::vector<std::vector<uint8_t>> pageBytes;
    uint32_t pageOffset = 0;
    for (size_t i = 0; i < pages_.size(); ++i) {
        pageBytes.push_back(PageBytes(i));
        PutU32Le(out, pageOffset);
        PutU32Le(out, uint32_t(pageBytes.back().size()));
        // Each page entry: offset within the page area, size, transition, and eight zero bytes.
        PutU32Le(out, pages_[i].transition);
        for (int k = 0; k < 8; ++k)
            out.push_back(0);
        pageOffset += uint32_t(pageBytes.back().size());
    }

    // Oversized tables (for refusal tests) overrun the code page slot; keep them whole.
    size_t tablesEnd = out.size();
    out.resize(std::max<size_t>(out.size(), kDataStart), 0);
    // Tables that reach the code page slot are left as written, and the code page and print flag
    // are not set.
    if (tablesEnd <= kCodePageOffset) {
        out[kCodePageOffset] = uint8_t(header.codePage);
        out[kCodePageOffset + 1] = uint8_t(header.codePage >> 8);
        out[kPrintFlagOffset] = header.printFlag;
    }
    // Cutting to kDataStart makes item data start at exactly 0x4000.
    out.resize(kDataStart);

    for (const auto& item : items_)
        out.insert(out.end(), item.data.begin(), item.data.end());
    // Zero-pads the item area up to its rounded end, where the page data starts.
    out.resize(PageDataOffset(), 0);
    for (const auto& bytes : pageBytes)
        out.insert(out.end(), bytes.begin(), bytes.end());
    // With no pages the file ends at PageDataOffset, whatever padPageArea is set to.
    if (padPageArea && pageOffset > 0)
        out.resize(PageDataOffset() + RoundUp4096(pageOffset), 0);
    return out;
}

bool TvrWriter::WriteTo(const std::string& path) const
{
    auto bytes = Build();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // False if the file could not be opened or the write failed.
    return bool(file);
}

} // namespace tavi::test
