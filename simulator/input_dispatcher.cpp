// Touch dispatch, key focus and key routing of the simulated module.

#include "simulator/input_dispatcher.h"

#include <algorithm>

#include "controls/module_keys.h"
#include "controls/press_state.h"
#include "simulator/simulator_modes.h"
#include "simulator/view_context.h"

namespace tavi {
namespace {

constexpr uint16_t kNoFocus = 0xFFFF;

// A point off the screen stays off it in the touch's 16-bit fields.
uint16_t TouchCoord(int32_t v)
{
    return v < 0 || v > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(v);
}

} // namespace

// ---- The mouse

bool InputDispatcher::TouchActive() const
{
    return rooms_.modes.SimulatorMode() == kSimulatorSoft && rooms_.ctx.module.touchEnabled && rooms_.pages.PageShown();
}

bool InputDispatcher::OnScreen(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < rooms_.ctx.module.width && y < rooms_.ctx.module.height;
}

void InputDispatcher::OnLButtonDown(int32_t x, int32_t y)
{
    if (!TouchActive() || !OnScreen(x, y))
        return;
    pressed_ = true;
    Touch(kTouchPress, x, y);
}

// A drag that leaves the screen releases there; moving back in does
// nothing until the next press.
void InputDispatcher::OnMouseMove(int32_t x, int32_t y)
{
    if (!pressed_ || !TouchActive())
        return;
    if (OnScreen(x, y)) {
        Touch(kTouchDrag, x, y);
        return;
    }
    pressed_ = false;
    Touch(kTouchRelease, x, y);
}

// The window keeps the mouse while its button is down, so the release may
// come off the screen without a move before it: the press still ends there.
void InputDispatcher::OnLButtonUp(int32_t x, int32_t y)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && TouchActive())
        Touch(kTouchRelease, x, y);
}

void InputDispatcher::Touch(uint8_t kind, int32_t x, int32_t y)
{
    TouchEvent touch;
    touch.kind = kind;
    touch.x = TouchCoord(x);
    touch.y = TouchCoord(y);
    DispatchTouch(touch);
}

// ---- Touch dispatch

// A release that nothing takes closes the open pop-up. The page actions see
// what the page's controls reported; a pop-up's commit is only flushed.
void InputDispatcher::DispatchTouch(TouchEvent touch)
{
    bool reported = false;
    const bool consumed = OfferToPopups(touch) || OfferToPageBodies(touch, reported);
    RunTouchKeySteps();
    if (!consumed && touch.kind == kTouchRelease)
        rooms_.popups.ClosePopupInput();
    if (consumed || touch.kind == kTouchRelease)
        rooms_.ctx.PresentFrame();
    if (reported)
        rooms_.reports.RunPageActions();
    rooms_.reports.FlushReports();
    rooms_.pages.UpdatePageBodies(kNoBody);
}

bool InputDispatcher::OfferToPopups(const TouchEvent& touch)
{
    return rooms_.popups.KeyboardTouch(touch) != 0 || rooms_.popups.OfferTouchToPopups(touch.kind, touch.x, touch.y) != 0;
}

// An open list is asked first. Controls under a pop-up get no touch, but the
// controls of an open list's kind still do.
bool InputDispatcher::OfferToPageBodies(TouchEvent& touch, bool& reported)
{
    CTavi_BodyGlo* list = OpenList();
    if (list && OfferToBody(*list, touch, reported))
        return true;
    const BodyRun run = rooms_.pages.ShownRun();
    for (size_t i = run.first; i < run.end; ++i) {
        CTavi_BodyGlo& body = rooms_.pages.BodyAt(i);
        if (&body == list || body.State != kBodyShown)
            continue;
        if (rooms_.popups.IsCovered(body) && !(list && body.OwnsListPopup()))
            continue;
        if (OfferToBody(body, touch, reported))
            return true;
    }
    return false;
}

// Whatever the control answers, what it wrote into the touch is reported.
bool InputDispatcher::OfferToBody(CTavi_BodyGlo& body, TouchEvent& touch, bool& reported)
{
    if (body.State != kBodyShown)
        return false;
    touch.reportCode = 0;
    touch.bodyId = 0;
    const uint8_t result = body.OnTouch(touch);
    rooms_.pages.RedrawChangedMerge(body);
    if (result == kTouchNotMine && touch.reportCode == 0)
        return false;
    BodyEvent event = body.TouchResult(result, touch);
    reported = reported || (event.taken && event.report);
    event.followUp = false; // the dispatch's own end runs them once
    rooms_.reports.AfterBodyEvent(body, event);
    return result != kTouchNotMine;
}

CTavi_BodyGlo* InputDispatcher::OpenList()
{
    CTavi_BodyGlo* owner = rooms_.popups.PopupOwnerBody();
    return owner && owner->OwnsListPopup() ? owner : nullptr;
}

// A placed keypad's keys and a tapped box's focus, as the keypad asked.
void InputDispatcher::RunTouchKeySteps()
{
    for (const TouchKeyStep& step : rooms_.popups.TakeTouchKeySteps()) {
        switch (step.kind) {
        case TouchKeyStep::Kind::Key:
            OnKeyMsg(uint8_t(step.value), kKeyEventRelease, 1);
            break;
        case TouchKeyStep::Kind::Select:
            SelectBody(step.value, 1);
            break;
        case TouchKeyStep::Kind::Settle:
            if (CTavi_BodyGlo* box = rooms_.pages.FindBody(step.value))
                box->OnPopupClosed();
            break;
        }
    }
}

// ---- Key focus

bool InputDispatcher::KeysActive(uint8_t fromTouch) const
{
    return (fromTouch || !rooms_.ctx.module.touchEnabled) && rooms_.pages.PageShown();
}

CTavi_BodyGlo* InputDispatcher::FocusedBody()
{
    const BodyRun run = rooms_.pages.ShownRun();
    if (keyFocus_ == kNoFocus || keyFocus_ < run.first || keyFocus_ >= run.end)
        return nullptr;
    return &rooms_.pages.BodyAt(keyFocus_);
}

uint8_t InputDispatcher::SelectBody(uint16_t id, uint8_t fromTouch)
{
    if (!KeysActive(fromTouch))
        return 0;
    const bool drew = DropFocus();
    const bool found = id != kNoBody && FocusFirstFrom(rooms_.pages.ShownRun().first, id);
    if (drew || found)
        rooms_.ctx.PresentFrame();
    return found ? 1 : 0;
}

// True when the control drew as it lost the focus.
bool InputDispatcher::DropFocus()
{
    CTavi_BodyGlo* body = FocusedBody();
    keyFocus_ = kNoFocus;
    if (!body)
        return false;
    BodyEvent event = body->FocusResult(body->SetFocus(false, rooms_.modes.NumberKeyMode()));
    rooms_.reports.AfterBodyEvent(*body, event);
    return event.drew;
}

// Disabled and hidden controls, and those that refuse, are passed over.
bool InputDispatcher::FocusFirstFrom(size_t from, std::optional<uint16_t> id)
{
    const BodyRun run = rooms_.pages.ShownRun();
    for (size_t i = std::max(from, run.first); i < run.end; ++i) {
        CTavi_BodyGlo& body = rooms_.pages.BodyAt(i);
        if (body.State != kBodyShown || (id && body.BodyID != *id))
            continue;
        if (body.SetFocus(true, rooms_.modes.NumberKeyMode()) == 0)
            continue;
        keyFocus_ = uint16_t(i);
        return true;
    }
    return false;
}

// ---- Keys

uint8_t InputDispatcher::OnKeyMsg(uint8_t key, uint8_t event, uint8_t fromTouch)
{
    if (!KeysActive(fromTouch))
        return 0;
    if (key == kModuleKeyTab)
        return MoveFocusByTab();
    CTavi_BodyGlo* body = FocusedBody();
    return body ? RouteKey(*body, key, event) : 0;
}

// TAB past the last control leaves no focus; the next TAB starts at the first.
uint8_t InputDispatcher::MoveFocusByTab()
{
    size_t from = rooms_.pages.ShownRun().first;
    bool drew = false;
    if (FocusedBody()) {
        from = size_t(keyFocus_) + 1;
        drew = DropFocus();
    }
    const bool found = FocusFirstFrom(from, std::nullopt);
    if (drew || found)
        rooms_.ctx.PresentFrame();
    return found ? 1 : 0;
}

// A key the control does not use is the view's: Esc removes the focus. A
// report runs the page actions and updates the page's other controls.
uint8_t InputDispatcher::RouteKey(CTavi_BodyGlo& body, uint8_t key, uint8_t event)
{
    const uint16_t result = body.OnKey({key, event, rooms_.modes.NumberKeyMode()});
    rooms_.pages.RedrawChangedMerge(body);
    BodyEvent after = body.KeyResult(result);
    bool drew = after.taken || after.drew;
    const bool reported = after.taken && after.report;
    after.followUp = false;
    rooms_.reports.AfterBodyEvent(body, after);
    if (!after.taken && key == kModuleKeyEsc)
        drew = DropFocus() || drew;
    if (reported)
        rooms_.reports.FollowUp(body.BodyID);
    if (drew)
        rooms_.ctx.PresentFrame();
    return after.taken ? 1 : 0;
}

} // namespace tavi
