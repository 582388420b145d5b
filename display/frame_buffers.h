#pragma once
// FrameBuffers: the screen's size, its frame buffers and the drawing target, and copies between them.
// Owns buffers 1, 2, 4 and 255 and the target; the main buffer 0 is the view's, lent by AttachScreen.
//
// Buffer 1 holds the old page, 2 the new page, 4 the text background and 255
// the backup.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "display/frame_canvas.h"
#include "display/frame_layout.h"

namespace tavi {

using FrameBufferId = uint8_t;
inline constexpr FrameBufferId kBufferMain = 0;
inline constexpr FrameBufferId kBufferOldPage = 1;
inline constexpr FrameBufferId kBufferNewPage = 2;
inline constexpr FrameBufferId kBufferTextBack = 4;
inline constexpr FrameBufferId kBufferCurrent = 254; // the current target, where an operation takes it
inline constexpr FrameBufferId kBufferBackup = 255;

// A buffer that is missing (not attached, not allocated, or its allocation
// failed) is never touched: every operation that needs it does nothing.
class FrameBuffers {
public:
    // Sets the display size and attaches the view's main buffer, which must hold
    // FrameBytes(width, height) bytes; it becomes the current target. False, and
    // nothing attached, when the memory is too small or the size is empty.
    bool AttachScreen(uint16_t width, uint16_t height, std::span<uint8_t> mainBuffer);
    // Forgets the main buffer and frees the others; the size is kept.
    void Release();
    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    size_t Stride() const { return stride_; }
    const BitmapInfoHeader& BitmapHeader() const { return bitmapHeader_; }

    void AllocBackupBuffer();
    // The current target becomes the main buffer; allocates buffers 1, 2 and 4.
    void AllocLayerBuffers();
    // Ids 1, 2, 4 and 255 select that buffer; any other id the main buffer.
    void SelectBuffer(FrameBufferId id);
    FrameBufferId CurrentBuffer() const { return target_; }
    // A whole buffer, or empty while it is missing (254: the current target).
    std::span<uint8_t> BufferPixels(FrameBufferId id);
    std::span<const uint8_t> BufferPixels(FrameBufferId id) const;
    std::span<uint8_t> TargetPixels() { return BufferPixels(kBufferCurrent); }
    // The buffer as a canvas; empty while it is missing (254: the current target).
    FrameCanvas Canvas(FrameBufferId id);
    FrameCanvas Target()
    {
        // The main buffer is the usual target: single pixels come here, so no look-up for it.
        if (target_ == kBufferMain && frameBytes_ != 0 && main_.size() >= frameBytes_)
            return CanvasOver(main_.first(frameBytes_));
        return Canvas(kBufferCurrent);
    }

    // Whole buffers: 254 is not taken here (it names the main buffer).
    void CopyBuffer(FrameBufferId dest, FrameBufferId source);
    void SaveToBackup();
    void CopyBufferRect(FrameBufferId dest, FrameBufferId source, uint16_t x1, uint16_t y1, uint16_t x2,
                        uint16_t y2);
    void RestoreRectFromBackup(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
    void RestorePixelFromBackup(uint16_t x, uint16_t y);
    // The clipped rectangle packed top row first, 3 bytes a pixel, no padding.
    // False, and nothing written, when the buffer is missing or out is too small.
    bool ReadBufferRect(std::span<uint8_t> out, FrameBufferId id, uint16_t x1, uint16_t y1, uint16_t x2,
                        uint16_t y2) const;
    // The current target's clipped rectangle from / into packed data as above.
    bool WritePixels(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::span<const uint8_t> data);
    bool ReadPixels(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::span<uint8_t> data) const;

    // Single pixels on memory the caller took from TargetPixels(); nothing
    // (or 0) when the memory is too small for the screen.
    void SetPixel24(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const;
    // Alpha in byte 3: 0xFF writes, 1-0xFE blends, 0 leaves the pixel.
    void BlendPixel(uint16_t x, uint16_t y, uint32_t color, std::span<uint8_t> pixels) const;
    // The pixel as blue << 16 | green << 8 | red.
    uint32_t GetPixel24(uint16_t x, uint16_t y, std::span<const uint8_t> pixels) const;

private:
    std::span<uint8_t> ResolveBuffer(FrameBufferId id, bool acceptCurrent);
    std::span<const uint8_t> ResolveBuffer(FrameBufferId id, bool acceptCurrent) const;
    std::vector<uint8_t> AllocFrame() const;
    FrameCanvas CanvasOver(std::span<uint8_t> pixels) const { return {pixels, width_, height_, stride_}; }

    uint16_t width_ = 0;
    uint16_t height_ = 0;
    size_t stride_ = 0;
    size_t frameBytes_ = 0;
    BitmapInfoHeader bitmapHeader_{};
    std::span<uint8_t> main_;
    std::vector<uint8_t> oldPage_;
    std::vector<uint8_t> newPage_;
    std::vector<uint8_t> textBack_;
    std::vector<uint8_t> backup_;
    FrameBufferId target_ = kBufferMain;
};

} // namespace tavi
