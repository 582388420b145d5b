#include <cstring>

#include "display/back_bmp_driver.h"

namespace tavi {

// One frame of the blinds: in each of the N strips (and the narrower rest at
// the far edge) the line s of the strip is copied from the new page.
void CTavi_BackBMPDriver::BlindsFrame(bool columns)
{
    const FrameCanvas screen = Canvas(kBufferMain);
    const FrameCanvas newPage = Canvas(kBufferNewPage);
    const uint32_t size = columns ? width_ : height_;
    const uint32_t strip = size / blindsCount_;
    for (uint32_t i = 0; i <= blindsCount_ && !screen.empty() && !newPage.empty(); ++i) {
        const uint32_t line = i * strip + blindsStep_;
        if (line >= size)
            break;
        if (columns)
            CopyRect(screen.pixels, newPage.pixels, PixelRect{line, 0, line, height_ - 1u});
        else
            CopyRect(screen.pixels, newPage.pixels, PixelRect{0, line, width_ - 1u, line});
        if (strip == 0)
            break; // every strip is the same line
    }
    ++blindsStep_;
}

bool CTavi_BackBMPDriver::BlindsStep(bool columns)
{
    if (blindsCount_ > 0) {
        BlindsFrame(columns);
        if (blindsStep_ < blindsCount_)
            return true;
    }
    FinishTransition();
    return false;
}

void CTavi_BackBMPDriver::BlindsBegin(uint16_t strips, bool columns)
{
    blindsCount_ = strips;
    blindsStep_ = 0;
    if (strips == 0)
        FinishTransition(); // strips of no width: show the new page at once
    else
        BlindsFrame(columns);
}

void CTavi_BackBMPDriver::VBlindsBegin(uint16_t strips)
{
    BlindsBegin(strips, true);
}

bool CTavi_BackBMPDriver::VBlindsStep()
{
    return BlindsStep(true);
}

void CTavi_BackBMPDriver::HBlindsBegin(uint16_t strips)
{
    BlindsBegin(strips, false);
}

bool CTavi_BackBMPDriver::HBlindsStep()
{
    return BlindsStep(false);
}

} // namespace tavi
