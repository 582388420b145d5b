#pragma once
// What a PictureRotation keeps while it draws one rotated picture. Source points are
// fixed point with 10 fractional bits (1024 = one pixel); columns and rows are
// in the picture's frame, the pivot at (pivotX, pivotY) landing on the screen
// at (screenX, screenY). Kept in 64 bits, so no product can overflow.

#include <cstdint>
#include <span>

namespace tavi {

inline constexpr int64_t kRotOne = 1024;

struct RotationSpan {
    int64_t start = 0;
    int64_t end = 0; // exclusive
};

struct RotationState {
    // The picture: 2 bytes a pixel (RGB565) or 4 (blue, green, red, alpha).
    std::span<const uint8_t> pixels;
    int64_t width = 0;
    int64_t height = 0;
    int64_t maxSourceX = 0;
    int64_t maxSourceY = 0;
    // Column step (cos, sin), row step (-sin, cos), origin terms.
    int64_t cos = kRotOne;
    int64_t sin = 0;
    int64_t originX = 0;
    int64_t originY = 0;
    int64_t margin = kRotOne;
    int64_t rowDown = 0;
    int64_t rowUp = 0;
    // Source point of the current span's first pixel.
    int64_t sourceX = 0;
    int64_t sourceY = 0;
    // Current span: [start, end) split into border, interior [interiorStart, interiorEnd), border.
    int64_t spanStart = 0;
    int64_t interiorStart = 0;
    int64_t interiorEnd = 0;
    int64_t spanEnd = 0;
    RotationSpan up;
    RotationSpan down;
    uint32_t keyColor = 0;
    uint32_t pivotX = 0;
    uint32_t pivotY = 0;
    int64_t screenX = 0;
    int64_t screenY = 0;
};

} // namespace tavi
