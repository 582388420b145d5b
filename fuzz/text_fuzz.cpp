// Fonts and text over fuzzed input. The first 16 bytes set the two bitmap
// fonts' sizes and data lengths, the char mode, positions and a box; the rest
// is shared out as the ASCII font's data, the GB2312 font's data and the
// text. The fonts go into a .tvr that the document opens, so glyph data of any
// length and shape reaches the drawing. A glyph bitmap of any mode and pitch
// is turned into coverage from the same bytes, and a glyph engine whose
// metrics and glyphs come from the head lays out and draws the text as
// vector text.
#include <algorithm>
#include <array>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/back_bmp_driver.h"
#include "display/glyph_coverage.h"
#include "display/glyph_engine.h"
#include "fuzz/fuzz_rig.h"
#include "platform/byte_reader.h"
#include "writers/tvr_writer.h"

namespace {

constexpr uint16_t kW = 64;
constexpr uint16_t kH = 48;
constexpr size_t kHead = 16;

std::vector<uint8_t> Slice(std::span<const uint8_t> body, size_t& at, size_t length)
{
    const size_t from = std::min(at, body.size());
    const size_t to = std::min(from + length, body.size());
    at = to;
    return {body.begin() + static_cast<std::ptrdiff_t>(from), body.begin() + static_cast<std::ptrdiff_t>(to)};
}

// Glyphs of sizes and bearings that follow from the head and the character.
class FuzzGlyphEngine final : public tavi::GlyphEngine {
public:
    explicit FuzzGlyphEngine(const tavi::ByteReader& head) : head_(head) {}
    uint8_t Open(const std::string&) override { return tavi::kFontOpened; }
    void Close() override {}
    bool SetPixelSize(uint16_t, uint16_t) override { return true; }
    tavi::GlyphSizeMetrics SizeMetrics() const override
    {
        return {int16_t(head_.U16LeAt(0)), int16_t(head_.U16LeAt(2)), int16_t(head_.U16LeAt(4))};
    }
    bool RenderChar(char16_t code, tavi::RenderedGlyph& glyph) override
    {
        const uint32_t k = code * 2654435761u ^ head_.U32LeAt(12);
        if ((k & 7) == 0)
            return false;
        glyph.width = (k >> 3) % 48;
        glyph.rows = (k >> 9) % 48;
        glyph.left = int8_t(k >> 15);
        glyph.top = int8_t(k >> 23) * 2;
        glyph.coverage.assign(size_t{glyph.width} * glyph.rows, uint8_t(k >> 5));
        return true;
    }

private:
    tavi::ByteReader head_;
};

void Coverage(const tavi::ByteReader& head, std::span<const uint8_t> body)
{
    tavi::GlyphBitmapView view;
    view.rows = head.U8At(12) % 40;
    view.width = head.U8At(13) % 40;
    view.pitch = static_cast<int8_t>(head.U8At(14));
    view.mode = static_cast<tavi::GlyphPixelMode>(head.U8At(15) % 4);
    view.memory = body;
    std::vector<uint8_t> out;
    tavi::CoverageFromBitmap(view, out);
}

void DrawAll(tavi::CTavi_BackBMPDriver& d, const tavi::ByteReader& head, std::span<const uint8_t> text)
{
    d.SetFont(0, 0xFFFF);
    d.SetFont(1, 0x07E0);
    d.SetCharMode(head.U8At(6), 0x001F);
    const uint16_t x = head.U8At(7) % 80;
    const uint16_t y = head.U8At(8) % 64;
    d.DrawTextBitmap(x, y, text, head.U8At(9), head.U8At(10) & 3);
    d.DrawTextInBox(x, y, head.U8At(9), head.U8At(10), 300, text, head.U8At(11));
    d.ShowNumber(x, y, static_cast<int32_t>(head.U16LeAt(4) * 40503u), head.U8At(9) % 13, head.U8At(11));
    d.SetPrintArea(tavi::PrintAreaSettings{x, y, head.U8At(9), head.U8At(10), 0, 0xFFFF, 0xFFFF, 0xFFFF});
    d.InitPrintArea(head.U8At(11) & 1);
    d.PushTextState();
    d.SetFont(0x8003, 0);
    d.DrawTextBitmap(x, y, text, 255, 2);
    d.PopTextState();
    d.VectorFont().SetGlyphEngine(std::make_unique<FuzzGlyphEngine>(head));
    d.VectorFont().Open("", "fuzz");
    d.VectorFont().SetPixelSize(head.U8At(9), head.U8At(10));
    std::array<uint16_t, 8> advances{};
    d.DrawTextVector(x, y, head.U8At(9) * 4u, head.U8At(10), 300, text, head.U8At(11), advances);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHead)
        return 0;
    const tavi::ByteReader head({data, kHead});
    const std::span<const uint8_t> body(data + kHead, size - kHead);
    Coverage(head, body);
    size_t at = 0;
    tavi::test::TvrWriter w;
    w.header.width = kW;
    w.header.height = kH;
    w.header.codePage = 936;
    w.AddItem({0xF1, uint16_t(head.U8At(0) % 40), uint16_t(head.U8At(1) % 40), 0, Slice(body, at, head.U8At(2) * 8u)});
    w.AddItem({0xF0, uint16_t(head.U8At(3) % 40), uint16_t(head.U8At(4) % 40), 0, Slice(body, at, head.U8At(5) * 8u)});
    const std::vector<uint8_t> text = Slice(body, at, body.size());

    tavi::fuzz::ScratchDoc scratch(w.Build(), "fuzz_text_");
    if (!scratch.opened())
        return 0;
    std::vector<uint8_t> screen(tavi::FrameBytes(kW, kH), 0);
    tavi::CTavi_BackBMPDriver d;
    d.SetDocument(&scratch.doc());
    d.ResetForDocument();
    d.AttachScreen(kW, kH, screen);
    d.AllocBackupBuffer();
    d.AllocLayerBuffers();
    DrawAll(d, head, text);
    return 0;
}
