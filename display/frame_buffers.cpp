/*
 * Attaches the view's main buffer, allocates the owned page, text-background and backup buffers,
 * and maps buffer ids onto them. Every lookup goes through ResolveBuffer. It turns 254 into the
 * current target when asked, sends other unknown ids to the main buffer and returns an empty span
 * for any buffer shorter than one frame, so callers test for emptiness rather than ids.
 * AttachScreen must come first: until it sets frameBytes_, every buffer resolves empty.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "display/frame_buffers.h"

namespace tavi {
namespace {

// Unknown ids, 254 among them, fall to the main buffer.
FrameBufferId NormalizeId(FrameBufferId id)
{
    switch (id) {
    case kBufferOldPage:
    case kBufferNewPage:
    case kBufferTextBack:
    case kBufferBackup: return id;
    default: return kBufferMain;
    }
}

} // namespace

bool FrameBuffers::AttachScreen(uint16_t width, uint16_t height, std::span<uint8_t> mainBuffer)
{
    const size_t bytes = FrameBytes(width, height);
    // The check comes before any member changes, so a refused call leaves the earlier screen
    // attached.
    if (bytes == 0 || mainBuffer.size() < bytes)
        return false;
    width_ = width;
    height_ = height;
    stride_ = FrameStride(width);
    frameBytes_ = bytes;
    bitmapHeader_ = MakeBitmapInfoHeader(width, height);
    // A larger buffer is cut to one frame.
    main_ = mainBuffer.first(bytes);
    target_ = kBufferMain;
    return true;
}

void FrameBuffers::Release()
{
    main_ = {};
    oldPage_ = {};
    newPage_ = {};
    textBack_ = {};
    backup_ = {};
    target_ = kBufferMain;
}

// A buffer of the screen's size, or an empty (missing) one when memory runs out.
std::vector<uint8_t> FrameBuffers::AllocFrame() const
{
    std::vector<uint8_t> frame;
    try {
        frame.resize(frameBytes_);
    } catch (const std::bad_alloc&) {
        // An empty buffer is what ResolveBuffer reports as missing.
        frame = {};
    }
    return frame;
}

void FrameBuffers::AllocBackupBuffer()
{
    // Freeing first means the old and new backup are never held together during allocation.
    backup_ = {};
    backup_ = AllocFrame();
}

void FrameBuffers::AllocLayerBuffers()
{
    // The target returns to main first, as any of the layer buffers may come back missing.
    target_ = kBufferMain;
    oldPage_ = {};
    newPage_ = {};
    textBack_ = {};
    oldPage_ = AllocFrame();
    newPage_ = AllocFrame();
    textBack_ = AllocFrame();
}

void FrameBuffers::SelectBuffer(FrameBufferId id)
{
    target_ = NormalizeId(id);
}

std::span<const uint8_t> FrameBuffers::ResolveBuffer(FrameBufferId id, bool acceptCurrent) const
{
    const FrameBufferId which = (acceptCurrent && id == kBufferCurrent) ? target_ : NormalizeId(id);
    std::span<const uint8_t> buffer = main_;
    switch (which) {
    case kBufferOldPage: buffer = oldPage_; break;
    case kBufferNewPage: buffer = newPage_; break;
    case kBufferTextBack: buffer = textBack_; break;
    case kBufferBackup: buffer = backup_; break;
    default: break;
    }
    // A buffer allocated for a smaller, earlier screen counts as missing too.
    if (frameBytes_ == 0 || buffer.size() < frameBytes_)
        return {};
    return buffer.first(frameBytes_);
}

std::span<uint8_t> FrameBuffers::ResolveBuffer(FrameBufferId id, bool acceptCurrent)
{
    const auto buffer = std::as_const(*this).ResolveBuffer(id, acceptCurrent);
    // The memory is ours (or the view's, lent to us for writing).
    return {const_cast<uint8_t*>(buffer.data()), buffer.size()};
}

std::span<uint8_t> FrameBuffers::BufferPixels(FrameBufferId id)
{
    return ResolveBuffer(id, true);
}

std::span<const uint8_t> FrameBuffers::BufferPixels(FrameBufferId id) const
{
    return ResolveBuffer(id, true);
}

FrameCanvas FrameBuffers::Canvas(FrameBufferId id)
{
    const auto pixels = ResolveBuffer(id, true);
    if (pixels.empty())
        return {};
    return CanvasOver(pixels);
}

void FrameBuffers::CopyBuffer(FrameBufferId dest, FrameBufferId source)
{
    const auto to = ResolveBuffer(dest, false);
    const auto from = std::as_const(*this).ResolveBuffer(source, false);
    // Copying a buffer onto itself is skipped.
    if (to.empty() || from.empty() || to.data() == from.data())
        return;
    std::memcpy(to.data(), from.data(), frameBytes_);
}

void FrameBuffers::SaveToBackup()
{
    // The source is the current target; when that is the backup itself, nothing is copied.
    CopyBuffer(kBufferBackup, target_);
}

} // namespace tavi
