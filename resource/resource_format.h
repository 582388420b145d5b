#pragma once
// The .tvr resource file: a 32-byte header, the resource item table, the GUI
// page table, the vector-font code page and screen-print flag in the header
// region, then the resource data area from 0x4000 and the page data area.
// Header, tables and the header region's tail are little-endian.

#include <array>
#include <cstdint>
#include <span>

namespace tavi {

inline constexpr uint32_t kResourceDataStart = 0x4000;   // end of the header region
inline constexpr uint32_t kCodePageOffset = 16360;
inline constexpr uint32_t kPrintFlagOffset = 16363;
inline constexpr uint32_t kHeaderSize = 32;
inline constexpr uint32_t kTableEntrySize = 20;
inline constexpr uint32_t kMaxItems = 800;
inline constexpr uint32_t kMaxPages = 600;
inline constexpr uint32_t kMaxTableEntries = 816;         // the tables end by 16360
inline constexpr uint32_t kGuiPageHeaderSize = 128;
inline constexpr uint32_t kAreaAlign = 4096;
inline constexpr uint16_t kMaxDisplaySide = 4096;
inline constexpr uint64_t kMemoryCacheLimit = 10485760;   // areas this large ask first

// Header byte 3.
enum class ResourceMode : uint8_t { Basic = 0, Simple = 1, Enhanced = 2, CSeries = 3 };

// Entry byte 18 of the item table.
enum class ResourceItemType : uint8_t {
    Palette2 = 1,
    Palette16 = 4,
    Palette256 = 8,
    Rgb565 = 0x10,
    Rgb565Rle = 0x11,
    Jpeg = 0x20,
    Png = 0x21,
    Bgra32 = 0x22,
    NumberKeypad = 0xE1,
    SoftKeyboard = 0xE2,
    Gb2312Font = 0xF0,
    AsciiFont = 0xF1,
};

// Where the resource data area is kept.
enum class ResourceCacheMode : uint8_t { TempFile = 0, Memory = 1, None = 255 };

// Where the vector-font library was found.
enum class VectorFontLibState : uint8_t { None = 0, ProgramFolder = 1, ResourceFolder = 2 };

// The 32-byte header at offset 0 (defaults are the empty document's).
struct ResourceFileHeader {
    uint16_t itemCount = 0;
    uint8_t touchEnabled = 0;
    uint8_t resourceMode = 0;
    uint16_t width = 800;
    uint16_t height = 480;
    uint32_t reserved = 0x02000000;
    uint16_t pageCount = 0;
    uint16_t startPage = 0xFFFF;  // 0xFFFF means page 0
    uint16_t fontA = 0x8002;      // 0xFFFF none
    uint16_t fontB = 0;           // 0xFFFF none
    uint32_t baudRate = 9600;
    uint32_t pageDataOffset = kResourceDataStart;
    uint16_t reserved28 = 0;
    uint16_t reserved30 = 0;
};

// One 20-byte entry of the resource item table.
struct ResourceItemEntry {
    uint32_t offset = 0;  // absolute file offset, at least 0x4000
    uint32_t length = 0;
    uint32_t reserved = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t keyColor = 0;  // RGB565 transparent colour
    uint8_t type = 0;       // ResourceItemType
    uint8_t reserved19 = 0;
};

// One 20-byte entry of the GUI page table.
struct GuiPageEntry {
    uint32_t offset = 0;      // from the start of the page data area
    uint32_t length = 0;      // the 128-byte page header included
    uint32_t transition = 0;  // PageTransition word
    uint16_t reserved12 = 0;
    uint16_t reserved14 = 0;
    uint16_t reserved16 = 0;
    uint8_t reserved18 = 0;
    uint8_t reserved19 = 0;
};

using HeaderBytes = std::array<uint8_t, kHeaderSize>;

// What the document hands to the programming page.
struct ResourceSummary {
    HeaderBytes header{};   // the header copy in the file's layout
    uint8_t fileOpen = 0;
    uint32_t fileSize = 0;
    uint32_t ramNeed = 0;
};

// The header in the file's layout.
HeaderBytes EncodeHeader(const ResourceFileHeader& header);
// The header from the file's layout; missing bytes read as 0.
ResourceFileHeader DecodeHeader(std::span<const uint8_t> bytes);

} // namespace tavi
