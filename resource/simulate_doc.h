#pragma once
// The document: the loaded resource file (header, tables, page data, item data
// in memory or in a private temporary file), the change watch, the vector-font
// library lookup and the RAM estimate. The one place every reader of the file's
// contents goes through.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/edition.h"
#include "resource/document_host.h"
#include "resource/resource_format.h"

namespace tavi {

struct DocumentPaths {
    std::string programFolder;  // where the program's own "SysFontLib" lies
    std::string tempFolder;     // a writable folder for the item-data file; empty = the system's
};

// Why the last open or reload failed.
enum class LoadError : uint8_t {
    None,
    CannotOpen,       // missing, not a regular file, unreadable
    ReadFailed,       // shorter than the header region, or a read failed
    TooManyEntries,   // more than 800 items, 600 pages or 816 entries together
    BadDisplaySize,   // width or height outside 1..4096
    ItemOutOfRange,   // an item below 0x4000, past the file's end or past its area
    PageOutOfRange,   // a page past the page data actually in the file
    PageTooShort,     // a page shorter than its 128-byte header
    OutOfMemory,
    TempFileFailed,   // the item-data file could not be created or written
};
// The reason in the edition's language.
const char* DescribeLoadError(LoadError error, Edition edition);

struct LoadedResource;

class CTavi_SimulateDoc {
public:
    CTavi_SimulateDoc(Edition edition, DocumentPaths paths, DocumentHost* host);
    ~CTavi_SimulateDoc();
    CTavi_SimulateDoc(const CTavi_SimulateDoc&) = delete;
    CTavi_SimulateDoc& operator=(const CTavi_SimulateDoc&) = delete;

    // Sends the current summary with a RAM need of 0; clears nothing.
    bool OnNewDocument();
    // Loads the file; on failure the previous file stays in place and
    // LastLoadError() tells why (the caller shows the could-not-open message).
    bool OnOpenDocument(const std::string& path);
    // Loads the file again (empty = the stored path), arms the change watch and
    // runs the view's initial update; on failure as OnOpenDocument.
    bool ReloadFromDisk(const std::string& path = {});
    // True once per change of the file's modification time, after a reload.
    bool IsFileChanged();
    // Releases the item data; closing the temporary file frees it.
    void OnCloseDocument();

    // Status-bar pane 2: "<device> Open OK!  <baud>bps" or "COM Close!".
    void SetComStatus(bool open, const std::string& device, int baud);
    // Status-bar pane 2 while an opening waits for the device's last close.
    void SetComStatusWaitingForClose(const std::string& device);

    // Copies item data at the absolute file offset into dest. False (dest
    // zero-filled) when nothing can be read: no items, the range lies outside
    // the area held, or the temporary file cannot be read.
    bool ReadResourceData(uint32_t offset, uint32_t length, uint8_t* dest) const;
    bool ReadResourceData(uint32_t offset, std::span<uint8_t> dest) const;

    // Estimated module RAM for the pages and their controls, in bytes.
    uint32_t CalcRamNeed() const;

    // Header fields as loaded.
    const ResourceFileHeader& Header() const;
    uint16_t ItemCount() const { return Header().itemCount; }
    bool TouchEnabled() const { return Header().touchEnabled != 0; }
    uint8_t ResMode() const { return Header().resourceMode; }
    uint16_t DisplayWidth() const { return Header().width; }
    uint16_t DisplayHeight() const { return Header().height; }
    uint16_t PageCount() const { return Header().pageCount; }
    uint16_t StartPage() const { return Header().startPage; }
    uint16_t StartFontA() const { return Header().fontA; }
    uint16_t StartFontB() const { return Header().fontB; }
    uint32_t BaudRate() const { return Header().baudRate; }
    uint32_t PageDataOffset() const { return Header().pageDataOffset; }
    uint16_t CodePage() const;
    uint8_t PrintFlag() const;
    const HeaderBytes& HeaderCopy() const { return headerCopy_; }

    // The tables (item count and page count entries); an index past them reads as a zero entry.
    std::span<const ResourceItemEntry> Items() const;
    std::span<const GuiPageEntry> Pages() const;
    const ResourceItemEntry& Item(size_t index) const;
    const GuiPageEntry& Page(size_t index) const;
    // The page data area as read (rounded, capped at the file's end).
    std::span<const uint8_t> PageData() const;

    // Paths use '/'; folders end with '/'.
    const std::string& ResourcePath() const { return resourcePath_; }
    const std::string& ResourceFolder() const { return resourceFolder_; }
    const std::string& FontLibFolder() const { return fontLibFolder_; }     // beside the resource file
    const std::string& ProgramFolder() const { return programFolder_; }
    const std::string& FontFileFound() const { return fontFileFound_; }     // "SysFontLib/<name>"
    const std::string& FontFileInUse() const { return fontFileInUse_; }
    VectorFontLibState VectorFontLib() const { return vectorFontLibState_; }

    bool FileLoaded() const { return fileLoaded_; }
    bool WatchArmed() const { return watchArmed_; }
    uint64_t FileLength() const;
    ResourceCacheMode CacheMode() const;
    LoadError LastLoadError() const { return lastError_; }
    Edition GetEdition() const { return edition_; }
    ResourceSummary Summary(uint32_t ramNeed) const;

    // The library lookup below folder (ending in '/'): true when the library is
    // missing; records the font file found.
    bool FindVectorFontFiles(const std::string& folder);
    // Looks beside the program and offers the copy; true when the program's folder lacks it too.
    bool PrepareVectorFontLib(int flag);

private:
    bool Load(const std::string& path);
    void AfterLoad(const std::string& path);
    void LookUpVectorFontLib(const std::string& fileFolder);
    void CopyLibraryBesideFile();
    void Tell(const EditionText& text);

    Edition edition_;
    DocumentPaths paths_;
    DocumentHost* host_;
    std::unique_ptr<LoadedResource> content_;
    HeaderBytes headerCopy_{};
    std::string resourcePath_;
    std::string resourceFolder_;
    std::string fontLibFolder_;
    std::string programFolder_;
    std::string fontFileFound_;
    std::string fontFileInUse_;
    VectorFontLibState vectorFontLibState_ = VectorFontLibState::None;
    bool firstLoad_ = true;
    bool fileLoaded_ = false;
    bool watchArmed_ = false;
    int64_t modificationTime_ = 0;
    LoadError lastError_ = LoadError::None;
};

} // namespace tavi
