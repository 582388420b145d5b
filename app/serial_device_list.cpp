/*
 * Lists the serial device paths of a folder group by group, in the order ttyS, ttyUSB, ttyACM,
 * with each group sorted by the number after its prefix. WithConfiguredDevice then appends a
 * configured path that the listing lacks.
 */
#include "app/serial_device_list.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace tavi {
namespace {

constexpr const char* kDeviceGroups[] = {"ttyS", "ttyUSB", "ttyACM"};

// The number after the group's prefix; names with other tails sort after.
qint64 DeviceNumber(const QString& name, qsizetype prefixLength)
{
    bool ok = false;
    const qint64 number = name.mid(prefixLength).toLongLong(&ok);
    // An empty or non-numeric tail gives the largest value, so such names sort after every
    // numbered one: ttyUSB3 comes before ttyUSB_x.
    return ok ? number : std::numeric_limits<qint64>::max();
}

QStringList DevicesOfGroup(const QDir& dir, const QString& prefix)
{
    // QDir::System is included because device nodes are not regular files; the pattern is the
    // prefix followed by any tail.
    QStringList names = dir.entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const qint64 na = DeviceNumber(a, prefix.size());
        const qint64 nb = DeviceNumber(b, prefix.size());
        // Names with equal numbers, such as two non-numeric tails, fall back to string order. By
        // number ttyS2 comes before ttyS10, where string order alone would put it after.
        return na != nb ? na < nb : a < b;
    });
    QStringList paths;
    for (const QString& name : names) {
        paths.append(dir.filePath(name));
    }
    return paths;
}

} // namespace

QStringList ListSerialDevices(const QString& folder)
{
    const QDir dir(folder);
    QStringList devices;
    for (const char* prefix : kDeviceGroups) {
        devices += DevicesOfGroup(dir, QLatin1String(prefix));
    }
    return devices;
}

QStringList WithConfiguredDevice(QStringList devices, const QString& configured)
{
    if (!configured.isEmpty() && !devices.contains(configured)) {
        devices.append(configured);
    }
    return devices;
}

} // namespace tavi
