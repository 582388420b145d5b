/*
 * Identifies the character device a serial path names by its stat numbers and the USB device above
 * its sysfs node. The comparisons decide whether a device that reappears is the one that was
 * opened.
 */
#include "platform/serial_identity.h"

#include "platform/sysfs_usb.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

namespace tavi {
namespace {

// Unix98 pty slaves (136-143) and the old BSD ones (3).
constexpr uint32_t kPtySlaveMajorFirst = 136;
// With the first major at 136, the check below accepts 136 up to and including 143.
constexpr uint32_t kPtySlaveMajorCount = 8;
constexpr uint32_t kBsdPtySlaveMajor = 3;

class SysfsIdentitySource final : public SerialIdentitySource {
public:
    explicit SysfsIdentitySource(std::string sysRoot) : sysRoot_(std::move(sysRoot)) {}

    std::optional<SerialIdentity> Identify(const std::string& path) const override
    {
        struct stat st {};
        // stat follows links, so a by-id link identifies the node it leads to.
        if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
            return std::nullopt;
        SerialIdentity identity;
        identity.major = ::major(st.st_rdev);
        identity.minor = ::minor(st.st_rdev);
        identity.pseudoTerminal = IsPseudoTerminalMajor(identity.major);
        // The USB fields stay empty when no USB device lies above the node.
        ReadUsbIdentity(identity);
        return identity;
    }

private:
    // The tty's device folder lies below its USB device, which holds idVendor.
    void ReadUsbIdentity(SerialIdentity& identity) const
    {
        // For example, major 4 and minor 64 give sysRoot/dev/char/4:64.
        const std::filesystem::path link = std::filesystem::path(sysRoot_) / "dev" / "char" /
                                           (std::to_string(identity.major) + ":" + std::to_string(identity.minor));
        if (std::optional<UsbDeviceFacts> usb = UsbDeviceAbove(link)) {
            identity.usbVendor = usb->vendor;
            identity.usbProduct = usb->product;
            identity.usbSerial = usb->serial;
        }
    }

    std::string sysRoot_;
};

} // namespace

bool IsPseudoTerminalMajor(uint32_t major)
{
    return major == kBsdPtySlaveMajor || (major >= kPtySlaveMajorFirst && major < kPtySlaveMajorFirst + kPtySlaveMajorCount);
}

std::unique_ptr<SerialIdentitySource> MakeSysfsIdentitySource(std::string sysRoot)
{
    return std::make_unique<SysfsIdentitySource>(std::move(sysRoot));
}

bool SameSerialDevice(const SerialIdentity& opened, const SerialIdentity& now)
{
    // Comparing vendors first keeps a USB adapter from matching a non-USB device, while two empty
    // vendors fall through to the minor.
    if (opened.major != now.major || opened.usbVendor != now.usbVendor)
        return false;
    // Two adapters without a serial number match whenever vendor and product agree, since both
    // serials are empty.
    if (!opened.usbVendor.empty())
        return opened.usbProduct == now.usbProduct && opened.usbSerial == now.usbSerial;
    return opened.minor == now.minor;
}

bool MayReopenSerialDevice(const SerialIdentity& opened, const SerialIdentity& now)
{
    // Only the opened side is checked: a pseudo-terminal opened once is never reopened, whatever
    // now shows.
    return !opened.pseudoTerminal && SameSerialDevice(opened, now);
}

} // namespace tavi
