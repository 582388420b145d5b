#include <algorithm>

#include "display/back_bmp_driver.h"

namespace tavi {

void CTavi_BackBMPDriver::SetDrawMode(uint8_t lineWidth, uint16_t color)
{
    draw_.lineWidth = std::min<uint8_t>(lineWidth, 8);
    draw_.color565 = color;
    draw_.color32 = Widen565To32(color);
}

void CTavi_BackBMPDriver::PushDrawState()
{
    savedDraw_ = draw_;
}

void CTavi_BackBMPDriver::PopDrawState()
{
    draw_ = savedDraw_;
}

} // namespace tavi
