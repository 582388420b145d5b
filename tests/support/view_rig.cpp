/*
 * Builds a simulation view around a real document, writes resource files into a private scratch
 * folder, and encodes small pages and items for tests. The constructor opens the file before the
 * view exists, so the attached view sees the loaded document; the destructor drops the view before
 * closing the document, then removes the folder.
 */
#include "tests/support/view_rig.h"

#include <stdlib.h>

#include <filesystem>
#include <ostream>

#include "display/frame_layout.h"
#include "resource/module_packet.h"

namespace tavi::test {
namespace {

std::string MakeScratchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tavi_view_XXXXXX";
    // The trailing slash lets Reopen append a file name; if mkdtemp fails the result is empty, so
    // the file goes to the current folder.
    return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

void PutU16Be(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

} // namespace

ViewOptions FakeViewOptions()
{
    ViewOptions options;
    options.bodyClasses = FakeBodyTable();
    return options;
}

ViewRig::ViewRig(const TvrWriter* writer, ViewOptions options)
    : doc(Edition::English, DocumentPaths{}, &docHost), folder_(MakeScratchFolder())
{
    DocumentPaths paths;
    if (writer)
        opened = Reopen(*writer);
    // A caller's own sleeper is kept; only a missing one is replaced by the rig's counting
    // sleeper.
    if (!options.sleeper)
        options.sleeper = &sleeper;
    view = std::make_unique<CTavi_SimulateView>(host, std::move(options));
    view->SetDocument(&doc, CTavi_SimulateView::DocWatch::Yes);
}

ViewRig::~ViewRig()
{
    // The view holds a pointer to doc, so it goes first.
    view.reset();
    doc.OnCloseDocument();
    std::error_code ec;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ec);
}

bool ViewRig::Reopen(const TvrWriter& writer)
{
    std::string path = folder_ + "module.tvr";
    return writer.WriteTo(path) && doc.OnOpenDocument(path);
}

Pixel ViewRig::Px(uint32_t x, uint32_t y) const
{
    std::span<const uint8_t> bits = view->FrameBits();
    size_t offset = PixelOffset(view->Stride(), view->Height(), x, y);
    // A point outside the buffer reads as a black pixel instead of past its end.
    if (offset + 3 > bits.size())
        return {};
    return Pixel{bits[offset], bits[offset + 1], bits[offset + 2]};
}

std::vector<uint8_t> DrawModeElement(uint8_t width, uint16_t color)
{
    // Payload is the width byte, then the colour big-endian: width 1, colour 0xF800 gives 01 F8
    // 00.
    std::vector<uint8_t> data{width};
    PutU16Be(data, color);
    return EncodeFrame(0x84, data);
}

std::vector<uint8_t> FillElement(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    std::vector<uint8_t> data;
    for (uint16_t v : {x1, y1, x2, y2})
        PutU16Be(data, v);
    return EncodeFrame(0x04, data);
}

TvrPage FilledPage(uint16_t color, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    TvrPage page;
    page.frames.push_back(DrawModeElement(1, color));
    page.frames.push_back(FillElement(x1, y1, x2, y2));
    return page;
}

TvrItem SolidItem565(uint16_t width, uint16_t height, uint16_t color)
{
    TvrItem item;
    item.type = 0x10;
    item.width = width;
    item.height = height;
    // The size_t cast keeps width times height from overflowing int; each pixel is stored low byte
    // first, so a 2 by 2 item holds 8 bytes.
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        item.data.push_back(uint8_t(color));
        item.data.push_back(uint8_t(color >> 8));
    }
    return item;
}

std::ostream& operator<<(std::ostream& os, const Pixel& p)
{
    return os << "(b " << int(p.b) << ", g " << int(p.g) << ", r " << int(p.r) << ")";
}

} // namespace tavi::test
