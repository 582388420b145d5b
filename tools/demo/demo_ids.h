#pragma once
// Control ids of the demo file. The module reads, writes and links the first
// control with an id among all pages, so every id is the file's only one:
// the controls of page p are 100 x p + n (n 1-99), and the "Back" and "Next"
// areas, which every page has, are numbered apart, so that the start page's
// are 100 or more too (a control below 100 runs no timer, and a touch area
// worked by keys needs its timer for the release of an Enter click).

#include <cstdint>

namespace tavi::demo {

// The page indexes of the demo file.
enum DemoPage : uint16_t {
    kStartPage = 0,
    kFadePage,
    kColumnBlindsPage,
    kRowBlindsPage,
    kRandomBlocksPage,
    kPlainCopyPage,
    kClockPage,
    kProgressBarPage,
    kSliderPage,
    kButtonsPage,
    kNumberBoxPage,
    kNumberKeypadPage,
    kDialPage,
    kQrPage,
    kAnimationPage,
    kStringBoxPage,
    kDropDownListPage,
    kDemoPageCount
};

constexpr uint16_t ControlId(uint16_t page, uint16_t n) { return uint16_t(100 * page + n); }
constexpr uint16_t NextAreaId(uint16_t page) { return uint16_t(2000 + page); }
constexpr uint16_t BackAreaId(uint16_t page) { return uint16_t(2100 + page); }

} // namespace tavi::demo
