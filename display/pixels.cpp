// Single pixels on memory the caller took from the buffers.
#include "display/frame_buffers.h"

namespace tavi {

void FrameBuffers::SetPixel24(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const
{
    // Does nothing when no frame is set up or the span is shorter than one frame; the canvas sees
    // only the first frameBytes_ bytes.
    if (frameBytes_ == 0 || pixels.size() < frameBytes_)
        return;
    CanvasOver(pixels.first(frameBytes_)).PlotClamped(x, y, FromColor32(color));
}

void FrameBuffers::BlendPixel(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const
{
    // The same guard as SetPixel24, so a short span is never blended into.
    if (frameBytes_ == 0 || pixels.size() < frameBytes_)
        return;
    CanvasOver(pixels.first(frameBytes_)).BlendClamped(x, y, color);
}

uint32_t FrameBuffers::GetPixel24(uint16_t x, uint16_t y, std::span<const uint8_t> pixels) const
{
    // Returns 0 under the same guard.
    if (frameBytes_ == 0 || pixels.size() < frameBytes_)
        return 0;
    // Clips the one-pixel rectangle (x, y, x, y); its corner gives where the pixel is read.
    const PixelRect at = ClipRect(width_, height_, x, y, x, y);
    const uint8_t* p = pixels.data() + PixelOffset(stride_, height_, at.x1, at.y1);
    // Pixels are packed B, G, R, three bytes each.
    return ToColor32(Bgr{p[0], p[1], p[2]});
}

} // namespace tavi
