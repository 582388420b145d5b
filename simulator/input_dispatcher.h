#pragma once
// InputDispatcher: the simulated module's input. The mouse is its touch
// screen (in soft simulation, when the resource file enables touch): a press,
// the drag and the release become touches offered to the soft keyboard, the
// number keypad and then the shown page's controls. Module keys (the MCU's
// command 0xEA, the control panel, a placed keypad, the PC keyboard) act on
// the control holding the key focus, which TAB moves through the page and
// SelectBody sets by id. What follows a control's event (reports, links,
// timers, page actions) goes through the report pipeline's after-event
// step. It reaches the other rooms through the interfaces of input_rooms.h.

#include <cstdint>
#include <optional>

#include "simulator/input_rooms.h"
#include "simulator/page_focus.h"
#include "simulator/serial_rooms.h"

namespace tavi {

class InputDispatcher : public PageFocus, public SerialInput {
public:
    explicit InputDispatcher(InputRooms rooms) : rooms_(rooms) {}

    // ---- The mouse, in module pixels (the view's point plus its scroll
    //      offset); a point may lie off the screen, on either side.
    void OnLButtonDown(int32_t x, int32_t y);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonUp(int32_t x, int32_t y);

    // One touch to the keyboard, the keypad, then the page's controls (an
    // open list of a control first), first taker wins; then the reports.
    void DispatchTouch(TouchEvent touch);

    // Moves the key focus to the first shown control with that id that takes
    // it, or removes it (kNoBody). From the MCU or the panel (fromTouch 0) it
    // does nothing on a touch module. 1 when a control took the focus.
    uint8_t SelectBody(uint16_t id, uint8_t fromTouch) override;
    // One module key (event 2 press, 1 release, 0 click) for the focused
    // control; TAB moves the focus. From the MCU or the panel it does
    // nothing on a touch module. 1 when the key was used.
    uint8_t OnKeyMsg(uint8_t key, uint8_t event, uint8_t fromTouch) override;

    // The index in the control list of the focused control; 0xFFFF none.
    uint16_t KeyFocus() const { return keyFocus_; }
    // The page engine's: none at a page show, then a control showing its focused look.
    void SetKeyFocus(uint16_t index) override { keyFocus_ = index; }
    bool Pressed() const { return pressed_; }

private:
    bool TouchActive() const;
    bool OnScreen(int32_t x, int32_t y) const;
    void Touch(uint8_t kind, int32_t x, int32_t y);
    bool OfferToPopups(const TouchEvent& touch);
    bool OfferToPageBodies(TouchEvent& touch, bool& reported);
    bool OfferToBody(CTavi_BodyGlo& body, TouchEvent& touch, bool& reported);
    CTavi_BodyGlo* OpenList();
    void RunTouchKeySteps();

    bool KeysActive(uint8_t fromTouch) const;
    CTavi_BodyGlo* FocusedBody();
    bool DropFocus();
    bool FocusFirstFrom(size_t from, std::optional<uint16_t> id);
    uint8_t MoveFocusByTab();
    uint8_t RouteKey(CTavi_BodyGlo& body, uint8_t key, uint8_t event);

    InputRooms rooms_;
    uint16_t keyFocus_ = 0xFFFF;
    bool pressed_ = false;
};

} // namespace tavi
