// The control an open pop-up input (number keypad, soft keyboard, drop-down
// list) belongs to, the test of which controls it covers, and the soft
// keyboard's opening and touches.

#include "simulator/popup_input_room.h"

#include "controls/body_class.h"
#include "display/frame_canvas.h"

namespace tavi {

PopupInputRoom::PopupInputRoom(ViewContext& context, PopupPages& pages, PageReports& reports)
    : ctx_(context), pages_(pages), reports_(reports), keypad_(context.driver)
{
}

void PopupInputRoom::SetPopupOwner(uint16_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                                   uint16_t type)
{
    owner_ = {id, x1, y1, x2, y2, type};
}

uint16_t PopupInputRoom::ClearPopupOwner(uint16_t id)
{
    uint16_t stored = owner_.id;
    if (stored == id)
        owner_.id = kNoBody;
    return stored;
}

// Any open pop-up closes first. A control that draws its own pop-up opens it
// now and becomes the owner with its rectangle; for the others the request is
// recorded, and a control that names a keypad mode gets the number keypad.
void PopupInputRoom::OpenPopupFor(CTavi_BodyGlo& body)
{
    ClosePopupInput();
    if (std::optional<ClippedRect> own = body.OpenOwnPopup()) {
        SetPopupOwner(body.BodyID, own->x1, own->y1, own->x2, own->y2, body.Type);
        return;
    }
    request_ = body.BodyID;
    if (std::optional<uint8_t> mode = body.NumberKeypadMode())
        OpenNumberKeypad(body, *mode);
}

CTavi_BodyGlo* PopupInputRoom::PopupOwnerBody()
{
    return owner_.id == kNoBody ? nullptr : pages_.FindBody(owner_.id);
}

bool PopupInputRoom::IsCovered(const CTavi_BodyGlo& body, CornerRule rule) const
{
    auto corner = [rule](int32_t v) { return rule == CornerRule::Clamp ? ToCoord(v) : uint16_t(v); };
    return IsCovered(corner(body.X0), corner(body.Y0), corner(body.X1), corner(body.Y1));
}

// Not a full intersection: a control whose columns lie inside the pop-up but
// whose rows span it counts as not covered, as on the module.
bool PopupInputRoom::IsCovered(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) const
{
    const OwnerRecord& p = owner_;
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
void PopupInputRoom::ClosePopupInput()
{
    uint16_t owner = owner_.id;
    if (owner == kNoBody)
        return;
    uint16_t type = owner_.type;
    const BodyClass* ownerClass = type > 0xFF ? nullptr : FindBodyClass(ctx_.bodyClasses, uint8_t(type));
    if (!ownerClass || !ownerClass->ownsPopup)
        return;
    // Only one pop-up is open at a time; closing one that is not open does nothing.
    keypad_.Close();
    keyboard_.Close();
    ClearPopupOwner(owner);
    CTavi_BodyGlo* body = pages_.FindBody(owner);
    if (!body)
        return;
    body->OnPopupClosed();
    RestorePageKeyboard(body->OwnKeyboardElement());
}

// The owner is set even when the keyboard stays closed (no pages for the
// box's type): the box waits until the pop-ups close.
void PopupInputRoom::OpenKeyboard(const CTavi_BodyGlo& box, const KeyboardRequest& request)
{
    ClosePopupInput();
    if (request.keyboardElement != kNoElement && request.keyboardElement != pages_.KeyboardElementIndex())
        pages_.ReplayDrawElement(request.keyboardElement);
    keyboard_.SetText(request.text);
    keyboard_.Open(box.BodyID, request.x, request.y, request.inputType, request.maxLength);
    SetPopupOwner(box.BodyID, keyboard_.Left, keyboard_.Top, ToCoord(keyboard_.Left + keyboard_.Width - 1),
                  ToCoord(keyboard_.Top + keyboard_.Height - 1), box.Type);
}

uint8_t PopupInputRoom::KeyboardTouch(const TouchEvent& touch)
{
    uint8_t k = keyboard_.OnTouch(touch.kind, touch.x, touch.y);
    if (k == kKeyboardClosed)
        ClosePopupInput(); // the box leaves its editing state; controls under it are uncovered
    if (k != kKeyboardCommitted)
        return k;
    uint16_t id = keyboard_.BoundBodyID;
    CTavi_BodyGlo* box = pages_.FindBody(id);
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

void PopupInputRoom::ClosePopupsForReload()
{
    keyboard_.Close(); // into the frame that is about to go
    keypad_.Close(); // puts back what it covered while the old frame is still there
    touchKeySteps_.clear();
}

void PopupInputRoom::ResetPopups()
{
    owner_ = {};
    request_ = kNoBody;
    keypadDefined_ = false;
    keyboard_.SetDocument(ctx_.doc);
    keyboard_.SetDriver(&ctx_.driver);
}

void PopupInputRoom::LoadPageKeyboard(const KeyboardElement& element)
{
    keyboard_.Load(kKeyboardOwnId, element.item);
    keyboard_.SetEditFont(element.editLine[0], element.editLine[1], element.editLine[2], element.editSize);
    keyboard_.SetCandidateFont(element.candidateLine[0], element.candidateLine[1], element.candidateLine[2],
                               element.candidateSize);
}

// A string box with a keyboard of its own replaced the page's: load the page's again.
void PopupInputRoom::RestorePageKeyboard(uint16_t boxKeyboard)
{
    const uint16_t pageKeyboard = pages_.KeyboardElementIndex();
    if (pageKeyboard != kNoIndex && boxKeyboard != kNoElement && boxKeyboard != pageKeyboard)
        pages_.ReplayDrawElement(pageKeyboard);
}

} // namespace tavi
