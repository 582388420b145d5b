#pragma once
// CTavi_BackBMPDriver: the simulated module's display. It draws into 24-bit
// frame buffers of the module's size in the module's own layout (see
// frame_layout.h) and keeps the drawing state, the text cursor and the state
// of a running page transition.
//
// Buffers. The main buffer (id 0) is the bitmap the view presents; it belongs
// to the view, which attaches it with AttachScreen after every
// ResetForDocument and keeps that memory alive until the next reset or the
// driver's end. The old-page (1), new-page (2), text-background (4) and
// backup (255) buffers are the driver's own. A buffer that is missing (not
// attached, not allocated, or its allocation failed) is never touched: every
// operation that needs it does nothing.
//
// Coordinates are unsigned 16-bit. Unless an operation says otherwise a
// rectangle is clipped by putting its corners in order and then moving every
// coordinate at or beyond W (H) to W - 1 (H - 1); a single pixel is moved the
// same way. So a shape beyond the right edge lands on the last column, and a
// negative coordinate (a large unsigned value) counts as beyond the edge.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/color565.h"
#include "display/frame_canvas.h"
#include "display/frame_layout.h"
#include "display/print_area.h"
#include "display/text_state.h"
#include "display/vector_font.h"
#include "display/vector_run.h"
#include "display/bmp_file.h"
#include "display/module_picture.h"
#include "display/png_arena.h"
#include "display/rotation_state.h"
#include "platform/random_source.h"

namespace tavi {
class CTavi_SimulateDoc;
class PngMessageSink;
}

namespace tavi {

using FrameBufferId = uint8_t;
inline constexpr FrameBufferId kBufferMain = 0;
inline constexpr FrameBufferId kBufferOldPage = 1;
inline constexpr FrameBufferId kBufferNewPage = 2;
inline constexpr FrameBufferId kBufferTextBack = 4;
inline constexpr FrameBufferId kBufferCurrent = 254; // only for CopyBufferRect and ReadBufferRect
inline constexpr FrameBufferId kBufferBackup = 255;

// Text cursor kinds: which font's height the cursor takes.
inline constexpr uint8_t kCursorKindGb2312 = 0;
inline constexpr uint8_t kCursorKindVector = 4; // any other kind: the ASCII font

class CTavi_BackBMPDriver {
public:
    // The random source feeds the block dissolve; none means one seeded from the clock.
    explicit CTavi_BackBMPDriver(std::unique_ptr<RandomSource> random = nullptr);
    ~CTavi_BackBMPDriver();
    CTavi_BackBMPDriver(const CTavi_BackBMPDriver&) = delete;
    CTavi_BackBMPDriver& operator=(const CTavi_BackBMPDriver&) = delete;

    // ---- Life cycle and screen (back_bmp_driver.cpp, frame_buffers.cpp)

    // Frees the driver's buffers, forgets the main buffer and resets the drawing
    // state and the text cursor for a newly loaded document.
    void ResetForDocument();
    // The document whose items (pictures, fonts) the driver reads; the view sets
    // it before every reset and keeps it alive while the driver draws.
    void SetDocument(const CTavi_SimulateDoc* doc) { doc_ = doc; }
    const CTavi_SimulateDoc* Document() const { return doc_; }
    // Sets the display size and attaches the view's main buffer, which must hold
    // FrameBytes(width, height) bytes; it becomes the current target. False, and
    // nothing attached, when the memory is too small or the size is empty.
    bool AttachScreen(uint16_t width, uint16_t height, std::span<uint8_t> mainBuffer);
    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    size_t Stride() const { return stride_; }
    const BitmapInfoHeader& BitmapHeader() const { return bitmapHeader_; }

    // ---- Buffers (frame_buffers.cpp, buffer_rects.cpp)

    void AllocBackupBuffer();
    // The current target becomes the main buffer; allocates buffers 1, 2 and 4.
    void AllocLayerBuffers();
    // Ids 1, 2, 4 and 255 select that buffer; any other id the main buffer.
    void SelectBuffer(FrameBufferId id);
    FrameBufferId CurrentBuffer() const { return target_; }
    // A whole buffer, or empty while it is missing (254: the current target).
    std::span<uint8_t> BufferPixels(FrameBufferId id);
    std::span<const uint8_t> BufferPixels(FrameBufferId id) const;
    // The current target's pixel memory, for runs of SetPixel24 / BlendPixel.
    std::span<uint8_t> TargetPixels() { return BufferPixels(kBufferCurrent); }

    void CopyBuffer(FrameBufferId dest, FrameBufferId source);
    void CopyBufferRect(FrameBufferId dest, FrameBufferId source, uint16_t x1, uint16_t y1, uint16_t x2,
                        uint16_t y2);
    // The clipped rectangle packed top row first, 3 bytes a pixel, no padding.
    // False, and nothing written, when the buffer is missing or out is too small.
    bool ReadBufferRect(std::span<uint8_t> out, FrameBufferId id, uint16_t x1, uint16_t y1, uint16_t x2,
                        uint16_t y2) const;
    void SaveToBackup();
    // The current target's clipped rectangle from / into packed data as above.
    bool WritePixels(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::span<const uint8_t> data);
    bool ReadPixels(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::span<uint8_t> data) const;
    void RestoreRectFromBackup(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);

    // ---- Pixels (pixels.cpp)

    // These three work on pixel memory the caller took from TargetPixels().
    void SetPixel24(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const;
    // Alpha in byte 3: 0xFF writes, 1-0xFE blends, 0 leaves the pixel.
    void BlendPixel(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const;
    // The pixel as blue << 16 | green << 8 | red; 0 when the memory is too small.
    uint32_t GetPixel24(uint16_t x, uint16_t y, std::span<const uint8_t> pixels) const;
    void PutPixel565(uint16_t x, uint16_t y, uint16_t color);
    void PutPixel(uint16_t x, uint16_t y);
    void RestorePixelFromBackup(uint16_t x, uint16_t y);

    // ---- Lines and shapes, in the draw colour (lines.cpp, shapes.cpp)

    void DrawThinLine(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
    void DrawLine(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
    void DrawRectangle(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, bool filled);
    void FillRect565(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color);
    void XorRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color);
    void XorBackupRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color);
    // The XOR frame of a selected control, s pixels wide outside the rectangle.
    void DrawSelectFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t width);
    void DrawBevelFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t lines, uint8_t sunken,
                        uint16_t color);
    // A lighter (factor > 0) or darker (factor < 0) shade; factor 0 keeps it.
    static uint16_t AdjustColor565(uint16_t color, int factor);

    // ---- Masks and blending (round_rect_mask.cpp, mask_smoothing.cpp, alpha_blend.cpp)

    // Builds the 8-bit mask of a rounded rectangle, (x2 - x1 + 1) x (y2 - y1 + 1)
    // bytes, into the caller's mask. False when the rectangle is too small for
    // radius and frame or the mask too short; the mask is then all zero.
    bool DrawRoundRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t radius, uint16_t frame,
                       std::span<uint8_t> mask, bool smooth);
    // The same with a mask of its own, drawn in the draw colour.
    bool DrawRoundRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t radius, uint16_t frame,
                       bool smooth);
    // Softens the edges of a rowLength x rowCount mask in place.
    void SmoothMask(uint32_t rowLength, uint32_t rowCount, uint16_t width, std::span<uint8_t> mask);
    // Mode 0 blends by the mask, 1 inverts under it, 2 blends at a percentage.
    void BlendAlphaMask(uint16_t x, uint16_t y, uint32_t w, uint32_t h, uint8_t mode, uint32_t color,
                        uint8_t percent, std::span<const uint8_t> mask);
    void FillTranslucent(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color, uint8_t percent);

    // ---- Drawing state (draw_state.cpp)

    // Line widths above 8 become 8; the colour is kept in both forms.
    void SetDrawMode(uint8_t lineWidth, uint16_t color);
    // One level: a second push overwrites the first.
    void PushDrawState();
    void PopDrawState();
    uint8_t LineWidth() const { return draw_.lineWidth; }
    uint32_t DrawColor32() const { return draw_.color32; }
    uint16_t DrawColor565() const { return draw_.color565; }

    // ---- Text cursor (text_cursor.cpp)

    void SetTextCursorKind(uint8_t kind) { cursor_.kind = kind; }
    // Moves the (hidden) cursor to (x, y) and returns its height.
    uint16_t MoveTextCursor(uint16_t x, uint16_t y);
    void EnableTextCursor(uint8_t on);
    // Blinks the cursor; false while it is disabled.
    bool ToggleTextCursor();

    // ---- Fonts and text (font_select.cpp, glyph_cell.cpp, picture_digits.cpp,
    // bitmap_text.cpp, text_box.cpp, vector_text.cpp, vector_glyph.cpp,
    // text_state_stack.cpp, text_reset.cpp). Texts are GBK bytes ending at a NUL or at the end of the
    // span; a byte of 0x80 or more and the byte after it are one GB2312
    // character, and a lead byte without its second byte ends the text.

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
    // At most maxChars characters from (x, y), with the bitmap fonts, wrapping
    // at the right edge; mixed 1 draws both kinds at y without alignment.
    void DrawTextBitmap(uint16_t x, uint16_t y, std::span<const uint8_t> text, uint8_t maxChars, uint8_t mixed);
    // At most maxBytes bytes aligned in the box (low nibble of align: 0 left,
    // 1 centre, 2 right; high nibble: 0 top, 1 centre, 2 bottom), cut after
    // the last whole character that fits; the vector font when it is on.
    void DrawTextInBox(uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight, uint16_t maxBytes,
                       std::span<const uint8_t> text, uint8_t align);
    // Where DrawTextInBox puts a text of size pixels in a box of box pixels,
    // from the box's start, by one alignment nibble (1 centre, 2 far end).
    static int64_t TextAlignOffset(uint8_t align, int64_t box, int64_t size);
    // The vector text: the number of characters drawn, 0 when no face is open or
    // the text is empty. Each kept character's advance goes to advances, as
    // far as it holds them.
    uint16_t DrawTextVector(uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight, uint16_t maxBytes,
                            std::span<const uint8_t> text, uint8_t align, std::span<uint16_t> advances = {});
    // The steps of DrawTextVector: lay out and render the run, then draw it.
    uint16_t LayoutVectorRun(VectorRun& run, uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight,
                             uint16_t maxBytes, std::span<const uint8_t> text, uint8_t align,
                             std::span<uint16_t> advances);
    void FlushVectorRun(VectorRun& run);
    void DrawVectorGlyph(uint16_t x, uint16_t y, const VectorGlyphRecord& glyph);
    // One w x h glyph cell of a 1-bpp glyph; the overload with a character
    // draws the picture of a picture-digit font.
    void DrawGlyph1bpp(uint16_t x, uint16_t y, uint16_t w, uint16_t h, std::span<const uint8_t> glyph);
    void DrawGlyph1bpp(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t character);
    // Mirrors every row of a w x h glyph left to right.
    static void MirrorBitmap1bpp(std::span<const uint8_t> source, std::span<uint8_t> dest, uint16_t w, uint16_t h);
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

    // ---- Numbers (number_display.cpp; the conversions are number_text.h)

    // The last digits digits of value with the bitmap fonts; mode 1 left-aligned,
    // 2 right-aligned without leading zeros, others zero-padded; 0xF0 and above draw nothing.
    void ShowNumber(uint16_t x, uint16_t y, int32_t value, uint8_t digits, uint8_t mode);

    // ---- Print area (print_area.cpp)

    void SetPrintArea(const PrintAreaSettings& settings);
    // keep 0: the area becomes the whole screen. Selects the area's ASCII font
    // and derives the line height, the line count and the text buffer.
    void InitPrintArea(uint8_t keep);
    // The print position to the area's top-left corner, the text and current line emptied.
    void ResetPrintPosition();
    const PrintAreaState& PrintArea() const { return print_; }

    // ---- Page transitions (transition_fade.cpp, transition_blinds.cpp,
    // transition_dissolve.cpp). They read buffers 1 (old page) and 2 (new page)
    // and write the main buffer. Begin draws the first frame; Step draws the
    // next and returns true, or ends the effect by selecting the main buffer
    // and copying buffer 2 into it, and returns false.

    void FadeBegin();
    bool FadeStep();
    void VBlindsBegin(uint16_t strips);
    bool VBlindsStep();
    void HBlindsBegin(uint16_t strips);
    bool HBlindsStep();
    void DissolveBegin(uint16_t blockSize);
    bool DissolveStep();

    // ---- Pictures (picture_draw.cpp, picture_crop.cpp, picture_png.cpp,
    // picture_jpeg.cpp, picture_raw.cpp, picture_files.cpp, bmp_file.cpp). x, y
    // is the picture's top-left corner; what lies beyond the right or bottom
    // edge is clipped. Results are the codes of module_picture.h. The in/out
    // sizes of the file operations: on entry the right and bottom edge of the
    // rectangle to restore first (when both are non-zero), from the saved
    // pixels or, with none, from the backup buffer; on return the drawn width
    // and rows.

    // Items of type 1, 4, 8, 0x10 and 0x11. A non-zero flag skips the key
    // colour; flag 1 on an RGB565 item takes four equal corners as the key.
    uint8_t DrawPicture(uint16_t x, uint16_t y, uint16_t item, uint8_t transparent);
    // At most width x height pixels of an RGB565 item from (sourceX, sourceY).
    void DrawPictureCrop(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX,
                         uint16_t sourceY, uint16_t item, uint8_t transparent);
    // Part of packed B, G, R pixels, rows of sourceWidth, top row first.
    void BlitRgb24(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX, uint16_t sourceY,
                   uint16_t sourceWidth, uint16_t sourceHeight, std::span<const uint8_t> pixels);
    // A PNG (0x21) or raw BGRA (0x22) item, or a PNG file when a path is given.
    uint8_t DrawPng(uint16_t x, uint16_t y, uint16_t item, std::string_view path, uint16_t* width,
                    uint16_t* height, std::span<const uint8_t> saved = {});
    void DrawPngCrop(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX, uint16_t sourceY,
                     uint16_t item, uint8_t transparent);
    // A JPEG item (0x20), or a JPEG file when a path is given.
    uint8_t DrawJpeg(uint16_t x, uint16_t y, uint16_t item, std::string_view path, uint16_t* width,
                     uint16_t* height);
    // size bytes at offset of the resource data area as a picture of format 8
    // (palette), 16 (RGB565) or 17 (run-length), opaque.
    void DrawRawPicture(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint32_t offset, uint32_t size,
                        uint8_t format);
    // The file "<stem><frame + 1>" with ".bmp", ".jpg" or ".png" in the resource
    // file's folder; the stem is GBK text and names nothing outside that folder.
    uint8_t DrawNumberedPictureFile(uint16_t x, uint16_t y, uint16_t frame, std::span<const uint8_t> stem,
                                    uint8_t transparent, uint16_t* width, uint16_t* height,
                                    std::span<const uint8_t> saved = {});
    // Flag 1 skips the colour of the top-left pixel.
    uint8_t DrawBmpFile(uint16_t x, uint16_t y, std::string_view path, uint8_t transparent, uint16_t* width,
                        uint16_t* height, std::span<const uint8_t> saved = {});
    // The BMP reader: kPictureDrawn with the layout filled, or kBmpNotBmp /
    // kBmpUnsupported / kBmpNotRead; then the file's pixels as a module picture.
    static uint8_t AnalyseBmp(std::span<const uint8_t> file, BmpLayout& layout);
    static ModulePicture ConvertBmp(std::span<const uint8_t> file, const BmpLayout& layout);
    // Where PNG failure messages go; none drops them.
    void SetPngMessageSink(PngMessageSink* sink) { pngSink_ = sink; }

    // ---- Rotation (picture_rotation.cpp, rotation_walk.cpp, rotation_samplers.cpp).
    // The picture turned by angle tenths of a degree (counterclockwise on the
    // screen) about its pixel (pivotX, pivotY), which lands on (x, y).

    // An RGB565 item; its top-left pixel's colour is transparent.
    void DrawPictureRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item,
                            uint16_t angle);
    // A PNG or raw BGRA item, blended by its alpha.
    void DrawPngRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item, uint16_t angle);

private:
    struct DrawState {
        uint32_t color32 = 0x00FF0000;
        uint16_t color565 = 0x001F;
        uint8_t lineWidth = 1;
    };
    struct TextCursor {
        uint8_t enabled = 0;
        uint8_t drawn = 0; // its rectangle is inverted on the screen
        uint8_t kind = kCursorKindGb2312;
        uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint16_t height = 0; // 0: nothing to invert
    };
    // A clipped rectangle, corners in order and on the screen.
    struct PixelRect {
        uint32_t x1, y1, x2, y2;
        uint32_t Width() const { return x2 - x1 + 1; }
        uint32_t Height() const { return y2 - y1 + 1; }
    };
    static constexpr uint32_t kDissolveGridSide = 200;

    // Buffers and geometry.
    std::span<uint8_t> ResolveBuffer(FrameBufferId id, bool acceptCurrent);
    std::span<const uint8_t> ResolveBuffer(FrameBufferId id, bool acceptCurrent) const;
    std::vector<uint8_t> AllocFrame() const;
    void ReleaseBuffers();
    PixelRect ClipRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) const;
    uint32_t ClampX(uint32_t x) const { return x >= width_ ? width_ - 1u : x; }
    uint32_t ClampY(uint32_t y) const { return y >= height_ ? height_ - 1u : y; }
    size_t RowStart(uint32_t y) const { return (static_cast<size_t>(height_) - 1 - y) * stride_; }
    size_t Offset(uint32_t x, uint32_t y) const { return RowStart(y) + static_cast<size_t>(x) * kBytesPerPixel; }
    void CopyRect(std::span<uint8_t> dest, std::span<const uint8_t> source, const PixelRect& r);
    void XorBufferRect(std::span<uint8_t> buffer, const PixelRect& r, Bgr color);

    // The buffer as a canvas; empty while it is missing (254: the current target).
    FrameCanvas Canvas(FrameBufferId id);

    // Lines and shapes.
    void DrawWideLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    void DrawSlantedLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    void DrawStroke(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    void DrawFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
    void XorBand(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

    // Text cursor.
    uint16_t CursorFontHeight() const;
    void InvertTextCursor();
    void EraseTextCursor();

    // Transitions.
    void BlendFadeFrame(int32_t newPart);
    void FinishTransition();
    void BlindsBegin(uint16_t strips, bool columns);
    bool BlindsStep(bool columns);
    void BlindsFrame(bool columns);
    void RevealDissolveBlock();
    void PickDissolveBlock(uint32_t& column, uint32_t& row);
    bool IsBlockHidden(uint32_t column, uint32_t row) const;
    bool MoveToHiddenNeighbour(uint32_t& column, uint32_t& row) const;
    void FirstHiddenBlock(uint32_t& column, uint32_t& row) const;
    void CopyDissolveBlock(uint32_t column, uint32_t row);

    // Screen geometry and buffers.
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    size_t stride_ = 0;
    size_t frameBytes_ = 0;
    BitmapInfoHeader bitmapHeader_{};
    std::span<uint8_t> main_;
    std::vector<uint8_t> oldPage_;
    std::vector<uint8_t> newPage_;
    std::vector<uint8_t> textBack_;
    std::vector<uint8_t> backup_;
    FrameBufferId target_ = kBufferMain;

    // Drawing state.
    DrawState draw_;
    DrawState savedDraw_;

    // Text state shared with the fonts: the glyph cell heights the cursor takes.
    uint16_t asciiGlyphHeight_ = 16;
    uint16_t gb2312GlyphHeight_ = 16;
    uint16_t vectorHeight_ = 0;

    TextCursor cursor_;

    // Fonts and text.
    bool VectorFontAvailable() const;
    void SelectVectorFont(uint16_t w, uint16_t h);
    uint8_t SelectBuiltinFont(uint16_t fontId, uint16_t color);
    uint8_t SelectPictureDigits(uint16_t item, uint16_t otherEnd);
    uint8_t SelectResourceFont(uint16_t item, uint16_t color, bool gb2312);
    void PrepareGlyphCell(uint16_t x, uint16_t y, uint16_t w, uint16_t h);
    void DrawPictureDigit(uint16_t x, uint16_t y, uint8_t character);
    uint32_t DrawAsciiChar(uint32_t x, uint32_t y, uint8_t c);
    uint32_t DrawGb2312Char(uint32_t x, uint32_t y, uint8_t hi, uint8_t lo);
    void FillVectorCellBackground(uint32_t x, uint32_t y, const VectorGlyphRecord& glyph);
    void DrawVectorCoverage(uint32_t x, uint32_t y, const VectorGlyphRecord& glyph);
    void ResetTextForDocument();
    void OpenDocumentVectorFont();
    void ResetPrintArea();
    void SizePrintLines(uint16_t chineseWidth, uint16_t chineseHeight);
    TextState text_;
    SavedTextState savedText_;
    TextExtent lastExtent_;
    CTavi_VectorFont vectorFont_;
    PrintAreaState print_;
    const CTavi_SimulateDoc* doc_ = nullptr;

    // Page transition in progress.
    int32_t fadeLevel_ = 0;
    uint16_t blindsCount_ = 0;
    uint16_t blindsStep_ = 0;
    uint32_t dissolveBlock_ = 0;
    uint32_t dissolveColumns_ = 0;
    uint32_t dissolveRows_ = 0;
    uint32_t dissolveHidden_ = 0;
    std::array<uint8_t, kDissolveGridSide * kDissolveGridSide> dissolveGrid_{};
    std::unique_ptr<RandomSource> random_;

    // Pictures.
    void RestoreBeforeDrawing(uint16_t x, uint16_t y, const uint16_t* right, const uint16_t* bottom,
                              std::span<const uint8_t> saved);
    uint8_t DrawBmpPicture(uint16_t x, uint16_t y, const ModulePicture& picture, uint8_t transparent,
                           uint16_t* width, uint16_t* height);
    PngMessageSink* pngSink_ = nullptr;
    PngDecodeArena pngArena_; // PNG decode buffers, warm from one picture to the next

    // Rotation: set-up, span walk, samplers and row drawing.
    void RotSetUp(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t angle);
    void RotWalkRows(bool argb);
    void RotDrawRow(int64_t row, bool argb);
    void RotBeginRows(uint32_t pivotX, uint32_t pivotY);
    bool RotNextRowDown();
    bool RotNextRowUp();
    bool RotFindSpanStart(int64_t row, int64_t start, int64_t limit);
    void RotAdjustSpanStart();
    void RotFindSpanEnd(int64_t row, int64_t start, int64_t endGuess);
    void RotClipSpanBorder(int64_t row);
    void RotClipSpanUp(int64_t row);
    void RotClipSpanDown(int64_t row);
    bool RotInside(int64_t sx, int64_t sy) const;
    bool RotInterior(int64_t sx, int64_t sy) const;
    int64_t RotSourceX(int64_t column, int64_t row) const;
    int64_t RotSourceY(int64_t column, int64_t row) const;
    uint16_t SampleBilinear565(int64_t sx, int64_t sy) const;
    uint32_t SampleBilinearArgb(int64_t sx, int64_t sy) const;
    uint16_t SampleEdge565(int64_t sx, int64_t sy) const;
    uint32_t SampleEdgeArgb(int64_t sx, int64_t sy) const;
    void DrawRotatedRow565(int64_t row, std::span<uint8_t> target);
    void DrawRotatedRowArgb(int64_t row, std::span<uint8_t> target);
    RotationState rot_;
};

} // namespace tavi
