#pragma once
// The view's timers by id, and their periods. Ids below 100 are the view's
// own; every id from kFirstBodyTimer on is the timer of the control whose
// BodyID it is, so a control with a smaller id runs no timer.

#include <cstdint>

namespace tavi {

enum ViewTimer : uint32_t {
    kTimerTextCursor = 0,
    kTimerFileWatch = 1,
    kTimerHandshake = 2,  // the UART identification resend
    kTimerPortReopen = 3, // the second between closing the port and opening it again
    kTimerPortCloseWait = 4, // an opening that waits until its device's last close is done
    kTimerPortWatch = 12, // the serial device's presence
    kFirstBodyTimer = 100,
};

inline constexpr uint32_t kTextCursorPeriodMs = 500;
inline constexpr uint32_t kFileWatchPeriodMs = 2000;
inline constexpr uint32_t kHandshakeTickMs = 5;
inline constexpr uint32_t kPortWatchPeriodMs = 300;
inline constexpr uint32_t kPortReopenWaitMs = 1000;
inline constexpr uint32_t kPortCloseLookMs = 100;

} // namespace tavi
