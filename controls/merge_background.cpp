/*
 * Keeps and puts back the page under a merge-mode control's rectangle, using the driver's backup
 * buffer as the page background. SavePageUnder runs before the control draws, RestorePageUnder or
 * PutPageBack runs when it hides, and FreeMergedPage drops the kept bytes. An empty saved block
 * means there is no kept page.
 */
#include "controls/merge_background.h"

#include "display/back_bmp_driver.h"

namespace tavi {

void SavePageUnder(CTavi_BackBMPDriver& driver, const ClippedRect& rect, std::vector<uint8_t>& saved)
{
    // The screen is restored from the backup first, so the bytes read are the bare page and not an
    // earlier drawing of the control.
    driver.RestoreRectFromBackup(rect.x1, rect.y1, rect.x2, rect.y2);
    saved.assign(rect.PixelBytes(), 0);
    // A failed read leaves saved empty, which the later calls treat as no kept page.
    if (!driver.ReadPixels(rect.x1, rect.y1, rect.x2, rect.y2, saved))
        saved.clear();
}

void PutPageBack(CTavi_BackBMPDriver& driver, const ClippedRect& rect, std::span<const uint8_t> saved)
{
    if (!saved.empty())
        driver.WritePixels(rect.x1, rect.y1, rect.x2, rect.y2, saved);
    else
        driver.RestoreRectFromBackup(rect.x1, rect.y1, rect.x2, rect.y2);
}

void CopyIntoPage(CTavi_BackBMPDriver& driver, const ClippedRect& rect)
{
    driver.CopyBufferRect(kBufferBackup, kBufferMain, rect.x1, rect.y1, rect.x2, rect.y2);
}

bool RestorePageUnder(CTavi_BackBMPDriver& driver, const ClippedRect& rect, std::span<const uint8_t> saved)
{
    if (saved.empty() || rect.empty())
        return false;
    driver.WritePixels(rect.x1, rect.y1, rect.x2, rect.y2, saved);
    CopyIntoPage(driver, rect);
    return true;
}

uint8_t RestoreMergedPage(bool inMergeMode, CTavi_BackBMPDriver* driver, const ClippedRect& rect,
                          std::span<const uint8_t> saved, uint8_t& mark)
{
    if (!inMergeMode || !driver || !RestorePageUnder(*driver, rect, saved))
        return 0;
    mark = 1;
    return 1;
}

void FreeMergedPage(std::vector<uint8_t>& saved, uint8_t& mark)
{
    // Swapping with an empty vector releases the storage, which clear() alone would keep.
    std::vector<uint8_t>().swap(saved);
    mark = 0;
}

} // namespace tavi
