#pragma once
// The programming page's summary of the open resource file.

#include <QString>

#include "platform/edition.h"
#include "resource/resource_format.h"

namespace tavi {

// Lines end in "\r\n" except the last (the touch text with the mode caption).
QString ResourceSummaryText(const ResourceSummary& summary, Edition edition);

} // namespace tavi
