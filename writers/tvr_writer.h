#pragma once
// Builds .tvr resource files in code for the tests: header, item and page
// tables, code page and screen-print flag, item data and page data, each area
// rounded up to 4096 bytes. Later suites add item builders beside this file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavi::test {

struct TvrItem {
    uint8_t type = 0x10;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t keyColor = 0;
    std::vector<uint8_t> data;
};

struct TvrPage {
    std::vector<uint8_t> name;    // GBK bytes, at most 119
    uint8_t reportFlag = 0;       // header byte 120
    uint8_t reportFlagValid = 0;  // header byte 121 (0xA5 makes byte 120 count)
    uint32_t transition = 0;      // PageTransition word of the table entry
    std::vector<std::vector<uint8_t>> frames; // encoded frames, laid after the 128-byte header
    std::vector<uint8_t> trailer; // raw bytes after the frames
};

struct TvrHeader {
    uint8_t touchEnabled = 1;
    uint8_t resourceMode = 0;
    uint16_t width = 800;
    uint16_t height = 480;
    uint32_t reserved = 0x02000000;
    uint16_t startPage = 0xFFFF;
    uint16_t fontA = 0x8002;
    uint16_t fontB = 0;
    uint32_t baud = 115200;
    uint16_t reserved28 = 0;
    uint16_t reserved30 = 0;
    uint16_t codePage = 0;
    uint8_t printFlag = 1;
};

class TvrWriter {
public:
    TvrHeader header;
    // When false the file ends right after the last page's bytes instead of at
    // the rounded end of the page area.
    bool padPageArea = true;

    size_t AddItem(TvrItem item);
    size_t AddPage(TvrPage page);
    const std::vector<TvrItem>& items() const { return items_; }
    const std::vector<TvrPage>& pages() const { return pages_; }

    std::vector<uint8_t> Build() const;
    bool WriteTo(const std::string& path) const;

    // Where Build() puts things, for tests that patch or check the bytes.
    static constexpr size_t kCodePageOffset = 16360;
    static constexpr size_t kPrintFlagOffset = 16363;
    static constexpr size_t kDataStart = 0x4000;
    uint32_t ItemOffset(size_t index) const;
    uint32_t ResourceAreaLength() const; // rounded
    uint32_t PageDataOffset() const { return kDataStart + ResourceAreaLength(); }
    uint32_t PageOffset(size_t index) const; // inside the page area
    std::vector<uint8_t> PageBytes(size_t index) const;

private:
    std::vector<TvrItem> items_;
    std::vector<TvrPage> pages_;
};

// Appends little-endian values, for building tables by hand.
void PutU16Le(std::vector<uint8_t>& out, uint16_t v);
void PutU32Le(std::vector<uint8_t>& out, uint32_t v);
uint32_t RoundUp4096(uint64_t n);

} // namespace tavi::test
