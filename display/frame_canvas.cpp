#include "display/frame_canvas.h"

#include <cstring>

#include "display/pixel_rows.h"

namespace tavi {

// Rows from the top of the rectangle down; memmove, as source and destination may be one buffer.
void CopyRect(const FrameCanvas& dest, const FrameCanvas& source, const PixelRect& r)
{
    const size_t rowBytes = r.Width() * kBytesPerPixel;
    for (uint32_t y = r.y1; y <= r.y2; ++y)
        std::memmove(dest.At(r.x1, y), source.At(r.x1, y), rowBytes);
}

void XorRect(const FrameCanvas& cv, const PixelRect& r, Bgr color)
{
    const size_t rowBytes = r.Width() * kBytesPerPixel;
    for (uint32_t y = r.y1; y <= r.y2; ++y)
        XorPixelRun({cv.At(r.x1, y), rowBytes}, color);
}

} // namespace tavi
