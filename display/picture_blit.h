#pragma once
// The pixel loops of the picture operations: a clipped part of a picture in
// one of its source layouts written into a frame canvas. Every loop reads
// only rows that the data holds whole and stops at the first one it does not.

#include <cstdint>
#include <optional>
#include <span>

#include "display/frame_canvas.h"
#include "display/module_picture.h"

namespace tavi {

// Where a picture part lands: its top-left corner on the screen, the source
// pixel drawn there and the clipped size.
struct BlitBox {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t sourceX = 0;
    uint32_t sourceY = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;

    bool empty() const { return columns == 0 || rows == 0; }
};

// At most width x height pixels of a pictureWidth x pictureHeight picture from
// (sourceX, sourceY), drawn at (x, y): empty when the position is off the screen
// or the source start lies outside the picture.
BlitBox ClipBlit(const FrameCanvas& cv, uint32_t x, uint32_t y, uint64_t width, uint64_t height,
                 uint32_t sourceX, uint32_t sourceY, uint32_t pictureWidth, uint32_t pictureHeight);
// The same on a screen of screenWidth x screenHeight pixels.
BlitBox ClipBlit(uint32_t screenWidth, uint32_t screenHeight, uint32_t x, uint32_t y, uint64_t width,
                 uint64_t height, uint32_t sourceX, uint32_t sourceY, uint32_t pictureWidth, uint32_t pictureHeight);
// The whole picture at (x, y).
BlitBox ClipWhole(const FrameCanvas& cv, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
// Hands the drawn width and rows to the out values that are given.
void StoreDrawnSize(const BlitBox& box, uint16_t* width, uint16_t* height);

// Palette forms 1, 4 and 8 (2 draws nothing). Pixels of the key colour are skipped.
void BlitPalette(const FrameCanvas& cv, const PictureView& picture, const BlitBox& box,
                 std::optional<uint16_t> key);
void Blit565(const FrameCanvas& cv, const PictureView& picture, const BlitBox& box, std::optional<uint16_t> key);
// Run-length records from the picture's first pixel, opaque: columns beyond the
// screen keep their place, the walk stops at the last row of picture or screen.
void BlitRunLength(const FrameCanvas& cv, const PictureView& picture, uint32_t x, uint32_t y);
// A palette, RGB565 or run-length picture drawn whole at (x, y).
void BlitModulePicture(const FrameCanvas& cv, const PictureView& picture, uint32_t x, uint32_t y,
                       std::optional<uint16_t> key);

// 4 bytes a pixel (blue, green, red, alpha), rows of rowPixels, blended by
// alpha with rounding: (c x (256 - a) + v x a + 128) >> 8.
void BlitBgra(const FrameCanvas& cv, std::span<const uint8_t> bgra, uint32_t rowPixels, const BlitBox& box);

// Packed 3-byte pixels, rows of rowPixels, opaque.
enum class PackedOrder : uint8_t { Bgr, Rgb };
void BlitPacked24(const FrameCanvas& cv, std::span<const uint8_t> pixels, uint32_t rowPixels, PackedOrder order,
                  const BlitBox& box);
// Packed little-endian RGB565 pixels, rows of rowPixels, opaque.
void BlitPacked565(const FrameCanvas& cv, std::span<const uint8_t> pixels, uint32_t rowPixels, const BlitBox& box);

} // namespace tavi
