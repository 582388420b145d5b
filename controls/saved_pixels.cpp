/*
 * Saves the screen pixels under a clipped rectangle and writes them back whole or in part; an
 * empty byte block means nothing is saved, so the write-backs then do nothing and Covers answers
 * false.
 */
#include "controls/saved_pixels.h"

#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"

namespace tavi {

void SavedPixels::Take(const CTavi_BackBMPDriver& driver, const ClippedRect& rect)
{
    rect_ = rect;
    bytes_.assign(size_t(rect.PixelBytes()), 0);
    // A failed or empty read keeps rect_ but leaves no block.
    if (rect.empty() || !driver.ReadPixels(rect.x1, rect.y1, rect.x2, rect.y2, bytes_))
        bytes_.clear();
}

bool SavedPixels::PutBack(CTavi_BackBMPDriver& driver) const
{
    return !bytes_.empty() && driver.WritePixels(rect_.x1, rect_.y1, rect_.x2, rect_.y2, bytes_);
}

void SavedPixels::PutBackPart(CTavi_BackBMPDriver& driver, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    if (bytes_.empty() || x2 < x1 || y2 < y1)
        return;
    // The part's offset in the block is its corner minus the saved corner: x1 = 15 in a block
    // taken at 10 starts 5 pixels in.
    driver.BlitRgb24(ToCoord(x1), ToCoord(y1), ToCoord(x2 - x1 + 1), ToCoord(y2 - y1 + 1), ToCoord(x1 - rect_.x1),
                     ToCoord(y1 - rect_.y1), uint16_t(rect_.width), uint16_t(rect_.height), bytes_);
}

bool SavedPixels::Covers(const ClippedRect& rect) const
{
    return !bytes_.empty() && rect.x1 == rect_.x1 && rect.y1 == rect_.y1 && rect.width == rect_.width &&
           rect.height == rect_.height;
}

} // namespace tavi
