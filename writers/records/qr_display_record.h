#pragma once
// The record of a QR display (type 0x17). A shared display ends after its
// source id; the others carry the maximum length, the text count and the
// text. textCount, when set, is written in place of the text's length, for
// records whose count says more than they hold.

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"

namespace tavi::test {

struct QrDisplayRecord {
    uint16_t id = 0;
    RecordRect rect;
    uint8_t leaveMargins = 0;
    uint16_t lightColor = 0xFFFF;
    uint16_t darkColor = 0x0000;
    uint8_t sharedText = 0;
    uint16_t sourceId = 0;
    uint16_t maxLength = 200;
    std::vector<uint8_t> text;
    std::optional<uint16_t> textCount;
};

std::vector<uint8_t> QrDisplayRecordFrame(const QrDisplayRecord& r);

} // namespace tavi::test
