#include "display/back_bmp_driver.h"
#include "display/pixel_rows.h"

namespace tavi {

// Ends every effect: the main buffer becomes the target and shows exactly the new page.
void CTavi_BackBMPDriver::FinishTransition()
{
    SelectBuffer(kBufferMain);
    CopyBuffer(kBufferMain, kBufferNewPage);
}

// The main buffer shows newPart / 128 of the new page over the old one; the
// row padding is left alone.
void CTavi_BackBMPDriver::BlendFadeFrame(int32_t newPart)
{
    const FrameCanvas screen = Canvas(kBufferMain);
    const FrameCanvas oldPage = Canvas(kBufferOldPage);
    const FrameCanvas newPage = Canvas(kBufferNewPage);
    if (screen.empty() || oldPage.empty() || newPage.empty())
        return;
    const size_t rowBytes = static_cast<size_t>(width_) * kBytesPerPixel;
    for (uint32_t y = 0; y < height_; ++y)
        FadeByteRun({screen.At(0, y), rowBytes}, {oldPage.At(0, y), rowBytes}, {newPage.At(0, y), rowBytes},
                    static_cast<uint32_t>(newPart));
}

// Frames at 40, 50, ... 120 parts in 128; the tenth call ends the effect.
void CTavi_BackBMPDriver::FadeBegin()
{
    fadeLevel_ = 40;
    BlendFadeFrame(fadeLevel_);
    fadeLevel_ += 10;
}

bool CTavi_BackBMPDriver::FadeStep()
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
