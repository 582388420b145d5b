/*
 * Turns a page-data frame into a BodyRecord view over its payload, either from a frame already
 * walked or by laying out a frame at an offset. It then copies a record's common fields, plus
 * fixed defaults, into a control.
 */
#include "controls/body_record.h"

namespace tavi {

std::optional<BodyRecord> ReadBodyRecord(const WalkedFrame& frame)
{
    if (frame.cmd != kBodyRecordCommand)
        return std::nullopt;
    // The walked frame's data excludes the command byte, so LEN is its size plus one; a 10-byte
    // payload gives len 11.
    return BodyRecord{frame.data, uint16_t(frame.data.size() + 1)};
}

std::optional<BodyRecord> ReadBodyRecord(std::span<const uint8_t> bytes, size_t start)
{
    if (start >= bytes.size() || bytes[start] != kFrameStart)
        return std::nullopt;
    FrameLayout layout = ReadFrameLayout(bytes, start, FrameRules::PageData);
    // Only a complete frame whose command byte is 0xE0 yields a record; a truncated or other frame
    // gives none.
    if (layout.status != FrameStatus::Complete || bytes[start + layout.cmdOffset] != kBodyRecordCommand)
        return std::nullopt;
    return BodyRecord{bytes.subspan(start + layout.dataOffset(), layout.dataLength()), layout.len};
}

void StoreCommonFields(CTavi_BodyGlo& body, const BodyRecord& record, const BodyContext& context)
{
    body.Type = record.Type();
    body.BodyID = record.Id();
    body.X0 = record.X0();
    body.Y0 = record.Y0();
    body.X1 = record.X1();
    body.Y1 = record.Y1();
    body.State = kBodyShown;
    body.ReportToMcu = 1;
    body.Page = context.page;
    body.Driver = context.driver;
    body.SystemClock = context.clock;
    body.ResMode = context.resMode;
    body.TouchEnabled = context.touchEnabled ? 1 : 0;
    body.LinkBodyID = kNoBody;
    body.Updated = 0;
}

} // namespace tavi
