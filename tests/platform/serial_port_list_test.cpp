// The serial ports the dialog offers, read from a fake /dev and /sys laid out
// as the kernel and udev lay them out: ports with hardware behind them (not
// the ghost ttyS ports, not virtual consoles, not a port without its node),
// in kind and number order, each with its stable by-id names and a USB
// adapter's maker and product.

#include "platform/serial_port_list.h"
#include "platform/sysfs_usb.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace tavi {

void PrintTo(const SerialPortEntry& entry, std::ostream* os)
{
    *os << entry.path << " [" << entry.description << "]";
}

bool operator==(const SerialPortEntry& a, const SerialPortEntry& b)
{
    return a.path == b.path && a.description == b.description;
}

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& value)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << value << "\n";
}

// A fake machine: device folders under sys/devices, their tty class links,
// driver links, USB attributes, and the nodes and by-id links under dev.
class FakeMachine {
public:
    fs::path Dev() const { return folder_.path / "dev"; }
    SerialPortRoots Roots() const { return {Dev().string(), (folder_.path / "sys").string()}; }

    // A tty below the device folder `device` (relative to sys/devices); a
    // driver is bound to that device unless driver is empty; type is the
    // serial core's UART type attribute, none when empty.
    void AddTty(const std::string& name, const std::string& device, const std::string& driver,
                const std::string& type, bool node = true)
    {
        const fs::path sys = folder_.path / "sys";
        const fs::path deviceFolder = sys / "devices" / device;
        const fs::path ttyFolder = deviceFolder / "tty" / name;
        fs::create_directories(ttyFolder);
        if (!driver.empty()) {
            fs::create_directories(sys / "bus/drivers" / driver);
            fs::create_directory_symlink(sys / "bus/drivers" / driver, deviceFolder / "driver");
            fs::create_directory_symlink(deviceFolder, ttyFolder / "device");
        }
        if (!type.empty())
            Write(ttyFolder / "type", type);
        fs::create_directories(sys / "class/tty");
        fs::create_directory_symlink(ttyFolder, sys / "class/tty" / name);
        if (node)
            Write(Dev() / name, "");
    }

    void AddUsbDevice(const std::string& device, const std::string& vendor, const std::string& product,
                      const std::string& manufacturer, const std::string& productName)
    {
        const fs::path folder = folder_.path / "sys/devices" / device;
        Write(folder / "idVendor", vendor);
        Write(folder / "idProduct", product);
        Write(folder / "manufacturer", manufacturer);
        Write(folder / "product", productName);
    }

    void AddById(const std::string& name, const std::string& target)
    {
        fs::create_directories(Dev() / "serial/by-id");
        fs::create_symlink("../../" + target, Dev() / "serial/by-id" / name);
    }

private:
    test::ScratchFolder folder_;
};

TEST(SerialPortList, PortsWithHardwareInOrderWithTheirStableNames)
{
    FakeMachine m;
    m.AddTty("ttyS0", "pnp0/00:05", "serial", "4");
    m.AddTty("ttyS1", "platform/serial8250", "serial8250", "0");   // a ghost: no UART answered
    m.AddTty("ttyS10", "pci0000:00/0000:00:16.3", "serial", "4");
    m.AddTty("ttyS2", "pnp0/00:06", "serial", "4");
    m.AddTty("tty0", "virtual/tty", "", "");                         // a console: no device
    m.AddTty("ttyS3", "platform/serial8250:0.3", "", "4");           // no driver bound
    m.AddUsbDevice("pci0000:00/usb1/1-2", "0403", "6001", "FTDI", "FT232R USB UART");
    m.AddTty("ttyUSB0", "pci0000:00/usb1/1-2/1-2:1.0/ttyUSB0", "ftdi_sio", "");
    m.AddUsbDevice("pci0000:00/usb1/1-3", "2e8a", "000a", "Raspberry Pi", "Pico");
    m.AddTty("ttyACM0", "pci0000:00/usb1/1-3/1-3:1.0", "cdc_acm", "");
    m.AddTty("ttyUSB1", "pci0000:00/usb1/1-4/1-4:1.0/ttyUSB1", "ch341", "", false); // no node in dev
    m.AddTty("ttyAMA0", "platform/fe201000.serial", "uart-pl011", "83");
    m.AddById("usb-FTDI_FT232R_USB_UART_A1-if00-port0", "ttyUSB0");
    m.AddById("usb-Raspberry_Pi_Pico_E66-if00", "ttyACM0");
    m.AddById("usb-Gone_Adapter-if00-port0", "ttyUSB7");             // a dangling link

    const std::string dev = m.Dev().string() + "/";
    const std::string ftdi = "FTDI FT232R USB UART (0403:6001)";
    const std::string pico = "Raspberry Pi Pico (2e8a:000a)";
    EXPECT_EQ(ListSerialPorts(m.Roots()),
              (std::vector<SerialPortEntry>{{dev + "ttyS0", ""},
                                            {dev + "ttyS2", ""},
                                            {dev + "ttyS10", ""},
                                            {dev + "ttyUSB0", ftdi},
                                            {dev + "serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0", ftdi},
                                            {dev + "ttyACM0", pico},
                                            {dev + "serial/by-id/usb-Raspberry_Pi_Pico_E66-if00", pico},
                                            {dev + "ttyAMA0", ""}}));
}

TEST(SerialPortList, NothingWhereThereIsNoTree)
{
    test::ScratchFolder empty;
    EXPECT_TRUE(ListSerialPorts({(empty.path / "dev").string(), (empty.path / "sys").string()}).empty());
}

TEST(SerialPortList, UsbDescriptionNamesTheMakerOnce)
{
    struct Case {
        UsbDeviceFacts usb;
        const char* description;
    };
    const Case cases[] = {
        {{"0403", "6001", "", "FTDI", "FT232R USB UART"}, "FTDI FT232R USB UART (0403:6001)"},
        {{"10c4", "ea60", "", "Silicon Labs", "Silicon Labs CP2102 USB to UART Bridge Controller"},
         "Silicon Labs CP2102 USB to UART Bridge Controller (10c4:ea60)"},
        {{"1a86", "7523", "", "", "USB Serial"}, "USB Serial (1a86:7523)"},
        {{"1a86", "7523", "", "QinHeng", ""}, "QinHeng (1a86:7523)"},
        {{"1a86", "7523", "", "", ""}, "USB 1a86:7523"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsbDeviceDescription(c.usb), c.description);
}

} // namespace
} // namespace tavi
