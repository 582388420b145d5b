#pragma once
// The simulator modes and the state of a menu item as the view's update
// handlers give it; the timer ids are in view_timer_ids.h.

#include <cstdint>

#include "simulator/view_timer_ids.h"

namespace tavi {

// SimulatorMode: who plays the module on the serial line.
inline constexpr uint8_t kSimulatorSoft = 0;      // the PC plays the module, the MCU is on the line
inline constexpr uint8_t kSimulatorUsbDebug = 1;  // the PC plays the MCU over the module's USB port
inline constexpr uint8_t kSimulatorUartDebug = 2; // the PC plays the MCU over the module's UART

// The identification request: one every 50 ticks of timer 2, at most 50 of them.
inline constexpr uint32_t kHandshakeTicksPerRequest = 50;
inline constexpr uint32_t kHandshakeMaxRequests = 50;
inline constexpr uint8_t kHandshakeTimedOut = 255;

struct MenuItemState {
    bool enabled = true;
    bool checked = false;
};

} // namespace tavi
