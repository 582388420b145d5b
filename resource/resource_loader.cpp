/*
 * Loads a resource file in a fixed order. The first 0x4000 bytes are parsed into the header and
 * both tables, then the item and page areas are planned and checked against the file's length, and
 * only after that are the two areas read. PlanItemArea decides where the page area starts, so
 * PlanPageArea must run after it. The first failing step ends the load with its LoadError.
 */
#include "resource/resource_loader.h"

#include <algorithm>
#include <new>

#include "platform/byte_reader.h"
#include "platform/file_util.h"
#include "platform/input_file.h"

namespace tavi {
namespace {

// Where the two data areas lie in the file and how much of each is read.
struct AreaPlan {
    uint64_t itemAreaLength = 0;
    uint64_t pageAreaStart = kResourceDataStart;
    uint64_t pageAreaLength = 0;
};

// Rounds up to the next multiple of 4096: 5000 gives 8192, 4096 stays 4096 and 0 stays 0.
uint64_t RoundUpToArea(uint64_t n)
{
    return (n + kAreaAlign - 1) / kAreaAlign * kAreaAlign;
}

// Turns an allocation failure or an oversize request into false, so the caller can report
// OutOfMemory instead of letting the exception escape.
bool TryAllocate(std::vector<uint8_t>& block, uint64_t size)
{
    try {
        block.resize(size_t(size));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

ResourceItemEntry ParseItem(ByteReader& in)
{
    ResourceItemEntry e;
    e.offset = in.U32Le();
    e.length = in.U32Le();
    e.reserved = in.U32Le();
    e.width = in.U16Le();
    e.height = in.U16Le();
    e.keyColor = in.U16Le();
    e.type = in.U8();
    e.reserved19 = in.U8();
    return e;
}

GuiPageEntry ParsePage(ByteReader& in)
{
    GuiPageEntry e;
    e.offset = in.U32Le();
    e.length = in.U32Le();
    e.transition = in.U32Le();
    e.reserved12 = in.U16Le();
    e.reserved14 = in.U16Le();
    e.reserved16 = in.U16Le();
    e.reserved18 = in.U8();
    e.reserved19 = in.U8();
    return e;
}

// The combined cap keeps the tables inside the header region: 32 + 816 × 20 = 16352 bytes, which
// ends before the code page at 16360.
LoadError CheckHeader(const ResourceFileHeader& h)
{
    if (h.itemCount > kMaxItems || h.pageCount > kMaxPages ||
        uint32_t(h.itemCount) + h.pageCount > kMaxTableEntries)
        return LoadError::TooManyEntries;
    if (h.width < 1 || h.width > kMaxDisplaySide || h.height < 1 || h.height > kMaxDisplaySide)
        return LoadError::BadDisplaySize;
    return LoadError::None;
}

LoadError ParseHeaderRegion(std::span<const uint8_t> region, LoadedResource& out)
{
    ByteReader in(region);
    // The tables follow the header directly, items first and then pages. The counts are checked
    // before the loops, so the reads cannot run past the region.
    out.header = DecodeHeader(in.Bytes(kHeaderSize));
    if (LoadError e = CheckHeader(out.header); e != LoadError::None)
        return e;
    for (uint16_t i = 0; i < out.header.itemCount; ++i)
        out.items.push_back(ParseItem(in));
    for (uint16_t i = 0; i < out.header.pageCount; ++i)
        out.pages.push_back(ParsePage(in));
    out.codePage = in.U16LeAt(kCodePageOffset);
    out.printFlag = in.U8At(kPrintFlagOffset);
    return LoadError::None;
}

uint64_t ItemEnd(const ResourceItemEntry& e)
{
    return uint64_t(e.offset) + e.length;
}

uint64_t PageEnd(const GuiPageEntry& e)
{
    return uint64_t(e.offset) + e.length;
}

// The area ends with the last entry's data, rounded up and capped at the file's
// end; every item must lie inside what is actually held.
LoadError PlanItemArea(const LoadedResource& r, AreaPlan& plan)
{
    if (r.items.empty())
        return LoadError::None;
    // Only the last entry decides the area's size. Example: if it ends 5000 bytes past 0x4000,
    // that rounds to 8192. If the file has only 6000 bytes past 0x4000, the area is capped at
    // 6000, and any item ending past 0x4000 + 6000 fails.
    uint64_t lastEnd = ItemEnd(r.items.back());
    if (lastEnd < kResourceDataStart)
        return LoadError::ItemOutOfRange;
    plan.itemAreaLength = std::min(RoundUpToArea(lastEnd - kResourceDataStart),
                                   r.fileLength - kResourceDataStart);
    uint64_t held = kResourceDataStart + plan.itemAreaLength;
    for (const ResourceItemEntry& e : r.items)
        if (e.offset < kResourceDataStart || ItemEnd(e) > held)
            return LoadError::ItemOutOfRange;
    plan.pageAreaStart = held;
    return LoadError::None;
}

// The page data follows the item area directly, wherever the header's
// page-data offset points; it is capped at the file's end, and every page must
// lie inside the block read.
LoadError PlanPageArea(const LoadedResource& r, AreaPlan& plan)
{
    if (r.pages.empty())
        return LoadError::None;
    // Page offsets are relative to pageAreaStart, so each page's end is compared with the area's
    // length and not with a file offset. With no items the area starts at 0x4000.
    plan.pageAreaLength = std::min(RoundUpToArea(PageEnd(r.pages.back())), r.fileLength - plan.pageAreaStart);
    for (const GuiPageEntry& e : r.pages) {
        if (e.length < kGuiPageHeaderSize)
            return LoadError::PageTooShort;
        if (PageEnd(e) > plan.pageAreaLength)
            return LoadError::PageOutOfRange;
    }
    return LoadError::None;
}

// Areas below 10485760 bytes are always kept in memory. Larger ones stay in memory only when the
// host agrees; with no host they go to a temporary file.
bool KeepInMemory(uint64_t length, DocumentHost* host)
{
    return length < kMemoryCacheLimit || (host && host->AskUseMemoryCache());
}

LoadError ReadBlock(const InputFile& file, uint64_t offset, uint64_t length, std::vector<uint8_t>& block)
{
    if (!TryAllocate(block, length))
        return LoadError::OutOfMemory;
    return file.ReadAt(offset, block) ? LoadError::None : LoadError::ReadFailed;
}

LoadError ReadItemArea(const InputFile& file, const LoadRequest& request, const AreaPlan& plan,
                       LoadedResource& out)
{
    if (out.items.empty())
        return LoadError::None;
    bool inMemory = KeepInMemory(plan.itemAreaLength, request.host);
    std::vector<uint8_t> area;
    if (LoadError e = ReadBlock(file, kResourceDataStart, plan.itemAreaLength, area); e != LoadError::None)
        return e;
    // The temporary-file path also reads the whole area into memory first; that buffer is released
    // when this function returns.
    if (inMemory) {
        out.itemData = ItemDataStore::InMemory(std::move(area));
        return LoadError::None;
    }
    // An empty tempFolder falls back to the system's temporary folder.
    std::string folder = request.tempFolder.empty() ? TemporaryFolder() : request.tempFolder;
    TempFile temp = TempFile::CreateUnnamed(folder, "tempsimulate");
    if (temp.empty() || !temp.WriteAll(area.data(), area.size()))
        return LoadError::TempFileFailed;
    out.itemData = ItemDataStore::InFile(std::move(temp), plan.itemAreaLength);
    return LoadError::None;
}

// Everything is checked before the first byte of an area is read.
LoadError LoadAreas(const InputFile& file, const LoadRequest& request, std::span<const uint8_t> region,
                    LoadedResource& out)
{
    AreaPlan plan;
    LoadError e = ParseHeaderRegion(region, out);
    if (e == LoadError::None)
        e = PlanItemArea(out, plan);
    if (e == LoadError::None)
        e = PlanPageArea(out, plan);
    if (e == LoadError::None)
        e = ReadItemArea(file, request, plan, out);
    // With no pages pageAreaLength is 0, so an empty page block results.
    if (e == LoadError::None)
        e = ReadBlock(file, plan.pageAreaStart, plan.pageAreaLength, out.pageData);
    return e;
}

} // namespace

LoadError LoadResourceFile(const LoadRequest& request, LoadedResource& out)
{
    InputFile file = InputFile::Open(request.path);
    if (!file.ok())
        return LoadError::CannotOpen;
    // The length and modification time are stored before any check, so out carries them even when
    // the load fails.
    out.fileLength = file.size();
    out.modificationTime = file.modificationTime();
    std::vector<uint8_t> region;
    if (out.fileLength < kResourceDataStart)
        return LoadError::ReadFailed;
    if (LoadError e = ReadBlock(file, 0, kResourceDataStart, region); e != LoadError::None)
        return e;
    return LoadAreas(file, request, region, out);
}

} // namespace tavi
