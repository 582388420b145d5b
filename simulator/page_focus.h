#pragma once
// Where the page engine puts the key focus, which the input dispatcher keeps:
// none at a new document and at a page show, then the control that shows its
// focused look as the page is drawn.

#include <cstdint>

namespace tavi {

class PageFocus {
public:
    virtual ~PageFocus() = default;
    // The index in the control list of the focused control; 0xFFFF none.
    virtual void SetKeyFocus(uint16_t index) = 0;
};

} // namespace tavi
