#include "display/page_transitions.h"
#include "display/pixel_rows.h"

namespace tavi {

// The main buffer shows newPart / 128 of the new page over the old one; the
// row padding is left alone.
void PageTransitions::BlendFadeFrame(int32_t newPart)
{
    const FrameCanvas screen = buffers_.Canvas(kBufferMain);
    const FrameCanvas oldPage = buffers_.Canvas(kBufferOldPage);
    const FrameCanvas newPage = buffers_.Canvas(kBufferNewPage);
    if (screen.empty() || oldPage.empty() || newPage.empty())
        return;
    const size_t rowBytes = static_cast<size_t>(screen.width) * kBytesPerPixel;
    for (uint32_t y = 0; y < screen.height; ++y)
        FadeByteRun({screen.At(0, y), rowBytes}, {oldPage.At(0, y), rowBytes}, {newPage.At(0, y), rowBytes},
                    static_cast<uint32_t>(newPart));
}

// Frames at 40, 50, ... 120 parts in 128; the tenth call ends the effect.
void PageTransitions::FadeBegin()
{
    fadeLevel_ = 40;
    BlendFadeFrame(fadeLevel_);
    fadeLevel_ += 10;
}

bool PageTransitions::FadeStep()
{
    if (fadeLevel_ > 127) {
        FinishTransition();
        return false;
    }
    BlendFadeFrame(fadeLevel_);
    fadeLevel_ += 10;
    return true;
}

} // namespace tavi
