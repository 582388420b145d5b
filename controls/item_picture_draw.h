#pragma once
// Resource pictures as the controls draw them: PNG and raw BGRA items with the
// PNG operations (their alpha decides what shows), every other picture item
// with the module-picture operations. An index at or beyond the item count
// draws nothing; its type is never read.

#include <cstdint>
#include <optional>

#include "display/drawn_box.h"

namespace tavi {

class CTavi_BackBMPDriver;

// True when item index exists and is a PNG (0x21) or raw BGRA (0x22) item.
bool IsArgbItem(const CTavi_BackBMPDriver& driver, uint16_t index);

// The whole picture with its top-left corner at (x, y); transparent applies
// to module pictures (their key colour is skipped).
void DrawItemPicture(CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t index, uint8_t transparent);

// width x height pixels of the picture from (sourceX, sourceY), at (x, y).
void DrawItemCrop(CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                  uint16_t sourceX, uint16_t sourceY, uint16_t index, uint8_t transparent);

// The pixels the two draws above cover: the item's width and height (as its
// entry gives them) at (x, y), cut at the screen's edges; none when they draw
// nothing (no such item, a type they do not draw, off the screen). A
// picture's transparent pixels count as covered.
std::optional<DrawnBox> ItemPictureBox(const CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t index);
std::optional<DrawnBox> ItemCropBox(const CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t width,
                                    uint16_t height, uint16_t sourceX, uint16_t sourceY, uint16_t index);

} // namespace tavi
