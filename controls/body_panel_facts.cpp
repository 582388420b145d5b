/*
 * Shared panel rules that control types can plug into their BodyPanelRules: show the snapshot's
 * integer or text, show nothing, send 0, or send the integer entry capped at the maximum.
 */
#include "controls/body_panel_facts.h"

namespace tavi {

PanelShownValues PanelShowInteger(const BodyPanelFacts& facts)
{
    return {.integer = int32_t(facts.integer)};
}

PanelShownValues PanelShowText(const BodyPanelFacts& facts)
{
    return {.text = facts.text};
}

PanelShownValues PanelShowNothing(const BodyPanelFacts& facts)
{
    (void)facts;
    return {};
}

std::optional<uint32_t> PanelSendFields(const BodyPanelFacts& facts, PanelEntry& entry)
{
    (void)facts, (void)entry;
    return 0u;
}

std::optional<uint32_t> PanelCutToMaximum(const BodyPanelFacts& facts, PanelEntry& entry)
{
    // The unsigned comparison turns a negative entry into a huge number, so -1 with maximum 100 is
    // cut to 100, and the page then shows 100.
    if (uint32_t(entry.integer) > facts.maximum)
        entry.integer = int32_t(facts.maximum);
    return uint32_t(entry.integer);
}

} // namespace tavi
