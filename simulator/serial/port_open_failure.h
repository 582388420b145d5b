#pragma once
// The "Unable to open port" message with its reason: the device path and why
// it did not open, in the edition's language (the system's own texts are
// English; the common cases have words of ours, the rest the system's), and
// for a refused permission the usual remedy: join the device's group.

#include <string>

#include "platform/edition.h"
#include "simulator/serial/com_port.h"

namespace tavi {

// deviceGroup: the group that owns the device file, empty when unknown.
std::string PortOpenFailureText(Edition edition, const std::string& device, const ComOpenAttempt& attempt,
                                const std::string& deviceGroup);

} // namespace tavi
