#pragma once
// PictureRotation: one picture drawn turned by an angle about one of its
// pixels. It keeps the span walk's state (rotation_state.h) for that one
// draw: each screen row's run of columns whose source points fall inside the
// picture, split into a border sampled from the neighbours inside and an
// interior sampled bilinearly.

#include <cstdint>
#include <span>

#include "display/frame_canvas.h"
#include "display/rotation_state.h"

namespace tavi {

class PictureRotation {
public:
    // 2 bytes a pixel (RGB565, whose keyColor is skipped) or 4 (blue, green,
    // red, alpha, blended by alpha); the pixels must hold width x height of them.
    PictureRotation(std::span<const uint8_t> pixels, int64_t width, int64_t height, bool argb, uint32_t keyColor = 0);

    // Turned by angle tenths of a degree (counterclockwise on the screen)
    // about its pixel (pivotX, pivotY), which lands on (x, y).
    void Draw(const FrameCanvas& cv, uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t angle);

private:
    void SetUp(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t angle);
    void WalkRows(const FrameCanvas& cv);
    void DrawRow(const FrameCanvas& cv, int64_t row);
    void BeginRows(uint32_t pivotX, uint32_t pivotY);
    bool NextRowDown();
    bool NextRowUp();
    bool FindSpanStart(int64_t row, int64_t start, int64_t limit);
    void AdjustSpanStart();
    void FindSpanEnd(int64_t row, int64_t start, int64_t endGuess);
    void ClipSpanBorder(int64_t row);
    void ClipSpanUp(int64_t row);
    void ClipSpanDown(int64_t row);
    bool Inside(int64_t sx, int64_t sy) const;
    bool Interior(int64_t sx, int64_t sy) const;
    int64_t SourceX(int64_t column, int64_t row) const;
    int64_t SourceY(int64_t column, int64_t row) const;
    uint16_t SampleBilinear565(int64_t sx, int64_t sy) const;
    uint32_t SampleBilinearArgb(int64_t sx, int64_t sy) const;
    uint16_t SampleEdge565(int64_t sx, int64_t sy) const;
    uint32_t SampleEdgeArgb(int64_t sx, int64_t sy) const;
    void DrawRotatedRow565(const FrameCanvas& cv, int64_t row);
    void DrawRotatedRowArgb(const FrameCanvas& cv, int64_t row);

    bool argb_;
    RotationState rot_;
};

} // namespace tavi
