#include "display/page_transitions.h"

#include <utility>

namespace tavi {

PageTransitions::PageTransitions(FrameBuffers& buffers, std::unique_ptr<RandomSource> random)
    : buffers_(buffers), random_(std::move(random))
{
    if (!random_)
        random_ = std::make_unique<ClockSeededRandom>();
}

// Ends every effect: the main buffer becomes the target and shows exactly the new page.
void PageTransitions::FinishTransition()
{
    buffers_.SelectBuffer(kBufferMain);
    buffers_.CopyBuffer(kBufferMain, kBufferNewPage);
}

} // namespace tavi
