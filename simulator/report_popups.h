#pragma once

#include <cstdint>

#include "controls/body_event.h"
#include "controls/body_glo.h"

namespace tavi {

// What the report pipeline's after-event step asks of the pop-up inputs: the
// pop-up or keyboard a control's event asked for, and forgetting a control
// that closed its own.
class ReportPopups {
public:
    virtual ~ReportPopups() = default;
    virtual void OpenPopupFor(CTavi_BodyGlo& body) = 0;
    virtual void OpenKeyboard(const CTavi_BodyGlo& box, const KeyboardRequest& request) = 0;
    // Forgets the owner when it is id; the owner stored before.
    virtual uint16_t ClearPopupOwner(uint16_t id) = 0;
};

} // namespace tavi
