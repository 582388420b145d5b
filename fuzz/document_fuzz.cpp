// The .tvr document from outside: open, the item store in memory or in a
// private temporary file (item areas of 10 MB and more ask first), the
// change watch and reload, the vector-font library lookup beside the file
// and beside the program and its copy, and the GBK texts of the page names.
// The input:
//   byte 0   flags: bit 0 answer to "keep in memory", bit 1 answer to "copy
//            the library", bit 2 library beside the program, bit 3 library
//            beside the file, bit 4 change the file and reload
//   u32      zero bytes appended to the file without writing them (a sparse
//            tail, at most 12 MB), so that a small input makes a large area
//   u32      length of the first file, then its bytes
//   the rest: the second file, which replaces the first before the reload.
// After every load the items are read back, the RAM need is estimated and a
// quiet view shows the pages.
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "platform/byte_reader.h"
#include "platform/text_codec.h"
#include "resource/vector_font_lib.h"

namespace {

constexpr uint32_t kMaxTail = 12u << 20;
constexpr uint8_t kFakeFont[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

class AnsweringHost final : public tavi::test::QuietDocumentHost {
public:
    AnsweringHost(bool memory, bool yes) : memory_(memory), yes_(yes) {}
    bool AskUseMemoryCache() override { return memory_; }
    bool AskYesNo(const std::string&) override { return yes_; }

private:
    bool memory_, yes_;
};

bool WriteResource(const std::string& path, std::span<const uint8_t> bytes, uint32_t tail)
{
    if (!tavi::fuzz::ScratchFolder::WriteFile(path, bytes))
        return false;
    return truncate(path.c_str(), off_t(bytes.size()) + std::min(tail, kMaxTail)) == 0;
}

// A font file and the code page's map under folder + "SysFontLib/".
void PlaceLibrary(const std::string& folder, uint16_t codePage)
{
    tavi::fuzz::ScratchFolder::WriteFile(folder + tavi::kFontLibFolder + "face.ttf", kFakeFont);
    if (const auto map = tavi::CodePageMapFile(codePage))
        tavi::fuzz::ScratchFolder::WriteFile(folder + *map, kFakeFont);
}

// A text that converts keeps its meaning through a round trip.
void CheckNameText(uint16_t codePage, std::span<const uint8_t> name)
{
    const auto end = std::find(name.begin(), name.end(), uint8_t{0});
    const std::span<const uint8_t> text = name.first(size_t(end - name.begin()));
    tavi::ConvertToUtf16(codePage, text);
    const auto utf8 = tavi::ConvertToUtf8(codePage, text);
    if (!utf8)
        return;
    const auto back = tavi::ConvertFromUtf8(codePage, *utf8);
    Check(back.has_value());
    Check(tavi::ConvertToUtf8(codePage, *back) == utf8);
}

void Use(tavi::CTavi_SimulateDoc& doc)
{
    std::vector<uint8_t> bytes;
    for (const tavi::ResourceItemEntry& item : doc.Items()) {
        bytes.resize(std::min<uint32_t>(item.length, 1u << 16));
        doc.ReadResourceData(item.offset, bytes);
    }
    doc.CalcRamNeed();
    const tavi::ByteReader pages(doc.PageData());
    for (const tavi::GuiPageEntry& page : doc.Pages())
        CheckNameText(doc.CodePage(), pages.BytesAt(page.offset, 120));
    tavi::fuzz::QuietView quiet(doc);
    quiet.view().OnInitialUpdate();
    quiet.view().GuiSwitch(1);
}

// A later modification time than the first file's, whatever the clock did.
void Touch(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    const timeval times[2] = {{st.st_mtime + 10, 0}, {st.st_mtime + 10, 0}};
    utimes(path.c_str(), times);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tavi::fuzz::ScratchFolder scratch("fuzz_doc_");
    Check(!scratch.path().empty());
    scratch.Empty();
    tavi::ByteReader in({data, size});
    const uint8_t flags = in.U8();
    const uint32_t tail = in.U32Le();
    const auto first = in.Bytes(in.U32Le());
    const auto second = in.Bytes(in.remaining());

    const std::string fileFolder = scratch.path() + "file/";
    const std::string programFolder = scratch.path() + "program/";
    const std::string path = fileFolder + "res.tvr";
    if (!WriteResource(path, first, tail))
        return 0;
    const uint16_t codePage = tavi::ByteReader(first).U16LeAt(16360);
    if (flags & 4)
        PlaceLibrary(programFolder, codePage);
    if (flags & 8)
        PlaceLibrary(fileFolder, codePage);

    AnsweringHost host(flags & 1, flags & 2);
    tavi::CTavi_SimulateDoc doc(tavi::Edition::Chinese, {programFolder, scratch.path()}, &host);
    if (doc.OnOpenDocument(path))
        Use(doc);
    if (!(flags & 16) || !doc.FileLoaded())
        return 0;
    doc.ReloadFromDisk();
    if (!WriteResource(path, second, tail))
        return 0;
    Touch(path);
    if (doc.IsFileChanged() && doc.ReloadFromDisk())
        Use(doc);
    doc.OnCloseDocument();
    return 0;
}
