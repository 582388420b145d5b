#pragma once

#include "controls/body_glo.h"
#include "controls/popup_inputs.h"
#include "simulator/page_input_elements.h"

namespace tavi {

// What the page engine asks of the pop-up inputs: a page's keypad and
// keyboard elements, the placed keypad at a page show, whether a control lies
// under the open pop-up, the close; and, for the controls it builds, the
// PopupInputs they may ask.
class PagePopups : public PopupInputs {
public:
    virtual void LoadPageKeypad(const KeypadElement& element) = 0;
    virtual void LoadPageKeyboard(const KeyboardElement& element) = 0;
    virtual void ShowPlacedKeypad() = 0;
    virtual void HideKeypad() = 0;
    // The control's corners clamped to 16 bits.
    virtual bool IsCovered(const CTavi_BodyGlo& body) const = 0;
    virtual void ClosePopupInput() = 0;
};

} // namespace tavi
