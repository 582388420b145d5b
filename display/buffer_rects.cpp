/*
 * Rectangle copies between frame buffers, and packed reads and writes of a rectangle on a buffer.
 * Each operation resolves its buffers (254 meaning the current target), gives up on a missing one,
 * clips the corners by the screen's size and then moves whole rows. Packed data holds the clipped
 * rectangle top row first with no padding, so its size is checked against width times height times
 * the pixel size before any row is touched.
 */
#include <cstring>

#include "display/frame_buffers.h"

namespace tavi {
namespace {

// The width is widened to size_t before multiplying, so the product times the bytes per pixel is
// not done in 32 bits.
size_t PackedBytes(uint32_t width, uint32_t height)
{
    return static_cast<size_t>(width) * height * kBytesPerPixel;
}

} // namespace

void FrameBuffers::CopyBufferRect(FrameBufferId dest, FrameBufferId source, uint16_t x1, uint16_t y1, uint16_t x2,
                                  uint16_t y2)
{
    const auto to = ResolveBuffer(dest, true);
    const auto from = ResolveBuffer(source, true);
    if (to.empty() || from.empty())
        return;
    CopyRect(CanvasOver(to), CanvasOver(from), ClipRect(width_, height_, x1, y1, x2, y2));
}

void FrameBuffers::RestoreRectFromBackup(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    CopyBufferRect(target_, kBufferBackup, x1, y1, x2, y2);
}

void FrameBuffers::RestorePixelFromBackup(uint16_t x, uint16_t y)
{
    CopyBufferRect(target_, kBufferBackup, x, y, x, y);
}

bool FrameBuffers::ReadBufferRect(std::span<uint8_t> out, FrameBufferId id, uint16_t x1, uint16_t y1, uint16_t x2,
                                  uint16_t y2) const
{
    const auto from = ResolveBuffer(id, true);
    if (from.empty())
        return false;
    const PixelRect r = ClipRect(width_, height_, x1, y1, x2, y2);
    // Example: (12,6)-(10,5) clips to 3 x 2 pixels, so out needs 18 bytes; a shorter span returns
    // false with nothing written.
    if (out.size() < PackedBytes(r.Width(), r.Height()))
        return false;
    const size_t rowBytes = r.Width() * kBytesPerPixel;
    uint8_t* to = out.data();
    for (uint32_t y = r.y1; y <= r.y2; ++y, to += rowBytes)
        std::memcpy(to, from.data() + PixelOffset(stride_, height_, r.x1, y), rowBytes);
    return true;
}

bool FrameBuffers::ReadPixels(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::span<uint8_t> data) const
{
    return ReadBufferRect(data, kBufferCurrent, x1, y1, x2, y2);
}

bool FrameBuffers::WritePixels(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::span<const uint8_t> data)
{
    const auto to = TargetPixels();
    if (to.empty())
        return false;
    const PixelRect r = ClipRect(width_, height_, x1, y1, x2, y2);
    if (data.size() < PackedBytes(r.Width(), r.Height()))
        return false;
    const size_t rowBytes = r.Width() * kBytesPerPixel;
    const uint8_t* from = data.data();
    for (uint32_t y = r.y1; y <= r.y2; ++y, from += rowBytes)
        std::memcpy(to.data() + PixelOffset(stride_, height_, r.x1, y), from, rowBytes);
    return true;
}

} // namespace tavi
