#pragma once
// PopupInputs: what a control may ask of the view about the pop-up inputs
// before it asks for one. The page engine answers it and hands it to every
// control it builds (BodyContext::popups); a control built without a view has
// none and finds no keypad.

namespace tavi {

class PopupInputs {
public:
    virtual ~PopupInputs() = default;
    // Set once a page has loaded its number keypad definition, cleared for a
    // new document: a number box opens the keypad only then.
    virtual bool IsKeypadDefined() const = 0;
};

} // namespace tavi
