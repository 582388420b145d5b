#pragma once
// How a baud rate is set on Linux: a standard rate through its termios speed
// code, any other (14400, 56000, 128000, 256000, ...) through the kernel's
// custom-rate interface. Kept apart because that interface's header clashes
// with <termios.h>.

#include <cstdint>

namespace tavi {

enum class BaudRateKind { Standard, Custom, Invalid };

struct BaudRateChoice {
    BaudRateKind kind = BaudRateKind::Invalid;
    uint32_t speedCode = 0; // the termios Bxxx value of a standard rate
};

BaudRateChoice ChooseBaudRate(uint32_t baud);

// True when the rate the device reports is close enough to the one asked for
// (a UART tolerates a few percent; drivers round custom rates to their divisor).
bool BaudRateAccepted(uint32_t asked, uint32_t reported);

// Sets a custom rate on an open tty, both directions; 0 or an errno (EINVAL
// when the device keeps a rate too far from the one asked for).
int ApplyCustomBaudRate(int fd, uint32_t baud);

} // namespace tavi
