#pragma once
// The serial ports of the machine, as the kernel shows them under /sys: every
// tty with a driver behind it, a built-in port (one with a UART type) only
// when a UART was found there, so not the ghost ttyS ports a PC kernel makes;
// each followed by the stable names udev gives it in /dev/serial/by-id, and
// for a USB adapter with its maker and product.

#include <string>
#include <vector>

namespace tavi {

struct SerialPortEntry {
    std::string path;        // "/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"
    std::string description; // "FTDI FT232R USB UART (0403:6001)"; empty when nothing is known
};

// Where the device nodes and the kernel's device tree are: tests give folders of their own.
struct SerialPortRoots {
    std::string dev = "/dev";
    std::string sys = "/sys";
};

// ttyS, ttyUSB and ttyACM first, then the other kinds (ttyAMA, ...), each by
// number (ttyS2 before ttyS10); a port's by-id names right after it, by name.
std::vector<SerialPortEntry> ListSerialPorts(const SerialPortRoots& roots = {});

} // namespace tavi
