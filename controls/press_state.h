#pragma once
// The press state that the touch area and the picture button share, and the
// module key that clicks them.

#include <cstdint>

#include "controls/body_glo.h"
#include "controls/module_keys.h"

namespace tavi {

inline constexpr uint8_t kPressIdle = 0;
inline constexpr uint8_t kPressHeld = 1;      // pressed by touch, or holding the key focus
inline constexpr uint8_t kPressEnterHeld = 2;
inline constexpr uint8_t kPressClicked = 5;   // Enter clicked: the key timer releases it

// KeyInput::event values.
inline constexpr uint8_t kKeyEventClick = 0;
inline constexpr uint8_t kKeyEventRelease = 1;
inline constexpr uint8_t kKeyEventPress = 2;

// The width of the focus frame both draw around their rectangle.
inline constexpr uint8_t kFocusFrameWidth = 2;

// Draws the focus frame around the control's rectangle; drawing it again removes it.
void DrawFocusFrame(const CTavi_BodyGlo& body);

// Key focus on or off as both take it: on from idle shows the focus frame;
// off first draws the released look of a held Enter or a pending click, then
// removes the frame. Body has DrawState(bool pressed); pressState is its own.
template <class Body>
void MoveKeyFocus(Body& body, uint8_t& pressState, bool on)
{
    if (on && pressState == kPressIdle) {
        pressState = kPressHeld;
        DrawFocusFrame(body);
    } else if (!on && pressState != kPressIdle) {
        if (pressState != kPressHeld)
            body.DrawState(false);
        DrawFocusFrame(body);
        pressState = kPressIdle;
    }
}

// Enter pressed (event 2) or clicked (event 0, from the control panel) on the
// focused control: the pressed look, and the key result with the press
// report's code when the control reports presses; a click also asks for the
// key timer that releases it. 0 when the control does not hold the focus.
template <class Body>
uint16_t PressByEnter(Body& body, uint8_t& pressState, uint8_t event, uint8_t pressCode)
{
    if (pressState != kPressHeld)
        return 0;
    pressState = event == kKeyEventClick ? kPressClicked : kPressEnterHeld;
    body.DrawState(true);
    return (event == kKeyEventClick ? kKeyStartTimer : kKeyHandled) | pressCode;
}

} // namespace tavi
