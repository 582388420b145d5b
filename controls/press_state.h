#pragma once
// The press state that the touch area and the picture button share, and the
// module key that clicks them.

#include <cstdint>

namespace tavi {

inline constexpr uint8_t kPressIdle = 0;
inline constexpr uint8_t kPressHeld = 1;      // pressed by touch, or holding the key focus
inline constexpr uint8_t kPressEnterHeld = 2;
inline constexpr uint8_t kPressClicked = 5;   // Enter clicked: the key timer releases it

// The module's Enter key (ModuleKeyCode).
inline constexpr uint8_t kModuleKeyEnter = 0x5A;
// KeyInput::event values.
inline constexpr uint8_t kKeyEventClick = 0;
inline constexpr uint8_t kKeyEventRelease = 1;
inline constexpr uint8_t kKeyEventPress = 2;

// The width of the focus frame both draw around their rectangle.
inline constexpr uint8_t kFocusFrameWidth = 2;

} // namespace tavi
