// Vector text with real FreeType faces: DejaVu Sans, WenQuanYi Micro Hei and,
// where xfonts-base is installed, a 1-bit misc-fixed face. The input:
//   byte 0   face (modulo the faces present)
//   byte 1   code page: even 936 (GBK), odd 0 (none)
//   width u8, height u8 of the pixels, x u16, y u16, box width u16, box
//   height u16, align u8, byte limit u8
//   the rest: the text (GBK bytes).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "display/glyph_engine.h"
#include "fuzz/fuzz_rig.h"
#include "platform/byte_reader.h"
#include "platform/file_util.h"
#include "writers/tvr_writer.h"

namespace {

constexpr uint16_t kW = 160;
constexpr uint16_t kH = 96;

using Face = std::pair<std::string, std::string>; // folder, file

const std::vector<Face>& Faces()
{
    static const std::vector<Face> faces = [] {
        const std::vector<Face> wanted = {
            {"/usr/share/fonts/truetype/dejavu/", "DejaVuSans.ttf"},
            {"/usr/share/fonts/truetype/wqy/", "wqy-microhei.ttc"},
            {"/usr/share/fonts/X11/misc/", "6x13-ISO8859-1.pcf.gz"},
        };
        std::vector<Face> present;
        for (const Face& f : wanted) {
            if (tavi::PathExists(f.first + f.second))
                present.push_back(f);
            else
                std::fprintf(stderr, "fuzz_fonts: %s%s is missing, not used\n", f.first.c_str(), f.second.c_str());
        }
        return present;
    }();
    return faces;
}

std::vector<uint8_t> Resource(uint16_t codePage)
{
    tavi::test::TvrWriter w;
    w.header.width = kW;
    w.header.height = kH;
    w.header.codePage = codePage;
    return w.Build();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& faces = Faces();
    if (faces.empty())
        return 0;
    tavi::ByteReader in({data, size});
    const Face& face = faces[in.U8() % faces.size()];
    static const std::vector<uint8_t> gbk = Resource(936), none = Resource(0);
    tavi::fuzz::ScratchDoc scratch((in.U8() & 1) ? none : gbk, "fuzz_fonts_");
    if (!scratch.opened())
        return 0;
    const uint8_t w = in.U8(), h = in.U8();
    const uint16_t x = in.U16Le(), y = in.U16Le(), boxW = in.U16Le(), boxH = in.U16Le();
    const uint8_t align = in.U8(), maxBytes = in.U8();
    const auto text = in.Bytes(in.remaining());

    tavi::fuzz::QuietScreen screen(scratch.doc(), kW, kH);
    tavi::CTavi_VectorFont& font = screen.driver().VectorFont();
    font.SetGlyphEngine(tavi::MakeFreeTypeGlyphEngine());
    font.SetPixelSize(w, h);
    if (font.Open(face.first, face.second) != tavi::kFontOpened)
        return 0;
    uint16_t advances[16] = {};
    screen.driver().DrawTextVector(x, y, boxW, boxH, maxBytes, text, align, advances);
    font.SetPixelSize(h, w);
    screen.driver().DrawTextVector(x, y, boxW, boxH, 255, text, uint8_t(align >> 4));
    return 0;
}
