/*
 * Answers the control-data page from the live view at each call. Counts and snapshots come from
 * the view's body list, and names and ranges come from its page records. An index out of range
 * gives an empty result.
 */
#include "simulator/body_query.h"

#include <algorithm>

#include "platform/text_codec.h"
#include "simulator/simulate_view.h"

namespace tavi {

std::string PageNameOf(std::span<const uint8_t> header)
{
    // The field is the header's first kPageNameMax bytes, or the whole header if it is shorter. A
    // name without a NUL takes all of them.
    std::span<const uint8_t> field = header.first(std::min(header.size(), kPageNameMax));
    auto end = std::find(field.begin(), field.end(), uint8_t(0));
    std::span<const uint8_t> name(field.begin(), end);
    return GbkToUtf8(name).value_or(std::string());
}

size_t ViewBodyQuery::BodyCount() const
{
    return view_.Bodies().size();
}

std::optional<BodySnapshot> ViewBodyQuery::Describe(size_t index) const
{
    if (index >= view_.Bodies().size())
        return std::nullopt;
    const CTavi_BodyGlo& body = *view_.Bodies()[index];
    return BodySnapshot{body.BodyID, body.Type, body.Page, body.PanelFacts(), body.Class()};
}

uint16_t ViewBodyQuery::PageCount() const
{
    return view_.PageCount();
}

std::string ViewBodyQuery::PageName(uint16_t page) const
{
    if (page >= view_.PageCount())
        return {};
    return PageNameOf(view_.PageRecordAt(page).header);
}

uint16_t ViewBodyQuery::CurrentPage() const
{
    return view_.CurrentPage();
}

PageRange ViewBodyQuery::RangeOfPage(uint16_t page) const
{
    if (page >= view_.PageCount())
        return {};
    const PageRecord& record = view_.PageRecordAt(page);
    // A page whose firstBody is kNoIndex has no controls and gives the range {0, 0}.
    if (record.firstBody == kNoIndex)
        return {};
    return {record.firstBody, record.bodyCount};
}

} // namespace tavi
