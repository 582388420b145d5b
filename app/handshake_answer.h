#pragma once
// The module's identification as the programming page shows it.

#include <QString>

#include "platform/edition.h"
#include "simulator/online/online_protocol.h"

namespace tavi {

// What the programming page's help field shows of a connected module.
QString HandshakeAnswerText(const HandshakeAnswer& answer, Edition edition);

} // namespace tavi
