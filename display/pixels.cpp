// Single pixels on memory the caller took from the buffers.
#include "display/frame_buffers.h"

namespace tavi {

void FrameBuffers::SetPixel24(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const
{
    if (frameBytes_ == 0 || pixels.size() < frameBytes_)
        return;
    StoreBgr(pixels.data() + Offset(ClampX(x), ClampY(y)), FromColor32(color));
}

void FrameBuffers::BlendPixel(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const
{
    if (frameBytes_ == 0 || pixels.size() < frameBytes_)
        return;
    CanvasOver(pixels.first(frameBytes_)).BlendClamped(x, y, color);
}

uint32_t FrameBuffers::GetPixel24(uint16_t x, uint16_t y, std::span<const uint8_t> pixels) const
{
    if (frameBytes_ == 0 || pixels.size() < frameBytes_)
        return 0;
    const uint8_t* p = pixels.data() + Offset(ClampX(x), ClampY(y));
    return ToColor32(Bgr{p[0], p[1], p[2]});
}

} // namespace tavi
