// The control an open pop-up input (number keypad, soft keyboard, drop-down
// list) belongs to, and the test of which controls it covers.

#include "controls/body_class.h"
#include "display/frame_canvas.h"
#include "simulator/page_engine.h"

namespace tavi {

void PageEngine::SetPopupOwner(uint16_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                                       uint16_t type)
{
    popupOwner_ = {id, x1, y1, x2, y2, type};
}

uint16_t PageEngine::ClearPopupOwner(uint16_t id)
{
    uint16_t stored = popupOwner_.id;
    if (stored == id)
        popupOwner_.id = kNoBody;
    return stored;
}

// Any open pop-up closes first. A control that draws its own pop-up opens it
// now and becomes the owner with its rectangle; for the others the request is
// recorded, and a control that names a keypad mode gets the number keypad.
void PageEngine::OpenPopupFor(CTavi_BodyGlo& body)
{
    ClosePopupInput();
    if (std::optional<ClippedRect> own = body.OpenOwnPopup()) {
        SetPopupOwner(body.BodyID, own->x1, own->y1, own->x2, own->y2, body.Type);
        return;
    }
    popupRequest_ = body.BodyID;
    if (std::optional<uint8_t> mode = body.NumberKeypadMode())
        OpenNumberKeypad(body, *mode);
}

// Not a full intersection: a control whose columns lie inside the pop-up but
// whose rows span it counts as not covered, as on the module.
bool PageEngine::IsCoveredByPopup(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) const
{
    const PopupOwnerRecord& p = popupOwner_;
    if (p.id == kNoBody)
        return false;
    auto strictlyInside = [](uint16_t v, uint16_t low, uint16_t high) { return low < v && v < high; };
    if (strictlyInside(x0, p.x1, p.x2) || strictlyInside(x1, p.x1, p.x2))
        return strictlyInside(y0, p.y1, p.y2) || strictlyInside(y1, p.y1, p.y2);
    if (x0 <= p.x1 && x1 >= p.x2)
        return (y0 >= p.y1 || y1 >= p.y1) && (y0 <= p.y2 || y1 <= p.y2);
    return false;
}

// The keypad and the keyboard put back what they covered; the owner control
// then leaves its waiting or editing state, or closes its list. The callers
// present the frame.
void PageEngine::ClosePopupInput()
{
    uint16_t owner = popupOwner_.id;
    uint16_t type = popupOwner_.type;
    const BodyClass* ownerClass = type > 0xFF ? nullptr : FindBodyClass(ctx_.bodyClasses, uint8_t(type));
    if (owner == kNoBody || !ownerClass || !ownerClass->ownsPopup)
        return;
    // Only one pop-up is open at a time; closing one that is not open does nothing.
    keypad_.Close();
    keyboard_.Close();
    ClearPopupOwner(owner);
    CTavi_BodyGlo* body = FindBody(owner);
    if (!body)
        return;
    body->OnPopupClosed();
    RestorePageKeyboard(body->OwnKeyboardElement());
}

// The owner is set even when the keyboard stays closed (no pages for the
// box's type): the box waits until the pop-ups close.
void PageEngine::OpenKeyboard(const CTavi_BodyGlo& box, const KeyboardRequest& request)
{
    ClosePopupInput();
    if (request.keyboardElement != kNoElement && request.keyboardElement != keyboardElement_)
        ReplayDrawElement(request.keyboardElement);
    keyboard_.SetText(request.text);
    keyboard_.Open(box.BodyID, request.x, request.y, request.inputType, request.maxLength);
    SetPopupOwner(box.BodyID, keyboard_.Left, keyboard_.Top, ToCoord(keyboard_.Left + keyboard_.Width - 1),
                  ToCoord(keyboard_.Top + keyboard_.Height - 1), box.Type);
}

uint8_t PageEngine::KeyboardTouch(const TouchEvent& touch)
{
    uint8_t k = keyboard_.OnTouch(touch.kind, touch.x, touch.y);
    if (k == kKeyboardClosed)
        ClosePopupInput(); // the box leaves its editing state; controls under it are uncovered
    if (k != kKeyboardCommitted)
        return k;
    uint16_t id = keyboard_.BoundBodyID;
    CTavi_BodyGlo* box = FindBody(id);
    if (!box) {
        ClosePopupInput();
        return k;
    }
    std::vector<uint8_t> text = keyboard_.GetText();
    box->ApplyOp(kOpSet, BodyValue::Text(std::string(text.begin(), text.end())));
    ClosePopupInput();
    ClearPopupOwner(id);
    reports_.QueueReport(box->Type, id, uint8_t(text.size()), 0, 0, 0, box->ReportToMcu);
    return k;
}

void PageEngine::ClosePopupsForReload()
{
    keyboard_.Close(); // into the frame that is about to go
    keypad_.Close(); // puts back what it covered while the old frame is still there
    touchKeySteps_.clear();
}

void PageEngine::ResetPopups()
{
    popupOwner_ = {};
    popupRequest_ = kNoBody;
    keypadDefined_ = false;
    keyboard_.SetDocument(ctx_.doc);
    keyboard_.SetDriver(&driver_);
}

// A string box with a keyboard of its own replaced the page's: load the page's again.
void PageEngine::RestorePageKeyboard(uint16_t boxKeyboard)
{
    if (keyboardElement_ != kNoIndex && boxKeyboard != kNoElement && boxKeyboard != keyboardElement_)
        ReplayDrawElement(keyboardElement_);
}

} // namespace tavi
