// The control factory: every control of one page, built from its records.

#include <algorithm>

#include "controls/body_record.h"
#include "platform/byte_reader.h"
#include "resource/simulate_doc.h"
#include "simulator/page_walk.h"
#include "simulator/page_engine.h"

namespace tavi {
namespace {

// Value-box pairs (box id, bar id) waiting for their box on the page being built.
constexpr size_t kMaxPendingValueBoxes = 100;
// List indices are u16 with 0xFFFF meaning none.
constexpr size_t kMaxBodies = 0xFFFF;

} // namespace

std::span<const uint8_t> PageEngine::PageBytes(uint16_t page) const
{
    if (!ctx_.doc || page >= pageCount_)
        return {};
    const GuiPageEntry& entry = ctx_.doc->Page(page);
    std::span<const uint8_t> area = ctx_.doc->PageData();
    if (entry.offset >= area.size())
        return {};
    return area.subspan(entry.offset, std::min<uint64_t>(entry.length, area.size() - entry.offset));
}

void PageEngine::BuildPageBodies(uint16_t page)
{
    if (page >= pageCount_)
        return;
    std::span<const uint8_t> bytes = PageBytes(page);
    PageRecord& record = pages_[page];
    ByteReader(bytes).CopyAt(0, record.header);
    record.firstBody = uint16_t(bodies_.size());
    record.bodyCount = 0;
    BodyContext context{&driver_, page, ctx_.module.resMode, ctx_.module.touchEnabled, &ctx_.clock, this, &popups_};
    std::vector<std::pair<uint16_t, uint16_t>> pending;
    WalkPageFrames(bytes, [&](const WalkedFrame& frame) {
        std::optional<BodyRecord> body = ReadBodyRecord(frame);
        if (!body || bodies_.size() >= kMaxBodies)
            return;
        std::unique_ptr<CTavi_BodyGlo> made = BuildBody(ctx_.bodyClasses, *body, context);
        if (!made)
            return;
        PairValueBox(*made, pending);
        bodies_.push_back(std::move(made));
        ++record.bodyCount;
    });
}

// A control whose value another shows (a bar and its value box) marks that
// control at once when it was built before it (on any page), else it leaves
// the pair for a control built later on this page.
void PageEngine::PairValueBox(CTavi_BodyGlo& body, std::vector<std::pair<uint16_t, uint16_t>>& pending)
{
    uint16_t shownBy = body.ValueShownBy();
    if (shownBy != kNoBody) {
        CTavi_BodyGlo* box = FindBody(shownBy);
        if ((!box || !box->ShowValueOf(body.BodyID)) && pending.size() < kMaxPendingValueBoxes)
            pending.emplace_back(shownBy, body.BodyID);
        return;
    }
    auto pair = std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.first == body.BodyID; });
    if (pair != pending.end())
        body.ShowValueOf(pair->second);
}

} // namespace tavi
