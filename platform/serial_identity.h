#pragma once
// Which device a serial path names, so that a watch can tell the device it
// opened coming back from another one that took the same name: the character
// device's numbers and, for a USB serial adapter, the USB vendor, product and
// serial number as the kernel shows them under /sys.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavi {

struct SerialIdentity {
    uint32_t major = 0;
    uint32_t minor = 0;
    bool pseudoTerminal = false; // a pty slave: its number is reused, it never comes back
    std::string usbVendor;       // idVendor, e.g. "0403"; empty when not on USB
    std::string usbProduct;      // idProduct
    std::string usbSerial;       // serial; empty when the adapter has none
};

class SerialIdentitySource {
public:
    virtual ~SerialIdentitySource() = default;
    // The device the path names (links followed); none when the path names no
    // character device.
    virtual std::optional<SerialIdentity> Identify(const std::string& path) const = 0;
};

// A pseudo-terminal's slave side, by its device's major number.
bool IsPseudoTerminalMajor(uint32_t major);

// Reads the USB identity below sysRoot ("/sys" on a running system).
std::unique_ptr<SerialIdentitySource> MakeSysfsIdentitySource(std::string sysRoot = "/sys");

// The same device: the same major number, and for a USB adapter the same
// vendor, product and serial (its minor follows the order of plugging), else
// the same minor.
bool SameSerialDevice(const SerialIdentity& opened, const SerialIdentity& now);

// The watch may reopen a device that went away only when it is the same one
// and can come back: a pseudo-terminal never does.
bool MayReopenSerialDevice(const SerialIdentity& opened, const SerialIdentity& now);

} // namespace tavi
