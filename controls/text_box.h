#pragma once
// The box a control draws its text in (string box, drop-down list, time and
// date displays, number box, touch area): the control's rectangle shrunk by
// an inset on each side, its width X1 - X0 and its height Y1 - Y0 less twice
// the inset. A side pair too short for the inset (X1 - X0 not above twice
// it) is not shrunk: the box then starts at X0 (Y0) with the full X1 - X0
// (Y1 - Y0).

#include <cstdint>

#include "controls/body_glo.h"

namespace tavi {

struct TextBox {
    uint16_t x = 0, y = 0, width = 0, height = 0;
};

TextBox InsetTextBox(const CTavi_BodyGlo& body, uint8_t inset);

// The frame of the looks that a FrameKind byte chooses: kinds 0-8 draw one of
// that width (1 for 0) on the rectangle's edges, the others none (0).
inline constexpr uint8_t kWidestFrameKind = 8;
constexpr uint8_t FrameKindWidth(uint8_t frameKind)
{
    return frameKind > kWidestFrameKind ? 0 : frameKind == 0 ? 1 : frameKind;
}

} // namespace tavi
