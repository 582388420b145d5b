#include "display/page_transitions.h"

namespace tavi {

// One frame of the blinds: in each of the N strips (and the narrower rest at
// the far edge) the line s of the strip is copied from the new page.
void PageTransitions::BlindsFrame(bool columns)
{
    const FrameCanvas screen = buffers_.Canvas(kBufferMain);
    const FrameCanvas newPage = buffers_.Canvas(kBufferNewPage);
    const uint32_t size = columns ? buffers_.Width() : buffers_.Height();
    const uint32_t strip = size / blindsCount_;
    for (uint32_t i = 0; i <= blindsCount_ && !screen.empty() && !newPage.empty(); ++i) {
        const uint32_t line = i * strip + blindsStep_;
        if (line >= size)
            break;
        if (columns)
            CopyRect(screen, newPage, PixelRect{line, 0, line, screen.height - 1});
        else
            CopyRect(screen, newPage, PixelRect{0, line, screen.width - 1, line});
        if (strip == 0)
            break; // every strip is the same line
    }
    ++blindsStep_;
}

bool PageTransitions::BlindsStep(bool columns)
{
    if (blindsCount_ > 0) {
        BlindsFrame(columns);
        if (blindsStep_ < blindsCount_)
            return true;
    }
    FinishTransition();
    return false;
}

void PageTransitions::BlindsBegin(uint16_t strips, bool columns)
{
    blindsCount_ = strips;
    blindsStep_ = 0;
    if (strips == 0)
        FinishTransition(); // strips of no width: show the new page at once
    else
        BlindsFrame(columns);
}

void PageTransitions::VBlindsBegin(uint16_t strips)
{
    BlindsBegin(strips, true);
}

bool PageTransitions::VBlindsStep()
{
    return BlindsStep(true);
}

void PageTransitions::HBlindsBegin(uint16_t strips)
{
    BlindsBegin(strips, false);
}

bool PageTransitions::HBlindsStep()
{
    return BlindsStep(false);
}

} // namespace tavi
