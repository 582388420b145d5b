#include <cstring>

#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

uint8_t BlendChannel(uint32_t color, uint32_t old, uint32_t alpha)
{
    return static_cast<uint8_t>((color * alpha + old * (256 - alpha)) >> 8);
}

} // namespace

FrameCanvas CTavi_BackBMPDriver::Canvas(FrameBufferId id)
{
    const auto pixels = ResolveBuffer(id, true);
    if (pixels.empty())
        return {};
    return FrameCanvas{pixels, width_, height_, stride_};
}

void CTavi_BackBMPDriver::SetPixel24(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const
{
    if (frameBytes_ == 0 || pixels.size() < frameBytes_)
        return;
    StoreBgr(pixels.data() + Offset(ClampX(x), ClampY(y)), FromColor32(color));
}

void CTavi_BackBMPDriver::BlendPixel(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const
{
    const uint32_t alpha = color >> 24;
    if (alpha == 0 || frameBytes_ == 0 || pixels.size() < frameBytes_)
        return;
    uint8_t* p = pixels.data() + Offset(ClampX(x), ClampY(y));
    const Bgr c = FromColor32(color);
    if (alpha == 0xFF) {
        StoreBgr(p, c);
        return;
    }
    StoreBgr(p, Bgr{BlendChannel(c.b, p[0], alpha), BlendChannel(c.g, p[1], alpha), BlendChannel(c.r, p[2], alpha)});
}

uint32_t CTavi_BackBMPDriver::GetPixel24(uint16_t x, uint16_t y, std::span<const uint8_t> pixels) const
{
    if (frameBytes_ == 0 || pixels.size() < frameBytes_)
        return 0;
    const uint8_t* p = pixels.data() + Offset(ClampX(x), ClampY(y));
    return ToColor32(Bgr{p[0], p[1], p[2]});
}

void CTavi_BackBMPDriver::PutPixel565(uint16_t x, uint16_t y, uint16_t color)
{
    const FrameCanvas canvas = Canvas(kBufferCurrent);
    if (!canvas.empty())
        canvas.PlotClamped(x, y, Widen565(color));
}

void CTavi_BackBMPDriver::PutPixel(uint16_t x, uint16_t y)
{
    const FrameCanvas canvas = Canvas(kBufferCurrent);
    if (!canvas.empty())
        canvas.PlotClamped(x, y, FromColor32(draw_.color32));
}

void CTavi_BackBMPDriver::RestorePixelFromBackup(uint16_t x, uint16_t y)
{
    CopyBufferRect(target_, kBufferBackup, x, y, x, y);
}

} // namespace tavi
