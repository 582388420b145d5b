/*
 * Draws the focus frame around the control's rectangle, kFocusFrameWidth wide; a control without a
 * driver draws nothing.
 */
#include "controls/press_state.h"

#include "display/back_bmp_driver.h"

namespace tavi {

void DrawFocusFrame(const CTavi_BodyGlo& body)
{
    if (body.Driver)
        body.Driver->DrawSelectFrame(uint16_t(body.X0), uint16_t(body.Y0), uint16_t(body.X1), uint16_t(body.Y1),
                                     kFocusFrameWidth);
}

} // namespace tavi
