// The pop-up inputs' side of the number keypad: the page's keypad element loads it,
// a number box's tap opens it beside the box (or binds a keypad the page
// placed), and its touches commit, close or send module keys.

#include "controls/module_keys.h"
#include "display/frame_canvas.h"
#include "simulator/popup_input_room.h"

namespace tavi {
namespace {

constexpr uint16_t kKeypadElementId = 0xF001;

// A placed keypad's commit and backspace are the module's Enter and BSP; its
// other codes (Clr, Esc, '-', '.', the digits) are module keys already.
uint8_t PlacedKeyToModuleKey(uint8_t code)
{
    switch (code) {
    case kKeypadCommit: return kModuleKeyEnter;
    case kKeypadBackspace: return kModuleKeyBackspace;
    default: return code;
    }
}

} // namespace

void PopupInputRoom::LoadPageKeypad(const KeypadElement& element)
{
    if (!keypad_.Load(kKeypadElementId, element.item, element.mode))
        return;
    keypad_.SetFont(element.font, element.color, element.vectorSize);
    keypadDefined_ = true;
    if (element.hasPlacement)
        keypad_.SetPlacement(element.placed, element.x, element.y);
}

void PopupInputRoom::OpenNumberKeypad(CTavi_BodyGlo& box, uint8_t mode)
{
    const uint16_t id = box.BodyID;
    ClosePopupInput();
    keypad_.SetMode(mode);
    const uint8_t opened = keypad_.OpenAt(id, ToCoord(box.X1), ToCoord(box.Y1));
    if (opened == kKeypadOpened) {
        SetPopupOwner(id, keypad_.Left, keypad_.Top, ToCoord(keypad_.Right()), ToCoord(keypad_.Bottom()), box.Type);
        ctx_.PresentFrame();
        return;
    }
    if (opened != kKeypadBound && opened != kKeypadRebound)
        return;
    // A placed keypad works the focused box: Enter ends the edit of the box
    // it was bound to, then the tapped box takes the focus and starts one.
    if (opened == kKeypadRebound)
        touchKeySteps_.push_back({TouchKeyStep::Kind::Key, kModuleKeyEnter});
    touchKeySteps_.push_back({TouchKeyStep::Kind::Settle, id});
    touchKeySteps_.push_back({TouchKeyStep::Kind::Select, id});
    touchKeySteps_.push_back({TouchKeyStep::Kind::Key, kModuleKeyEnter});
}

uint8_t PopupInputRoom::OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y)
{
    const uint16_t bound = keypad_.BoundBodyID;
    const uint8_t p = keypad_.OnTouch(kind, x, y);
    if (p == kKeypadConsumed)
        return p;
    if (keypad_.Placed && (p & kKeypadPlacedKey))
        SendPlacedKeypadKey(p & 0x7F);
    else if (p == kKeypadCommit)
        CommitNumberKeypad(bound);
    else if (p == kKeypadClose)
        CloseNumberKeypadByKey(bound);
    return p;
}

void PopupInputRoom::SendPlacedKeypadKey(uint8_t code)
{
    const uint8_t key = PlacedKeyToModuleKey(code);
    touchKeySteps_.push_back({TouchKeyStep::Kind::Key, key});
    if (key == kModuleKeyEnter || key == kModuleKeyEsc)
        touchKeySteps_.push_back({TouchKeyStep::Kind::Select, kNoBody});
    ctx_.PresentFrame();
}

// The keypad closes first; the box then takes the result when it is in its
// range, reports it and hands it on. The page actions do not see this
// report: the dispatch only flushes it.
void PopupInputRoom::CommitNumberKeypad(uint16_t box)
{
    ClosePopupInput();
    ClearPopupOwner(box);
    CTavi_BodyGlo* body = pages_.FindBody(box);
    if (!body)
        return;
    BodyEvent event = body->CommitKeypadValue(*keypad_.GetValuePtr());
    event.followUp = false;
    reports_.AfterBodyEvent(*body, event);
}

// Closing settles the box, which keeps its value.
void PopupInputRoom::CloseNumberKeypadByKey(uint16_t box)
{
    ClosePopupInput();
    ctx_.PresentFrame();
    ClearPopupOwner(box);
}

} // namespace tavi
