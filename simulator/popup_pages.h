#pragma once

#include <cstdint>

#include "controls/body_glo.h"

namespace tavi {

// What the pop-up inputs ask of the page engine.
class PopupPages {
public:
    virtual ~PopupPages() = default;
    // The first control with that id among all pages; none.
    virtual CTavi_BodyGlo* FindBody(uint16_t id) = 0;
    // The shown page's drawing element that loaded its keyboard; kNoIndex none.
    virtual uint16_t KeyboardElementIndex() const = 0;
    virtual void ReplayDrawElement(uint16_t n) = 0;
};

} // namespace tavi
