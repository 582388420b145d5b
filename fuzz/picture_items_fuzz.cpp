// Pictures in resource items of every kind, chosen and carried by the input,
// drawn whole, cropped, rotated, as raw data and as picture digits. The input:
//   byte 0          item count (low nibble + 1)
//   per item        type, width u16, height u16, key colour u16, length u16
//                   (little-endian), then that many data bytes (fewer at the end)
//   then draw steps of 16 bytes each (see Draw).
// The items go into a .tvr that the document opens; a 128 x 96 screen draws.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "platform/byte_reader.h"
#include "resource/simulate_doc.h"
#include "writers/tvr_writer.h"

namespace {

constexpr uint16_t kW = 128;
constexpr uint16_t kH = 96;
constexpr uint8_t kRawFormats[] = {8, 16, 17};
constexpr uint8_t kDigits[] = {'-', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', 'x'};

std::vector<uint8_t> FileFromItems(tavi::ByteReader& in)
{
    tavi::test::TvrWriter w;
    w.header.width = kW;
    w.header.height = kH;
    const unsigned count = (in.U8() & 0x0F) + 1u;
    for (unsigned i = 0; i < count; ++i) {
        tavi::test::TvrItem item;
        item.type = in.U8();
        item.width = in.U16Le();
        item.height = in.U16Le();
        item.keyColor = in.U16Le();
        const auto data = in.Bytes(in.U16Le());
        item.data.assign(data.begin(), data.end());
        w.AddItem(std::move(item));
    }
    return w.Build();
}

// Step layout: op, flag, item u16, x u16, y u16, then four u16 parameters.
struct Step {
    uint8_t op, flag;
    uint16_t item, x, y, p[4];
};

Step ReadStep(tavi::ByteReader& in)
{
    Step s{};
    s.op = in.U8();
    s.flag = in.U8();
    s.item = in.U16Le();
    s.x = in.U16Le();
    s.y = in.U16Le();
    for (uint16_t& p : s.p)
        p = in.U16Le();
    return s;
}

void DrawDigits(tavi::CTavi_BackBMPDriver& d, const Step& s)
{
    d.SetFont(s.item, s.p[0]);
    d.ShowNumber(s.x, s.y, int32_t(uint32_t(s.p[1]) << 16 | s.p[2]), uint8_t(s.p[3]), s.flag);
    d.DrawTextBitmap(s.x, s.y, kDigits, uint8_t(s.p[3] >> 8), s.flag & 3);
    d.DrawTextInBox(s.x, s.y, s.p[1], s.p[2], 40, kDigits, s.flag);
}

void DrawRaw(tavi::CTavi_BackBMPDriver& d, const tavi::CTavi_SimulateDoc& doc, const Step& s)
{
    const uint32_t offset = doc.Item(s.item).offset + (s.p[2] & 0xFF);
    d.DrawRawPicture(s.x, s.y, s.p[0], s.p[1], offset, uint32_t(s.p[3]) * 4u, kRawFormats[s.flag % 3]);
}

void Draw(tavi::CTavi_BackBMPDriver& d, const tavi::CTavi_SimulateDoc& doc, const Step& s)
{
    uint16_t w = s.p[0], h = s.p[1];
    switch (s.op % 9) {
    case 0: d.DrawPicture(s.x, s.y, s.item, s.flag); break;
    case 1: d.DrawPictureCrop(s.x, s.y, s.p[0], s.p[1], s.p[2], s.p[3], s.item, s.flag); break;
    case 2: d.DrawPng(s.x, s.y, s.item, std::string_view(), &w, &h); break;
    case 3: d.DrawPngCrop(s.x, s.y, s.p[0], s.p[1], s.p[2], s.p[3], s.item, s.flag); break;
    case 4: d.DrawJpeg(s.x, s.y, s.item, std::string_view(), &w, &h); break;
    case 5: DrawRaw(d, doc, s); break;
    case 6: d.DrawPictureRotated(s.x, s.y, s.p[0], s.p[1], s.item, s.p[2]); break;
    case 7: d.DrawPngRotated(s.x, s.y, s.p[0], s.p[1], s.item, s.p[2]); break;
    default: DrawDigits(d, s); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavi::ByteReader in({data, size});
    tavi::fuzz::ScratchDoc scratch(FileFromItems(in), "fuzz_pict_");
    if (!scratch.opened())
        return 0;
    tavi::fuzz::QuietScreen screen(scratch.doc(), kW, kH);
    while (in.remaining() > 0)
        Draw(screen.driver(), scratch.doc(), ReadStep(in));
    return 0;
}
