#pragma once
// The USB device that a device folder under /sys lies below: the nearest
// ancestor folder that holds idVendor, with the attributes the kernel shows
// there.

#include <filesystem>
#include <optional>
#include <string>

namespace tavi {

struct UsbDeviceFacts {
    std::string vendor;       // idVendor, e.g. "0403"
    std::string product;      // idProduct, e.g. "6001"
    std::string serial;       // serial; empty when the device has none
    std::string manufacturer; // the device's own strings, e.g. "FTDI"
    std::string productName;  //   and "FT232R USB UART"; empty when it has none
};

// Follows links; none when the folder is not below a USB device.
std::optional<UsbDeviceFacts> UsbDeviceAbove(const std::filesystem::path& folder);

// "FTDI FT232R USB UART (0403:6001)": the maker and the product as the device
// names them (the maker once), then the numbers.
std::string UsbDeviceDescription(const UsbDeviceFacts& usb);

} // namespace tavi
