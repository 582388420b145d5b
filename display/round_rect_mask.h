#pragma once
// The 8-bit mask of a rounded rectangle: 255 (and 254 on an inner frame edge)
// is the shape, softer values mark the arcs of an inner frame edge, 0 the
// outside and 1 the transparent inside of a frame.

#include <cstdint>

#include "display/mask_grid.h"

namespace tavi {

// Builds the mask of radius r and frame width f (0: filled) over the whole
// grid. False, with the grid untouched, when 2 x (r + f) exceeds its width or height.
bool BuildRoundRectMask(MaskGrid& grid, int64_t radius, int64_t frame);

} // namespace tavi
