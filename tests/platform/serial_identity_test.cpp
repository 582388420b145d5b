// Which device a serial path names: the character device's numbers, a
// pseudo-terminal recognised as one, a USB adapter's vendor, product and serial
// read from /sys (here from a fake /sys tree), and the rule that says whether
// the device that comes back under a name is the one that went away.

#include "platform/serial_identity.h"

#include "tests/support/pty_pair.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tavi {
namespace {

namespace fs = std::filesystem;

using test::ScratchFolder;

void WriteAttribute(const fs::path& file, const std::string& value)
{
    std::ofstream(file) << value << "\n";
}

TEST(SerialIdentity, APathNamesACharacterDeviceFollowingLinks)
{
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ScratchFolder folder;
    auto source = MakeSysfsIdentitySource((folder.path / "sys").string());

    std::optional<SerialIdentity> ptyIdentity = source->Identify(pty.slavePath());
    ASSERT_TRUE(ptyIdentity);
    EXPECT_TRUE(ptyIdentity->pseudoTerminal);
    EXPECT_TRUE(ptyIdentity->usbVendor.empty());

    const fs::path link = folder.path / "ttyMCU";
    fs::create_symlink(pty.slavePath(), link);
    std::optional<SerialIdentity> linked = source->Identify(link.string());
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->minor, ptyIdentity->minor);

    std::optional<SerialIdentity> null = source->Identify("/dev/null");
    ASSERT_TRUE(null);
    EXPECT_EQ(null->major, 1u);
    EXPECT_EQ(null->minor, 3u);
    EXPECT_FALSE(null->pseudoTerminal);

    WriteAttribute(folder.path / "plain", "x");
    for (const std::string& none : {std::string(), std::string("/dev/tavi-no-such-port"), (folder.path / "plain").string(),
                                    folder.path.string()})
        EXPECT_FALSE(source->Identify(none)) << none;
}

// /sys/dev/char/MAJ:MIN leads into the tty's folder below its USB device,
// whose idVendor, idProduct and serial name the adapter.
TEST(SerialIdentity, AUsbAdapterIsNamedByItsUsbDevice)
{
    ScratchFolder folder;
    const fs::path sys = folder.path / "sys";
    const fs::path usb = sys / "devices/pci0000:00/0000:00:14.0/usb1/1-2";
    const fs::path tty = usb / "1-2:1.0/ttyUSB0/tty/ttyUSB0";
    fs::create_directories(tty);
    WriteAttribute(usb / "idVendor", "0403");
    WriteAttribute(usb / "idProduct", "6001");
    WriteAttribute(usb / "serial", "A10K3XYZ");
    fs::create_directories(sys / "dev/char");
    // /dev/null stands in for the adapter's device node: its numbers are 1:3.
    fs::create_directory_symlink("../../devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0",
                                 sys / "dev/char/1:3");

    std::optional<SerialIdentity> identity = MakeSysfsIdentitySource(sys.string())->Identify("/dev/null");
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->usbVendor, "0403");
    EXPECT_EQ(identity->usbProduct, "6001");
    EXPECT_EQ(identity->usbSerial, "A10K3XYZ");
    EXPECT_FALSE(identity->pseudoTerminal);
}

SerialIdentity Usb(uint32_t minor, const char* serial)
{
    return {188, minor, false, "0403", "6001", serial};
}

TEST(SerialIdentity, SameDeviceAndReopening)
{
    const SerialIdentity pty{136, 4, true, "", "", ""};
    const SerialIdentity ttyS0{4, 64, false, "", "", ""};
    struct Case {
        const char* name;
        SerialIdentity opened;
        SerialIdentity now;
        bool same;
        bool reopen;
    };
    const Case cases[] = {
        {"the same adapter on another minor", Usb(0, "A1"), Usb(1, "A1"), true, true},
        {"another adapter of the same make", Usb(0, "A1"), Usb(0, "B2"), false, false},
        {"another make", Usb(0, "A1"), {188, 0, false, "10c4", "ea60", "A1"}, false, false},
        {"a built-in port", ttyS0, ttyS0, true, true},
        {"another built-in port", ttyS0, {4, 65, false, "", "", ""}, false, false},
        {"a pseudo-terminal is never reopened", pty, pty, true, false},
        {"another pseudo-terminal", pty, {136, 5, true, "", "", ""}, false, false},
        {"another driver", ttyS0, {166, 64, false, "", "", ""}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameSerialDevice(c.opened, c.now), c.same);
        EXPECT_EQ(MayReopenSerialDevice(c.opened, c.now), c.reopen);
    }
}

} // namespace
} // namespace tavi
