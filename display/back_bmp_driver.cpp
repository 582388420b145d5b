#include "display/back_bmp_driver.h"

namespace tavi {

CTavi_BackBMPDriver::CTavi_BackBMPDriver(std::unique_ptr<RandomSource> random) : random_(std::move(random))
{
    if (!random_)
        random_ = std::make_unique<ClockSeededRandom>();
}

CTavi_BackBMPDriver::~CTavi_BackBMPDriver() = default;

void CTavi_BackBMPDriver::ResetForDocument()
{
    ReleaseBuffers();
    draw_.color32 = DrawState{}.color32; // the RGB565 form is kept
    draw_.lineWidth = 1;
    asciiGlyphHeight_ = 16;
    gb2312GlyphHeight_ = 16;
    cursor_ = TextCursor{};
    ResetTextForDocument();
}

} // namespace tavi
