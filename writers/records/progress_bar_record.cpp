/*
 * Builds a progress bar record frame. It writes the fixed fields, then the optional link and value
 * box, gap zero bytes, and the report flag.
 */
#include "writers/records/progress_bar_record.h"

namespace tavi::test {

std::vector<uint8_t> ProgressBarRecordFrame(const ProgressBarRecord& r)
{
    RecordPayload p(0x10, r.id, r.rect);
    p.U8(r.direction).U8(r.style).U8(r.margins).U16(r.frameColor).U16(r.background).U16(r.fill).U16(r.max);
    // A set valueBox always brings a link word before it, 0xFFFF when no link is given, so the
    // value box keeps its place.
    if (r.link || r.valueBox)
        p.U16(r.link.value_or(0xFFFF));
    if (r.valueBox)
        p.U16(*r.valueBox);
    if (r.gap)
        p.Bytes(std::vector<uint8_t>(r.gap, 0));
    p.U8(r.report);
    return p.Frame();
}

} // namespace tavi::test
