#pragma once
// The serial devices of the machine, for the port list of the serial dialog.

#include <QString>
#include <QStringList>

namespace tavi {

// The entries of folder named ttyS*, ttyUSB* and ttyACM*, as full paths, in
// that group order and by number within a group (ttyS2 before ttyS10).
QStringList ListSerialDevices(const QString& folder = QStringLiteral("/dev"));

// The list with the configured path added at its end when it is missing; an
// empty path adds nothing.
QStringList WithConfiguredDevice(QStringList devices, const QString& configured);

} // namespace tavi
