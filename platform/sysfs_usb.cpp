/*
 * Climbs from a sysfs folder to the nearest ancestor that holds idVendor and reads that USB
 * device's attribute files, keeping each one's first line. A missing attribute reads as empty.
 */
#include "platform/sysfs_usb.h"

#include <fstream>

namespace tavi {
namespace {

constexpr int kUsbAncestorLimit = 12;

std::string ReadAttribute(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string value;
    std::getline(in, value);
    return value;
}

} // namespace

std::optional<UsbDeviceFacts> UsbDeviceAbove(const std::filesystem::path& start)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::canonical(start, ec);
    // The walk stops after 12 levels, on a canonicalization or existence-check error, or at the
    // root, which has no relative part.
    for (int up = 0; !ec && up < kUsbAncestorLimit && folder.has_relative_path(); ++up, folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / "idVendor", ec)) {
            return UsbDeviceFacts{ReadAttribute(folder / "idVendor"), ReadAttribute(folder / "idProduct"),
                                  ReadAttribute(folder / "serial"), ReadAttribute(folder / "manufacturer"),
                                  ReadAttribute(folder / "product")};
        }
    }
    return std::nullopt;
}

std::string UsbDeviceDescription(const UsbDeviceFacts& usb)
{
    std::string names = usb.productName;
    // The maker goes in front only if the product name does not already contain it.
    if (!usb.manufacturer.empty() && names.find(usb.manufacturer) == std::string::npos)
        names = names.empty() ? usb.manufacturer : usb.manufacturer + " " + names;
    const std::string numbers = usb.vendor + ":" + usb.product;
    // With no names, vendor 0403 and product 6001 give "USB 0403:6001".
    return names.empty() ? "USB " + numbers : names + " (" + numbers + ")";
}

} // namespace tavi
