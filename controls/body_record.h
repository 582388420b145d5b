#pragma once
// A control record of the page data: a module frame with command 0xE0 whose
// payload starts with the fields every control has. Every field is read
// through the bounded reader over the payload, so what lies past the record
// reads as 0 and nothing beyond it (nor beyond the page) is ever read.

#include <cstdint>
#include <optional>
#include <span>

#include "controls/body_directory.h"
#include "controls/body_glo.h"
#include "controls/popup_inputs.h"
#include "platform/byte_reader.h"
#include "resource/module_packet.h"

namespace tavi {

// Payload offsets of the common fields (big-endian).
inline constexpr size_t kRecordType = 0;
inline constexpr size_t kRecordBodyId = 1;
inline constexpr size_t kRecordX0 = 3;
inline constexpr size_t kRecordY0 = 5;
inline constexpr size_t kRecordX1 = 7;
inline constexpr size_t kRecordY1 = 9;
inline constexpr size_t kRecordTail = 11;

struct BodyRecord {
    std::span<const uint8_t> payload; // the LEN - 1 bytes after the command
    uint16_t len = 0;                 // LEN as the frame gives it; tail fields test it

    ByteReader Reader() const { return ByteReader(payload); }
    // The record holds the field of width bytes at offset (optional tail fields).
    bool Has(size_t offset, size_t width) const { return payload.size() >= offset + width; }
    uint8_t Type() const { return Reader().U8At(kRecordType); }
    uint16_t Id() const { return Reader().U16BeAt(kRecordBodyId); }
    int32_t X0() const { return Reader().U16BeAt(kRecordX0); }
    int32_t Y0() const { return Reader().U16BeAt(kRecordY0); }
    int32_t X1() const { return Reader().U16BeAt(kRecordX1); }
    int32_t Y1() const { return Reader().U16BeAt(kRecordY1); }
};

// The record of a walked frame; none when its command is not 0xE0.
std::optional<BodyRecord> ReadBodyRecord(const WalkedFrame& frame);
// The record whose 0x55 is at start; none when no whole frame with command
// 0xE0 and end byte 0xAA lies there (the checksum is not checked).
std::optional<BodyRecord> ReadBodyRecord(std::span<const uint8_t> bytes, size_t start = 0);

// What the view hands to every control it builds.
struct BodyContext {
    CTavi_BackBMPDriver* driver = nullptr;
    uint16_t page = 0;
    uint8_t resMode = 0;
    uint8_t touchEnabled = 0; // any nonzero value is stored as 1
    const Clock* clock = nullptr;     // the view's clock, which the clock displays read
    BodyDirectory* bodies = nullptr;  // the view's controls; none outside a view
    const PopupInputs* popups = nullptr; // the view's pop-up inputs; none outside a view
};

// Stores the common fields and the defaults: State 1, ReportToMcu 1, no link,
// not updated, the page, driver, resource mode, touch flag and clock of the context.
void StoreCommonFields(CTavi_BodyGlo& body, const BodyRecord& record, const BodyContext& context);

} // namespace tavi
