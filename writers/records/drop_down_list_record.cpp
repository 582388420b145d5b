/*
 * Builds the 0x25 record: the fixed fields, a count byte that defaults to the number of items, the
 * item strings, then the optional trailing fields.
 */
#include "writers/records/drop_down_list_record.h"

#include "resource/module_packet.h"

namespace tavi::test {
namespace {

constexpr uint8_t kDropDownListType = 0x25;
constexpr uint8_t kRecordCommand = 0xE0;

std::vector<uint8_t> ItemBytes(const DropDownListRecord& r)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < r.items.size(); ++i) {
        bytes.insert(bytes.end(), r.items[i].begin(), r.items[i].end());
        // Every item but the last is NUL-ended; the last one is NUL-ended only when lastItemEnded
        // is set.
        if (r.lastItemEnded || i + 1 < r.items.size())
            bytes.push_back(0);
    }
    return bytes;
}

} // namespace

std::vector<uint8_t> DropDownListRecordFrame(const DropDownListRecord& r)
{
    RecordPayload p(kDropDownListType, r.id, r.rect);
    p.U8(r.touchLook).U8(r.frameKind).U16(r.frameColor).U16(r.backColor).U16(r.secondFont).U16(r.font);
    p.U16(r.textColor).U16(r.listFrameColor).U16(r.listBackColor).U16(r.itemBackColor).U8(r.align);
    p.U8(r.itemCount.value_or(uint8_t(r.items.size()))).Bytes(ItemBytes(r));
    // An unterminated last item ends the record, so the trailing fields are not written at all.
    if (r.lastItemEnded) {
        p.U16(r.link, 0xFFFF).U8(r.report, 1).U8(r.vectorFlag).U16(r.vectorSize).U8(r.initialIndex, 255);
        p.U8(r.pitchFromHeight);
    }
    return EncodeFrame(kRecordCommand, p.Payload());
}

} // namespace tavi::test
