#pragma once
// The simulator modes, the view's own timer ids and the state of a menu item
// as the view's update handlers give it.

#include <cstdint>

namespace tavi {

// SimulatorMode: who plays the module on the serial line.
inline constexpr uint8_t kSimulatorSoft = 0;      // the PC plays the module, the MCU is on the line
inline constexpr uint8_t kSimulatorUsbDebug = 1;  // the PC plays the MCU over the module's USB port
inline constexpr uint8_t kSimulatorUartDebug = 2; // the PC plays the MCU over the module's UART

// The view's own timers (0 text cursor and 1 file watch stand beside the view).
inline constexpr uint32_t kTimerHandshake = 2;
inline constexpr uint32_t kTimerPortWatch = 12;
inline constexpr uint32_t kHandshakeTickMs = 5;
inline constexpr uint32_t kPortWatchPeriodMs = 300;
// Every id from here on is the timer of the control with that BodyID.
inline constexpr uint32_t kFirstBodyTimer = 100;

// The identification request: one every 50 ticks of timer 2, at most 50 of them.
inline constexpr uint32_t kHandshakeTicksPerRequest = 50;
inline constexpr uint32_t kHandshakeMaxRequests = 50;
inline constexpr uint8_t kHandshakeTimedOut = 255;

struct MenuItemState {
    bool enabled = true;
    bool checked = false;
};

} // namespace tavi
