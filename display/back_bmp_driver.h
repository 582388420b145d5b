/*
 * Gathers the module display's operations behind one object that forwards each call to buffers_,
 * painter_, text_, pictures_ or transitions_. The painter's drawing calls receive
 * buffers_.Target() when called, so SelectBuffer decides where later painter drawing lands. The
 * parts share buffers_: pictures_ is constructed from it, text_ from it and pictures_, and
 * transitions_ from it and the random source. Members are initialised in declaration order, so
 * each one exists before the part built from it.
 */
#pragma once
// CTavi_BackBMPDriver: the simulated module's display, the one object the
// controls and the view draw through, with the module's names for its
// operations. It draws into 24-bit frame buffers of the module's size in the
// module's own layout (frame_layout.h), clipped as frame_canvas.h says.
//
// It is a facade: every operation is handed to the part that owns the state
// it touches.
//   FrameBuffers     (frame_buffers.h)     the buffers, the target, rectangle copies
//   Painter          (painter.h)           lines, shapes, masks, blending; the draw state
//   TextDrawer       (text_drawer.h)       fonts, text, the cursor, the print area
//   PictureDrawer    (picture_drawer.h)    pictures of every kind and file, rotation
//   PageTransitions  (page_transitions.h)  fade, blinds and dissolve
// The drawing operations draw on the current target. The main buffer (id 0)
// is the view's, attached with AttachScreen after every ResetForDocument and
// kept alive by the view until the next reset or the driver's end.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "display/frame_buffers.h"
#include "display/module_picture.h"
#include "display/page_transitions.h"
#include "display/painter.h"
#include "display/picture_drawer.h"
#include "display/text_drawer.h"
#include "platform/random_source.h"

namespace tavi {

// Only a pointer to the document is held, in doc_, and SetDocument also hands it to pictures_ and
// text_.
class CTavi_SimulateDoc;
// Known only by pointer here, through SetPngMessageSink.
class PngMessageSink;

class CTavi_BackBMPDriver {
public:
    // The random source feeds the block dissolve; none means one seeded from the clock.
    explicit CTavi_BackBMPDriver(std::unique_ptr<RandomSource> random = nullptr);
    // Copying is disabled; pictures_, text_ and transitions_ are constructed from this object's
    // own buffers_, and text_ also from pictures_.
    CTavi_BackBMPDriver(const CTavi_BackBMPDriver&) = delete;
    CTavi_BackBMPDriver& operator=(const CTavi_BackBMPDriver&) = delete;

    // ---- Life cycle (back_bmp_driver.cpp)

    // Frees the driver's buffers, forgets the main buffer and resets the
    // drawing state, the text state and the text cursor for a newly loaded document.
    void ResetForDocument();
    // The document whose items (pictures, fonts) the driver reads; the view sets
    // it before every reset and keeps it alive while the driver draws.
    void SetDocument(const CTavi_SimulateDoc* doc);
    // Null until SetDocument is first called; ResetForDocument leaves it unchanged.
    const CTavi_SimulateDoc* Document() const { return doc_; }

    // ---- Screen, buffers and pixels (FrameBuffers)

    bool AttachScreen(uint16_t width, uint16_t height, std::span<uint8_t> mainBuffer)
    {
        return buffers_.AttachScreen(width, height, mainBuffer);
    }
    uint16_t Width() const { return buffers_.Width(); }
    uint16_t Height() const { return buffers_.Height(); }
    size_t Stride() const { return buffers_.Stride(); }
    const BitmapInfoHeader& BitmapHeader() const { return buffers_.BitmapHeader(); }
    // ResetForDocument frees these buffers through buffers_.Release(), so after a reset they are
    // gone until these calls are made again.
    void AllocBackupBuffer() { buffers_.AllocBackupBuffer(); }
    void AllocLayerBuffers() { buffers_.AllocLayerBuffers(); }
    // Only the target changes here. XorBackupRect and the calls given an explicit pixel span still
    // reach the buffers they name, whatever is selected.
    void SelectBuffer(FrameBufferId id) { buffers_.SelectBuffer(id); }
    FrameBufferId CurrentBuffer() const { return buffers_.CurrentBuffer(); }
    std::span<uint8_t> BufferPixels(FrameBufferId id) { return buffers_.BufferPixels(id); }
    std::span<const uint8_t> BufferPixels(FrameBufferId id) const { return buffers_.BufferPixels(id); }
    std::span<uint8_t> TargetPixels() { return buffers_.TargetPixels(); }
    // The destination comes first in both copy calls, then the source.
    void CopyBuffer(FrameBufferId dest, FrameBufferId source) { buffers_.CopyBuffer(dest, source); }
    void CopyBufferRect(FrameBufferId dest, FrameBufferId source, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
    {
        buffers_.CopyBufferRect(dest, source, x1, y1, x2, y2);
    }
    // Reads from the named buffer, whatever the target is.
    bool ReadBufferRect(std::span<uint8_t> out, FrameBufferId id, uint16_t x1, uint16_t y1, uint16_t x2,
                        uint16_t y2) const
    {
        return buffers_.ReadBufferRect(out, id, x1, y1, x2, y2);
    }
    void SaveToBackup() { buffers_.SaveToBackup(); }
    bool WritePixels(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::span<const uint8_t> data)
    {
        return buffers_.WritePixels(x1, y1, x2, y2, data);
    }
    bool ReadPixels(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::span<uint8_t> data) const
    {
        return buffers_.ReadPixels(x1, y1, x2, y2, data);
    }
    void RestoreRectFromBackup(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
    {
        buffers_.RestoreRectFromBackup(x1, y1, x2, y2);
    }
    // The waveform chart calls this for each erased off-grid pixel of its see-through columns.
    void RestorePixelFromBackup(uint16_t x, uint16_t y) { buffers_.RestorePixelFromBackup(x, y); }
    // These three take the pixel bytes as an argument instead of using the target, so they work on
    // whatever span the caller passes, be it a frame buffer or other storage.
    void SetPixel24(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const
    {
        buffers_.SetPixel24(x, y, color, pixels);
    }
    void BlendPixel(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const
    {
        buffers_.BlendPixel(x, y, color, pixels);
    }
    uint32_t GetPixel24(uint16_t x, uint16_t y, std::span<const uint8_t> pixels) const
    {
        return buffers_.GetPixel24(x, y, pixels);
    }

    // ---- Drawing state, lines, shapes, masks and blending (Painter, on the target)

    void SetDrawMode(uint8_t lineWidth, uint16_t color) { painter_.SetDrawMode(lineWidth, color); }
    // Save and restore that state. Keep each push matched by a pop so a caller's mode comes back
    // after code that changes it.
    void PushDrawState() { painter_.PushDrawState(); }
    void PopDrawState() { painter_.PopDrawState(); }
    uint8_t LineWidth() const { return painter_.LineWidth(); }
    uint32_t DrawColor32() const { return painter_.DrawColor32(); }
    uint16_t DrawColor565() const { return painter_.DrawColor565(); }
    // Takes its colour per call. The waveform draws each pixel of its thick segments this way,
    // after clipping them to its own rectangle.
    void PutPixel565(uint16_t x, uint16_t y, uint16_t color) { painter_.PutPixel565(buffers_.Target(), x, y, color); }
    void PutPixel(uint16_t x, uint16_t y) { painter_.PutPixel(buffers_.Target(), x, y); }
    void DrawThinLine(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
    {
        painter_.DrawThinLine(buffers_.Target(), x1, y1, x2, y2);
    }
    void DrawLine(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
    {
        painter_.DrawLine(buffers_.Target(), x1, y1, x2, y2);
    }
    void DrawRectangle(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, bool filled)
    {
        painter_.DrawRectangle(buffers_.Target(), x1, y1, x2, y2, filled);
    }
    // For a column spanning x1..x2-1, the waveform passes its last column and row here (x2 - 1,
    // yEnd - 1), so that caller treats both corners as inside the fill.
    void FillRect565(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color)
    {
        painter_.FillRect565(buffers_.Target(), x1, y1, x2, y2, color);
    }
    void XorRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color)
    {
        painter_.XorRect(buffers_.Target(), x1, y1, x2, y2, color);
    }
    // The same on the backup buffer, whatever the target.
    void XorBackupRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color)
    {
        painter_.XorRect(buffers_.Canvas(kBufferBackup), x1, y1, x2, y2, color);
    }
    void DrawSelectFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t width)
    {
        painter_.DrawSelectFrame(buffers_.Target(), x1, y1, x2, y2, width);
    }
    void DrawBevelFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t lines, uint8_t sunken,
                        uint16_t color)
    {
        painter_.DrawBevelFrame(buffers_.Target(), x1, y1, x2, y2, lines, sunken, color);
    }
    // Painter is called statically and given no buffer, so this overload works only on the mask
    // passed in; the overload below draws on the target.
    bool DrawRoundRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t radius, uint16_t frame,
                       std::span<uint8_t> mask, bool smooth)
    {
        return Painter::DrawRoundRect(x1, y1, x2, y2, radius, frame, mask, smooth);
    }
    bool DrawRoundRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t radius, uint16_t frame,
                       bool smooth)
    {
        return painter_.DrawRoundRect(buffers_.Target(), x1, y1, x2, y2, radius, frame, smooth);
    }
    // Also static and given no buffer, only the mask and its dimensions.
    void SmoothMask(uint32_t rowLength, uint32_t rowCount, uint16_t width, std::span<uint8_t> mask)
    {
        Painter::SmoothMask(rowLength, rowCount, width, mask);
    }
    // Does nothing on an empty target, on a mode above 2 or on a mask shorter than w x h bytes.
    // Mask bytes under 5 leave pixels alone, and mode 1 inverts the rest. Mode 0 writes the colour
    // at 254 and up and otherwise mixes with part equal to the byte. Mode 2 scales by g = percent
    // x 256 / 100, at most 256. With percent 50, g = 128, and a mask byte of 200 gives 25600, so
    // part is 100 and the colour weighs 100/256. Products above 65023 write; products under 1280
    // leave the pixel.
    void BlendAlphaMask(uint16_t x, uint16_t y, uint32_t w, uint32_t h, uint8_t mode, uint32_t color,
                        uint8_t percent, std::span<const uint8_t> mask)
    {
        Painter::BlendAlphaMask(buffers_.Target(), x, y, w, h, mode, color, percent, mask);
    }
    void FillTranslucent(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color, uint8_t percent)
    {
        Painter::FillTranslucent(buffers_.Target(), x1, y1, x2, y2, color, percent);
    }

    // ---- Fonts, text, the text cursor and the print area (TextDrawer)

    uint8_t SetFont(uint16_t fontId, uint16_t color, uint16_t w = 0, uint16_t h = 0)
    {
        return text_.SetFont(fontId, color, w, h);
    }
    void SetCharMode(uint8_t charMode, uint16_t background) { text_.SetCharMode(charMode, background); }
    // Text state has its own push and pop in text_, separate from PushDrawState, which goes to
    // painter_.
    void PushTextState() { text_.PushTextState(); }
    void PopTextState() { text_.PopTextState(); }
    uint16_t FontCharWidth() const { return text_.FontCharWidth(); }
    uint16_t FontCharHeight() const { return text_.FontCharHeight(); }
    uint16_t Gb2312CharWidth() const { return text_.Gb2312CharWidth(); }
    uint16_t Gb2312CharHeight() const { return text_.Gb2312CharHeight(); }
    const TextExtent& LastTextExtent() const { return text_.LastTextExtent(); }
    const TextState& Text() const { return text_.Text(); }
    bool IsVectorFontOn() const { return text_.IsVectorFontOn(); }
    CTavi_VectorFont& VectorFont() { return text_.VectorFont(); }
    void DrawTextBitmap(uint16_t x, uint16_t y, std::span<const uint8_t> text, uint8_t maxChars, uint8_t mixed)
    {
        text_.DrawTextBitmap(x, y, text, maxChars, mixed);
    }
    void DrawTextInBox(uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight, uint16_t maxBytes,
                       std::span<const uint8_t> text, uint8_t align)
    {
        text_.DrawTextInBox(x, y, boxWidth, boxHeight, maxBytes, text, align);
    }
    void ShowNumber(uint16_t x, uint16_t y, int32_t value, uint8_t digits, uint8_t mode)
    {
        text_.ShowNumber(x, y, value, digits, mode);
    }
    void DrawGlyph1bpp(uint16_t x, uint16_t y, uint16_t w, uint16_t h, std::span<const uint8_t> glyph)
    {
        text_.DrawGlyph1bpp(x, y, w, h, glyph);
    }
    void DrawGlyph1bpp(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t character)
    {
        text_.DrawGlyph1bpp(x, y, w, h, character);
    }
    uint16_t DrawTextVector(uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight, uint16_t maxBytes,
                            std::span<const uint8_t> text, uint8_t align, std::span<uint16_t> advances = {})
    {
        return text_.DrawTextVector(x, y, boxWidth, boxHeight, maxBytes, text, align, advances);
    }
    // run is a non-const reference both here and in FlushVectorRun, so the same VectorRun object
    // carries what this lays out over to the flush.
    uint16_t LayoutVectorRun(VectorRun& run, uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight,
                             uint16_t maxBytes, std::span<const uint8_t> text, uint8_t align,
                             std::span<uint16_t> advances)
    {
        return text_.LayoutVectorRun(run, x, y, boxWidth, boxHeight, maxBytes, text, align, advances);
    }
    void FlushVectorRun(VectorRun& run) { text_.FlushVectorRun(run); }
    void DrawVectorGlyph(uint16_t x, uint16_t y, const VectorGlyphRecord& glyph) { text_.DrawVectorGlyph(x, y, glyph); }
    void SetTextCursorKind(uint8_t kind) { text_.SetTextCursorKind(kind); }
    uint16_t MoveTextCursor(uint16_t x, uint16_t y) { return text_.MoveTextCursor(x, y); }
    void EnableTextCursor(uint8_t on) { text_.EnableTextCursor(on); }
    bool ToggleTextCursor() { return text_.ToggleTextCursor(); }
    void SetPrintArea(const PrintAreaSettings& settings) { text_.SetPrintArea(settings); }
    void InitPrintArea(uint8_t keep) { text_.InitPrintArea(keep); }
    void ResetPrintPosition() { text_.ResetPrintPosition(); }
    const PrintAreaState& PrintArea() const { return text_.PrintArea(); }

    // ---- Pictures (PictureDrawer)

    uint8_t DrawPicture(uint16_t x, uint16_t y, uint16_t item, uint8_t transparent)
    {
        return pictures_.DrawPicture(x, y, item, transparent);
    }
    void DrawPictureCrop(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX,
                         uint16_t sourceY, uint16_t item, uint8_t transparent)
    {
        pictures_.DrawPictureCrop(x, y, width, height, sourceX, sourceY, item, transparent);
    }
    void BlitRgb24(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX, uint16_t sourceY,
                   uint16_t sourceWidth, uint16_t sourceHeight, std::span<const uint8_t> pixels)
    {
        pictures_.BlitRgb24(x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, pixels);
    }
    // width and height are pointers the call may write through; saved defaults to an empty span.
    uint8_t DrawPng(uint16_t x, uint16_t y, uint16_t item, std::string_view path, uint16_t* width,
                    uint16_t* height, std::span<const uint8_t> saved = {})
    {
        return pictures_.DrawPng(x, y, item, path, width, height, saved);
    }
    void DrawPngCrop(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX, uint16_t sourceY,
                     uint16_t item, uint8_t transparent)
    {
        pictures_.DrawPngCrop(x, y, width, height, sourceX, sourceY, item, transparent);
    }
    uint8_t DrawJpeg(uint16_t x, uint16_t y, uint16_t item, std::string_view path, uint16_t* width,
                     uint16_t* height)
    {
        return pictures_.DrawJpeg(x, y, item, path, width, height);
    }
    void DrawRawPicture(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint32_t offset, uint32_t size,
                        uint8_t format)
    {
        pictures_.DrawRawPicture(x, y, width, height, offset, size, format);
    }
    uint8_t DrawNumberedPictureFile(uint16_t x, uint16_t y, uint16_t frame, std::span<const uint8_t> stem,
                                    uint8_t transparent, uint16_t* width, uint16_t* height,
                                    std::span<const uint8_t> saved = {})
    {
        return pictures_.DrawNumberedPictureFile(x, y, frame, stem, transparent, width, height, saved);
    }
    uint8_t DrawBmpFile(uint16_t x, uint16_t y, std::string_view path, uint8_t transparent, uint16_t* width,
                        uint16_t* height, std::span<const uint8_t> saved = {})
    {
        return pictures_.DrawBmpFile(x, y, path, transparent, width, height, saved);
    }
    // A PngMessageSink receives messages through ShowPngMessage; DroppedPngMessages in
    // argb_picture.h is a sink whose ShowPngMessage does nothing.
    void SetPngMessageSink(PngMessageSink* sink) { pictures_.SetPngMessageSink(sink); }
    void DrawPictureRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item,
                            uint16_t angle)
    {
        pictures_.DrawPictureRotated(x, y, pivotX, pivotY, item, angle);
    }
    void DrawPngRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item, uint16_t angle)
    {
        pictures_.DrawPngRotated(x, y, pivotX, pivotY, item, angle);
    }

    // ---- Page transitions (PageTransitions)

    void FadeBegin() { transitions_.FadeBegin(); }
    bool FadeStep() { return transitions_.FadeStep(); }
    void VBlindsBegin(uint16_t strips) { transitions_.VBlindsBegin(strips); }
    bool VBlindsStep() { return transitions_.VBlindsStep(); }
    void HBlindsBegin(uint16_t strips) { transitions_.HBlindsBegin(strips); }
    bool HBlindsStep() { return transitions_.HBlindsStep(); }
    void DissolveBegin(uint16_t blockSize) { transitions_.DissolveBegin(blockSize); }
    bool DissolveStep() { return transitions_.DissolveStep(); }

private:
    // Not owned, and kept here only for Document().
    const CTavi_SimulateDoc* doc_ = nullptr;
    // Declared before pictures_, text_ and transitions_, which are all constructed from it;
    // placing it below them would hand them an unconstructed object.
    FrameBuffers buffers_;
    Painter painter_;
    // Declared before text_, which is constructed from it.
    PictureDrawer pictures_{buffers_};
    TextDrawer text_{buffers_, pictures_};
    // Set in the constructor's initialiser list from buffers_ and the random source, after the
    // parts above.
    PageTransitions transitions_;
};

} // namespace tavi
