// Numbered picture files beside the resource file: the input's file is written
// into a scratch folder and drawn by the input's stem. The input:
//   byte 0   flags: bits 0-1 the extension written (.bmp, .jpg, .png, .PNG),
//            bit 2 the name written in the other ASCII case, bit 3 restore
//            from saved pixels
//   byte 1   stem length n, then n stem bytes (GBK; may hold "..", '/', '\',
//            drive letters)
//   frame u16, x u16, y u16, transparent u8, restore width u16, height u16
//   the rest: the picture file's bytes.
// The file is named after the stem and frame when the stem names a file
// right in the folder, else "pic1". Whatever the stem, a numbered file name
// never leaves the folder (checked). The file is also drawn by its path as
// BMP, JPEG and PNG, and loaded as a PNG file.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/argb_picture.h"
#include "display/picture_file_name.h"
#include "display/png_picture_cache.h"
#include "fuzz/fuzz_rig.h"
#include "platform/byte_reader.h"
#include "writers/tvr_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kW = 96;
constexpr uint16_t kH = 64;
constexpr const char* kExtensions[] = {".bmp", ".jpg", ".png", ".PNG"};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool Inside(const std::string& folder, const std::string& path)
{
    const std::string normal = fs::path(path).lexically_normal().string();
    return normal.size() > folder.size() && normal.compare(0, folder.size(), folder) == 0;
}

std::string FlipCase(std::string name)
{
    for (char& c : name)
        c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
    return name;
}

// The path the file is written to: the numbered name when it lies right in the folder.
std::string FilePath(const std::string& folder, std::span<const uint8_t> stem, uint16_t frame, uint8_t flags)
{
    const auto base = tavi::NumberedFileBase(folder, stem, frame);
    if (base)
        Check(Inside(folder, *base));
    std::string name = base && fs::path(*base).parent_path().string() + "/" == folder
                           ? base->substr(folder.size())
                           : std::string("pic1");
    name += kExtensions[flags & 3];
    return folder + ((flags & 4) ? FlipCase(name) : name);
}

struct Placement {
    uint16_t frame, x, y;
    uint8_t transparent;
    uint16_t restoreW, restoreH;
};

void DrawAll(tavi::CTavi_BackBMPDriver& d, const std::string& path, std::span<const uint8_t> stem,
             const Placement& p, std::span<const uint8_t> saved)
{
    uint16_t w = p.restoreW, h = p.restoreH;
    d.DrawNumberedPictureFile(p.x, p.y, p.frame, stem, p.transparent, &w, &h, saved);
    w = p.restoreW, h = p.restoreH;
    d.DrawBmpFile(p.x, p.y, path, p.transparent, &w, &h, saved);
    d.DrawJpeg(p.x, p.y, 0, path, &w, &h);
    w = p.restoreW, h = p.restoreH;
    d.DrawPng(p.x, p.y, 0, path, &w, &h, saved);
    tavi::DroppedPngMessages messages;
    tavi::CPngImage png(messages);
    tavi::PngPictureCache cache;
    tavi::ArgbPicture picture;
    tavi::LoadPngFile(path, png, cache, picture);
    tavi::LoadPngFile(path, png, cache, picture); // found again in the cache
}

std::vector<uint8_t> SmallResource()
{
    tavi::test::TvrWriter w;
    w.header.width = kW;
    w.header.height = kH;
    return w.Build();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavi::ByteReader in({data, size});
    const uint8_t flags = in.U8();
    const auto stem = in.Bytes(in.U8());
    Placement p{in.U16Le(), in.U16Le(), in.U16Le(), in.U8(), in.U16Le(), in.U16Le()};
    const auto file = in.Bytes(in.remaining());

    static const tavi::fuzz::ScratchFolder scratch("fuzz_files_");
    const std::string& folder = scratch.path();
    Check(!folder.empty());
    scratch.Empty();
    static const std::vector<uint8_t> resource = SmallResource();
    tavi::TempFile tvr = tavi::TempFile::Create(folder, "res_");
    Check(!tvr.empty() && tvr.WriteAll(resource.data(), resource.size()));
    tavi::test::QuietDocumentHost host;
    tavi::CTavi_SimulateDoc doc(tavi::Edition::English, {folder, folder}, &host);
    Check(doc.OnOpenDocument(tvr.path()));

    const std::string path = FilePath(folder, stem, p.frame, flags);
    tavi::fuzz::ScratchFolder::WriteFile(path, file);

    const std::vector<uint8_t> saved((flags & 8) ? size_t{p.restoreW} * 3u : 0u, 0x5A);
    tavi::fuzz::QuietScreen screen(doc, kW, kH);
    DrawAll(screen.driver(), path, stem, p, saved);
    return 0;
}
