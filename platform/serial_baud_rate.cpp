/*
 * Maps a baud number to a standard termios speed code or to the custom path. A custom rate is set
 * through the termios2 ioctls, then read back to check that the driver kept it within 3 percent.
 */
#include "platform/serial_baud_rate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace tavi {
namespace {

struct StandardRate {
    uint32_t baud;
    uint32_t code;
};

constexpr StandardRate kStandardRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

} // namespace

BaudRateChoice ChooseBaudRate(uint32_t baud)
{
    // Baud 0 gets the default choice, Invalid.
    if (baud == 0)
        return {};
    for (const StandardRate& rate : kStandardRates) {
        if (rate.baud == baud)
            return {BaudRateKind::Standard, rate.code};
    }
    // Any other nonzero rate is custom; its speedCode stays 0.
    return {BaudRateKind::Custom, 0};
}

bool BaudRateAccepted(uint32_t asked, uint32_t reported)
{
    uint64_t diff = asked > reported ? asked - reported : reported - asked;
    // Asked 14400 and reported 14300 give diff 100, and 10000 <= 43200, so it is accepted; 64-bit
    // math keeps the products from overflowing.
    return diff * 100 <= uint64_t(asked) * 3;
}

int ApplyCustomBaudRate(int fd, uint32_t baud)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return errno;
    // Clearing the input-speed bits makes the input rate follow the output rate.
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    // BOTHER makes the kernel take the rates from c_ispeed and c_ospeed.
    tio.c_cflag |= BOTHER;
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &tio) != 0)
        return errno;
    // Read back because the driver may round the rate to its divisor.
    struct termios2 back {};
    if (ioctl(fd, TCGETS2, &back) != 0)
        return errno;
    return BaudRateAccepted(baud, back.c_ospeed) ? 0 : EINVAL;
}

} // namespace tavi
