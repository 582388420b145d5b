/*
 * Sets, saves and restores the painter's line width and colour; there is one saved slot, so a
 * second push overwrites the first.
 */
#include <algorithm>

#include "display/painter.h"

namespace tavi {

void Painter::SetDrawMode(uint8_t lineWidth, uint16_t color)
{
    // The colour is kept in both forms so drawing needs no widening per pixel.
    draw_.lineWidth = std::min(lineWidth, kWidestLine);
    draw_.color565 = color;
    draw_.color32 = Widen565To32(color);
}

void Painter::PushDrawState()
{
    savedDraw_ = draw_;
}

void Painter::PopDrawState()
{
    draw_ = savedDraw_;
}

void Painter::ResetForDocument()
{
    draw_.color32 = DrawState{}.color32; // the RGB565 form is kept
    draw_.lineWidth = 1;
}

} // namespace tavi
