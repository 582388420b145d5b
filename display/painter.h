#pragma once
// Painter: lines, shapes, masks, blending, translucent fills and shades on the FrameCanvas of each call.
// Owns the draw state: line width, draw colour and their one saved level. An empty canvas gets nothing.

#include <cstdint>
#include <span>

#include "display/frame_canvas.h"
#include "display/frame_strokes.h"

namespace tavi {

class Painter {
public:
    // ---- Draw state

    // Line widths above 8 become 8; the colour is kept in both forms.
    void SetDrawMode(uint8_t lineWidth, uint16_t color);
    // One level: a second push overwrites the first.
    void PushDrawState();
    void PopDrawState();
    // A new document: width 1 and the default colour; the RGB565 form is kept.
    void ResetForDocument();
    uint8_t LineWidth() const { return draw_.lineWidth; }
    uint32_t DrawColor32() const { return draw_.color32; }
    uint16_t DrawColor565() const { return draw_.color565; }

    // ---- Pixels, lines and shapes, in the draw colour unless a colour is given

    void PutPixel(const FrameCanvas& cv, uint16_t x, uint16_t y) const
    {
        if (!cv.empty())
            cv.PlotClamped(x, y, FromColor32(draw_.color32));
    }
    void PutPixel565(const FrameCanvas& cv, uint16_t x, uint16_t y, uint16_t color) const
    {
        if (!cv.empty())
            cv.PlotClamped(x, y, Widen565(color));
    }
    void DrawThinLine(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) const;
    void DrawLine(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) const;
    void DrawRectangle(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, bool filled) const;
    void FillRect565(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color) const;
    void XorRect(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t color) const;
    // The XOR frame of a selected control, s pixels wide outside the rectangle.
    void DrawSelectFrame(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                         uint8_t width) const;
    // Rings of thin lines in two shades of the colour; it uses the one saved
    // level of the draw state.
    void DrawBevelFrame(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t lines,
                        uint8_t sunken, uint16_t color);

    // ---- Masks and blending

    // Builds the 8-bit mask of a rounded rectangle, (x2 - x1 + 1) x (y2 - y1 + 1)
    // bytes, into the caller's mask. False when the rectangle is too small for
    // radius and frame or the mask too short; the mask is then all zero.
    static bool DrawRoundRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t radius, uint16_t frame,
                              std::span<uint8_t> mask, bool smooth);
    // The same with a mask of its own, drawn in the draw colour.
    bool DrawRoundRect(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t radius,
                       uint16_t frame, bool smooth) const;
    // Softens the edges of a rowLength x rowCount mask in place.
    static void SmoothMask(uint32_t rowLength, uint32_t rowCount, uint16_t width, std::span<uint8_t> mask);
    // Mode 0 blends by the mask, 1 inverts under it, 2 blends at a percentage.
    static void BlendAlphaMask(const FrameCanvas& cv, uint16_t x, uint16_t y, uint32_t w, uint32_t h, uint8_t mode,
                               uint32_t color, uint8_t percent, std::span<const uint8_t> mask);
    static void FillTranslucent(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                                uint16_t color, uint8_t percent);

private:
    struct DrawState {
        uint32_t color32 = 0x00FF0000;
        uint16_t color565 = 0x001F;
        uint8_t lineWidth = 1;
    };

    void DrawWideLine(const FrameCanvas& cv, int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;
    void DrawSlantedLine(const FrameCanvas& cv, int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;
    void DrawStroke(const FrameCanvas& cv, const ThinStroke& stroke) const;
    void XorBand(const FrameCanvas& cv, int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;

    DrawState draw_;
    DrawState savedDraw_;
};

// A lighter (factor > 0) or darker (factor < 0) shade; factor 0 keeps it.
uint16_t AdjustColor565(uint16_t color, int factor);

// The widest line the draw mode draws: SetDrawMode takes a wider one as this.
inline constexpr uint8_t kWidestLine = 8;

} // namespace tavi
