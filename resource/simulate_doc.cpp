/*
 * Implements the document on top of a LoadedResource held by pointer. Each open or reload fills a
 * fresh LoadedResource and swaps it in only on success, so a failed load leaves the previous
 * contents in place. After a successful load the header is re-encoded, the vector-font lookup runs
 * when the mode and code page call for it, the host gets the summary with the RAM estimate, and
 * the change watch is armed. The accessors all read through content_, which the constructor fills.
 */
#include "resource/simulate_doc.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/input_file.h"
#include "resource/document_texts.h"
#include "resource/loaded_resource.h"
#include "resource/ram_estimate.h"
#include "resource/resource_loader.h"
#include "resource/vector_font_lib.h"

namespace tavi {
namespace {

// Zero entries with static lifetime, returned by reference from Item and Page for an index past
// the table.
constexpr ResourceItemEntry kNoItem{};
constexpr GuiPageEntry kNoPage{};

bool HasVectorFonts(uint8_t resourceMode, uint16_t codePage)
{
    // Example: mode 2 with code page 936 needs vector fonts; mode 1, or code page 0 or 0xFFFF,
    // does not.
    return resourceMode >= uint8_t(ResourceMode::Enhanced) && codePage != 0 && codePage != 0xFFFF;
}

} // namespace

// In LoadError's order.
constexpr EditionText kLoadErrorTexts[] = {
    {"没有错误", "no error"},
    {"无法打开文件", "the file cannot be opened"},
    {"文件太短或无法读取", "the file is too short or cannot be read"},
    {"资源项或页面过多", "too many resource items or pages"},
    {"显示尺寸不在1到4096像素之间", "display size outside 1 to 4096 pixels"},
    {"有资源项位于资源数据之外", "a resource item lies outside the resource data"},
    {"有页面位于页面数据之外", "a page lies outside the page data"},
    {"有页面短于其页头", "a page is shorter than its header"},
    {"内存不足", "not enough memory"},
    {"无法写入临时文件", "the temporary file cannot be written"},
};
// Ties the text count to the last enumerator, so an enumerator added after TempFileFailed needs a
// text here and this check moved to it.
static_assert(std::size(kLoadErrorTexts) == size_t(LoadError::TempFileFailed) + 1);

const char* DescribeLoadError(LoadError error, Edition edition)
{
    // A value outside the enumerators gets the unknown-error text rather than indexing past the
    // array.
    if (size_t(error) >= std::size(kLoadErrorTexts))
        return Pick(edition, {"未知错误", "unknown error"});
    return Pick(edition, kLoadErrorTexts[size_t(error)]);
}

CTavi_SimulateDoc::CTavi_SimulateDoc(Edition edition, DocumentPaths paths, DocumentHost* host)
    : edition_(edition), paths_(std::move(paths)), host_(host), content_(std::make_unique<LoadedResource>())
{
    // content_ starts as an empty LoadedResource, so the header copy holds the defaults (800 ×
    // 480, 9600 baud) until a file loads.
    headerCopy_ = EncodeHeader(content_->header);
}

CTavi_SimulateDoc::~CTavi_SimulateDoc() = default;

bool CTavi_SimulateDoc::OnNewDocument()
{
    if (host_)
        host_->ShowResourceSummary(Summary(0));
    return true;
}

bool CTavi_SimulateDoc::OnOpenDocument(const std::string& path)
{
    if (!Load(path))
        return false;
    resourcePath_ = path;
    resourceFolder_ = FolderOf(path);
    modificationTime_ = content_->modificationTime;
    // AfterLoad armed the watch. Disarming it here keeps IsFileChanged false after an open until
    // ReloadFromDisk arms it again.
    watchArmed_ = false;
    return true;
}

bool CTavi_SimulateDoc::ReloadFromDisk(const std::string& path)
{
    std::string target = path.empty() ? resourcePath_ : path;
    // On failure the stored path and modification time stay as they were.
    if (!Load(target))
        return false;
    modificationTime_ = content_->modificationTime;
    resourcePath_ = target;
    if (host_)
        host_->RunInitialUpdate();
    return true;
}

bool CTavi_SimulateDoc::IsFileChanged()
{
    if (firstLoad_ || !watchArmed_)
        return false;
    // Reports each change once. With a stored time T1 and a file now at T2, it returns true and
    // stores T2, so the next call returns false until the time moves again. A file that cannot be
    // opened reads as unchanged.
    InputFile file = InputFile::Open(resourcePath_);
    if (!file.ok() || file.modificationTime() == modificationTime_)
        return false;
    modificationTime_ = file.modificationTime();
    return true;
}

void CTavi_SimulateDoc::OnCloseDocument()
{
    // Only the item store is replaced; the tables, page data and header stay readable.
    content_->itemData = ItemDataStore();
}

void CTavi_SimulateDoc::SetComStatus(bool open, const std::string& device, int baud)
{
    if (!host_)
        return;
    // Example: device COM3 at 115200 gives "COM3 Open OK!  115200bps".
    if (open)
        host_->SetPortStatusText(device + " Open OK!  " + std::to_string(baud) + "bps");
    else
        host_->SetPortStatusText(kPortClosedText);
}

void CTavi_SimulateDoc::SetComStatusWaitingForClose(const std::string& device)
{
    if (!host_)
        return;
    std::string text = Pick(edition_, kPortWaitsForCloseText);
    // The edition's text must contain %s; only its first occurrence is replaced with the device
    // name.
    text.replace(text.find("%s"), 2, device);
    host_->SetPortStatusText(text);
}

// A fresh state takes the file; the document swaps it in only when all of it loaded.
bool CTavi_SimulateDoc::Load(const std::string& path)
{
    std::unique_ptr<LoadedResource> fresh;
    try {
        fresh = std::make_unique<LoadedResource>();
        lastError_ = LoadResourceFile({path, paths_.tempFolder, host_}, *fresh);
    } catch (const std::bad_alloc&) {
        lastError_ = LoadError::OutOfMemory;
    }
    if (lastError_ != LoadError::None)
        return false;
    content_ = std::move(fresh);
    // firstLoad_ keeps IsFileChanged false until some file has loaded.
    firstLoad_ = false;
    AfterLoad(path);
    return true;
}

void CTavi_SimulateDoc::AfterLoad(const std::string& path)
{
    headerCopy_ = EncodeHeader(content_->header);
    fileLoaded_ = true;
    // Reset before the lookup, so that a file without vector fonts does not keep the previous
    // file's state.
    vectorFontLibState_ = VectorFontLibState::None;
    if (HasVectorFonts(ResMode(), CodePage()))
        LookUpVectorFontLib(FolderOf(path));
    if (host_)
        host_->ShowResourceSummary(Summary(CalcRamNeed()));
    watchArmed_ = true;
}

bool CTavi_SimulateDoc::ReadResourceData(uint32_t offset, uint32_t length, uint8_t* dest) const
{
    // A null dest is accepted only with length 0, which passes an empty span on.
    if (!dest && length > 0)
        return false;
    return ReadResourceData(offset, std::span<uint8_t>(dest, length));
}

bool CTavi_SimulateDoc::ReadResourceData(uint32_t offset, std::span<uint8_t> dest) const
{
    return content_->itemData.Read(offset, dest);
}

uint32_t CTavi_SimulateDoc::CalcRamNeed() const
{
    return EstimateRamNeed(content_->pages, content_->pageData);
}

const ResourceFileHeader& CTavi_SimulateDoc::Header() const
{
    return content_->header;
}

uint16_t CTavi_SimulateDoc::CodePage() const
{
    return content_->codePage;
}

uint8_t CTavi_SimulateDoc::PrintFlag() const
{
    return content_->printFlag;
}

std::span<const ResourceItemEntry> CTavi_SimulateDoc::Items() const
{
    return content_->items;
}

std::span<const GuiPageEntry> CTavi_SimulateDoc::Pages() const
{
    return content_->pages;
}

const ResourceItemEntry& CTavi_SimulateDoc::Item(size_t index) const
{
    return index < content_->items.size() ? content_->items[index] : kNoItem;
}

const GuiPageEntry& CTavi_SimulateDoc::Page(size_t index) const
{
    return index < content_->pages.size() ? content_->pages[index] : kNoPage;
}

std::span<const uint8_t> CTavi_SimulateDoc::PageData() const
{
    return content_->pageData;
}

uint64_t CTavi_SimulateDoc::FileLength() const
{
    return content_->fileLength;
}

ResourceCacheMode CTavi_SimulateDoc::CacheMode() const
{
    return content_->itemData.mode();
}

ResourceSummary CTavi_SimulateDoc::Summary(uint32_t ramNeed) const
{
    ResourceSummary summary;
    summary.header = headerCopy_;
    summary.fileOpen = fileLoaded_ ? 1 : 0;
    // Lengths above 4294967295 are clamped; a 5 GiB file reports 4294967295.
    summary.fileSize = uint32_t(std::min<uint64_t>(FileLength(), std::numeric_limits<uint32_t>::max()));
    summary.ramNeed = ramNeed;
    return summary;
}

} // namespace tavi
