#pragma once
// TextDrawer: bitmap, picture-digit and vector text, text boxes and the number command on the target.
// Owns the fonts, the text state and its saved level, the vector font, the text cursor, the print area.
//
// Texts are GBK bytes ending at a NUL or at the end of the span; a byte of
// 0x80 or more and the byte after it are one GB2312 character, and a lead
// byte without its second byte ends the text.

#include <cstdint>
#include <span>

#include "display/frame_buffers.h"
#include "display/print_area.h"
#include "display/text_cursor.h"
#include "display/text_state.h"
#include "display/vector_font.h"
#include "display/vector_run.h"

namespace tavi {

class CTavi_SimulateDoc;
class PictureDrawer;

class TextDrawer {
public:
    // Picture-digit fonts draw their characters with the pictures.
    TextDrawer(FrameBuffers& buffers, PictureDrawer& pictures) : buffers_(buffers), pictures_(pictures) {}

    // The document whose fonts and code page the text reads.
    void SetDocument(const CTavi_SimulateDoc* doc) { doc_ = doc; }
    // No bitmap fonts, default modes, no cursor, the print area on the whole
    // screen and the vector font the document names; the colours, the vector
    // sizes and the vector switch are kept.
    void ResetForDocument();

    // ---- Fonts and modes

    // FontId 0xFFFF: ignored. Bit 14, while the document has a font library and
    // a code page: the vector font of w x h pixels. Bit 15: a built-in font by
    // the low nibble. Else an item index: an ASCII (0xF1) or GB2312 (0xF0) font,
    // or a picture that starts or ends a run of picture digits whose other end
    // is given in place of the colour. 1 when a font was selected or
    // recoloured; 0, with nothing changed, when the call was ignored.
    uint8_t SetFont(uint16_t fontId, uint16_t color, uint16_t w = 0, uint16_t h = 0);
    // Low nibble: the char-mode flags (text_state.h); high nibble: the vertical
    // alignment of glyphs of different heights. The background is RGB565.
    void SetCharMode(uint8_t charMode, uint16_t background);
    // One level: a second push overwrites the first.
    void PushTextState();
    void PopTextState();
    // The current fonts' character cells (the ASCII font's, or the vector
    // font's pixel size while it is on) and where the text drawn last lies.
    uint16_t FontCharWidth() const;
    uint16_t FontCharHeight() const;
    uint16_t Gb2312CharWidth() const { return text_.gb2312.width; }
    uint16_t Gb2312CharHeight() const { return gb2312GlyphHeight_; }
    const TextExtent& LastTextExtent() const { return lastExtent_; }
    const TextState& Text() const { return text_; }
    bool IsVectorFontOn() const { return text_.vectorOn != 0; }
    CTavi_VectorFont& VectorFont() { return vectorFont_; }

    // ---- Bitmap text

    // At most maxChars characters from (x, y), with the bitmap fonts, wrapping
    // at the right edge; mixed 1 draws both kinds at y without alignment.
    void DrawTextBitmap(uint16_t x, uint16_t y, std::span<const uint8_t> text, uint8_t maxChars, uint8_t mixed);
    // At most maxBytes bytes aligned in the box (low nibble of align: 0 left,
    // 1 centre, 2 right; high nibble: 0 top, 1 centre, 2 bottom), cut after
    // the last whole character that fits; the vector font when it is on.
    void DrawTextInBox(uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight, uint16_t maxBytes,
                       std::span<const uint8_t> text, uint8_t align);
    // The last digits digits of value with the bitmap fonts; mode 1 left-aligned,
    // 2 right-aligned without leading zeros, others zero-padded; 0xF0 and above draw nothing.
    void ShowNumber(uint16_t x, uint16_t y, int32_t value, uint8_t digits, uint8_t mode);
    // One w x h glyph cell of a 1-bpp glyph; the overload with a character
    // draws the picture of a picture-digit font.
    void DrawGlyph1bpp(uint16_t x, uint16_t y, uint16_t w, uint16_t h, std::span<const uint8_t> glyph);
    void DrawGlyph1bpp(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t character);

    // ---- Vector text

    // The number of characters drawn, 0 when no face is open or the text is
    // empty. Each kept character's advance goes to advances, as far as it
    // holds them.
    uint16_t DrawTextVector(uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight, uint16_t maxBytes,
                            std::span<const uint8_t> text, uint8_t align, std::span<uint16_t> advances = {});
    // The steps of DrawTextVector: lay out and render the run, then draw it.
    uint16_t LayoutVectorRun(VectorRun& run, uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight,
                             uint16_t maxBytes, std::span<const uint8_t> text, uint8_t align,
                             std::span<uint16_t> advances);
    void FlushVectorRun(VectorRun& run);
    void DrawVectorGlyph(uint16_t x, uint16_t y, const VectorGlyphRecord& glyph);

    // ---- Text cursor, inverted on the current target

    void SetTextCursorKind(uint8_t kind) { cursor_.kind = kind; }
    // Moves the (hidden) cursor to (x, y) and returns its height.
    uint16_t MoveTextCursor(uint16_t x, uint16_t y);
    void EnableTextCursor(uint8_t on);
    // Blinks the cursor; false while it is disabled.
    bool ToggleTextCursor();

    // ---- Print area

    void SetPrintArea(const PrintAreaSettings& settings);
    // keep 0: the area becomes the whole screen. Selects the area's ASCII font
    // and derives the line height, the line count and the text buffer.
    void InitPrintArea(uint8_t keep);
    // The print position to the area's top-left corner, the text and current line emptied.
    void ResetPrintPosition();
    const PrintAreaState& PrintArea() const { return print_; }

private:
    // Fonts.
    bool VectorFontAvailable() const;
    void SelectVectorFont(uint16_t w, uint16_t h);
    uint8_t SelectBuiltinFont(uint16_t fontId, uint16_t color);
    uint8_t SelectPictureDigits(uint16_t item, uint16_t otherEnd);
    uint8_t SelectResourceFont(uint16_t item, uint16_t color, bool gb2312);
    void OpenDocumentVectorFont();
    // Glyphs.
    void PrepareGlyphCell(uint16_t x, uint16_t y, uint16_t w, uint16_t h);
    void DrawPictureDigit(uint16_t x, uint16_t y, uint8_t character);
    uint32_t DrawAsciiChar(uint32_t x, uint32_t y, uint8_t c);
    uint32_t DrawGb2312Char(uint32_t x, uint32_t y, uint8_t hi, uint8_t lo);
    void FillVectorCellBackground(uint32_t x, uint32_t y, const VectorGlyphRecord& glyph);
    void DrawVectorCoverage(uint32_t x, uint32_t y, const VectorGlyphRecord& glyph);
    // Cursor.
    uint16_t CursorFontHeight() const;
    void InvertTextCursor();
    void EraseTextCursor();
    // Print area.
    void ResetPrintArea();
    void SizePrintLines(uint16_t chineseWidth, uint16_t chineseHeight);

    FrameBuffers& buffers_;
    PictureDrawer& pictures_;
    const CTavi_SimulateDoc* doc_ = nullptr;
    TextState text_;
    SavedTextState savedText_;
    TextExtent lastExtent_;
    // The glyph cell heights, which the cursor takes too.
    uint16_t asciiGlyphHeight_ = 16;
    uint16_t gb2312GlyphHeight_ = 16;
    uint16_t vectorHeight_ = 0;
    CTavi_VectorFont vectorFont_;
    TextCursor cursor_;
    PrintAreaState print_;
};

// Where a text of size pixels goes in a box of box pixels, from the box's
// start, by one alignment nibble (1 centre, 2 far end).
int64_t TextAlignOffset(uint8_t align, int64_t box, int64_t size);
// Mirrors every row of a w x h 1-bpp glyph left to right.
void MirrorBitmap1bpp(std::span<const uint8_t> source, std::span<uint8_t> dest, uint16_t w, uint16_t h);

} // namespace tavi
