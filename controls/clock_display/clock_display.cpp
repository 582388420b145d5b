/*
 * Runs the common lifecycle of the time and date displays: read the tail, then Init; draw the
 * whole text; redraw only when the subclass reports new text; and tick while the clock is
 * followed. The subclass supplies texts and value fields through the protected virtuals, and
 * ShownText keeps the last text so an update knows how long the old text was.
 */
#include "controls/clock_display/clock_display.h"

namespace tavi {

// ---- Build

bool CTavi_ClockDisplay::ReadTail(const BodyRecord& record)
{
    if (!ReadClockTail(record, ClockMode, Format, Look))
        return false;
    Init();
    return true;
}

void CTavi_ClockDisplay::Init()
{
    if (Look.SecondFontId == kNoSecondFont)
        Format = FormatWithoutGbFont(Format);
    ShownText = SampleText();
    State = kBodyShown;
    MarkVectorFont(Look);
    Changed = 0;
}

// ---- Draw and update

void CTavi_ClockDisplay::Draw()
{
    Updated = 0;
    Changed = 0;
    if (IsHidden())
        return;
    HeldFields = 0;
    ShownText = TextAtDraw();
    DrawClockText(*this, Look, ShownText);
}

uint8_t CTavi_ClockDisplay::Update()
{
    Updated = 0;
    if (State != kBodyShown)
        return 0;
    std::optional<std::string> text = TextAtUpdate();
    if (!text)
        return 0;
    // The old length is taken before the text is replaced, so the over-draw can renew the
    // background when the new text is shorter.
    size_t shownLength = ShownText.size();
    ShownText = std::move(*text);
    DrawClockTextOver(*this, Look, ShownText, shownLength);
    Changed = 0;
    return kUpdateDrawn;
}

// ---- Timer

uint32_t CTavi_ClockDisplay::TimerPeriodMs() const
{
    bool followsClock = ClockMode == kClockFollow || ClockMode == kClockHeld;
    return State != kBodyDisabled && followsClock ? kClockTimerMs : 0;
}

BodyEvent CTavi_ClockDisplay::TimerStep(bool covered)
{
    BodyEvent event;
    event.drew = !covered && (Update() & kUpdateDrawn);
    return event;
}

// ---- The control-data page

BodyPanelFacts CTavi_ClockDisplay::PanelFacts() const
{
    return {.subMode = ClockMode, .data = ValueFields()};
}

PanelKindRow ClockPanelRow(uint8_t clockMode, const EditionText& system, const EditionText& user)
{
    if (clockMode == kClockFollow)
        return {.kind = &system};
    return PanelValueRow(user, PanelField::Clock);
}

PanelShownValues ClockPanelShown(const BodyPanelFacts& facts)
{
    if (facts.subMode == kClockFollow)
        return {};
    return {.data = facts.data};
}

} // namespace tavi
