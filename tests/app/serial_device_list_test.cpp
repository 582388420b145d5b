// The serial devices offered by the serial dialog.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/serial_device_list.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// Expected order: the ttyS group first, then ttyUSB, then ttyACM. Within a group, numbers compare
// as numbers, so ttyS2 comes before ttyS10. "tty0" and "null" are left out. Ordinary empty files
// in a temporary folder are enough for the listing.
TEST(SerialDeviceList, GroupsInOrderNumbersNaturallyOthersLeftOut)
{
    QTemporaryDir dir;
    for (const char* name : {"ttyS10", "ttyS2", "ttyACM0", "ttyUSB1", "ttyUSB0", "tty0", "null", "ttyS0"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString d = dir.path() + "/";
    EXPECT_EQ(ListSerialDevices(dir.path()), (QStringList{d + "ttyS0", d + "ttyS2", d + "ttyS10", d + "ttyUSB0",
                                                          d + "ttyUSB1", d + "ttyACM0"}));
}

TEST(SerialDeviceList, ConfiguredPathAddedOnce)
{
    const QStringList devices{"/dev/ttyS0"};
    // The configured path is appended at the end when it is missing. The list comes back unchanged
    // when the path is already present or empty.
    EXPECT_EQ(WithConfiguredDevice(devices, "/dev/pts/4"), (QStringList{"/dev/ttyS0", "/dev/pts/4"}));
    EXPECT_EQ(WithConfiguredDevice(devices, "/dev/ttyS0"), devices);
    EXPECT_EQ(WithConfiguredDevice(devices, QString()), devices);
    // A folder that does not exist yields an empty list, not an error.
    EXPECT_TRUE(ListSerialDevices("/nonexistent-folder").isEmpty());
}

} // namespace
} // namespace tavi::test
