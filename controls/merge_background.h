#pragma once
// Merge mode, as the picture button and the picture animation have it: the
// control keeps the page under its rectangle (3 bytes a pixel, B, G, R), and
// after drawing writes itself into the page background buffer (255), so that
// controls restoring the page under themselves see it as part of the page.
// The control keeps the block and the mark that tells the view to redraw
// the controls inside it; these are the steps on the screen.

#include <cstdint>
#include <span>
#include <vector>

#include "controls/body_glo.h"

namespace tavi {

class CTavi_BackBMPDriver;

// Puts the page back under the rectangle from buffer 255 and keeps it in saved.
void SavePageUnder(CTavi_BackBMPDriver& driver, const ClippedRect& rect, std::vector<uint8_t>& saved);
// The kept page, or without one the page background buffer, under the rectangle.
void PutPageBack(CTavi_BackBMPDriver& driver, const ClippedRect& rect, std::span<const uint8_t> saved);
// The rectangle as the screen shows it, into buffer 255.
void CopyIntoPage(CTavi_BackBMPDriver& driver, const ClippedRect& rect);
// Hide: the kept page back on the screen and in buffer 255; false without one.
bool RestorePageUnder(CTavi_BackBMPDriver& driver, const ClippedRect& rect, std::span<const uint8_t> saved);

// A merge-mode control's RestoreBackground: 1 and the mark set when the kept
// page went back; 0 outside merge mode, without a driver or without a page.
uint8_t RestoreMergedPage(bool inMergeMode, CTavi_BackBMPDriver* driver, const ClippedRect& rect,
                          std::span<const uint8_t> saved, uint8_t& mark);
// A merge-mode control's FreeBackground: the kept page and the mark dropped.
void FreeMergedPage(std::vector<uint8_t>& saved, uint8_t& mark);

} // namespace tavi
