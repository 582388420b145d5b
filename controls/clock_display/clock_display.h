#pragma once
// CTavi_ClockDisplay: what the time and date displays (types 0x13, 0x14)
// share. Both read the same record tail, keep a clock mode, a format, the
// look of their text, the text shown, a redraw mark and the fields a value
// operation holds; both draw their whole text, then on an update draw the
// new text over the old, and their page ticks them every 200 ms while they
// follow the clock. A display says only what its text is: at a full draw,
// at an update (or that nothing changed), and as the sample shown before
// the first draw.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "controls/body_glo.h"
#include "controls/body_panel_facts.h"
#include "controls/body_record.h"
#include "controls/clock_display/clock_text.h"
#include "controls/text_box.h"

namespace tavi {

class CTavi_ClockDisplay : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);
    // The format falls back where no GB2312 font is given, the sample text is
    // shown, and a vector size marks the first font.
    void Init() override;
    void Draw() override;
    uint8_t Update() override;
    // 200 ms in clock modes 0 and 2 unless the display is disabled.
    uint32_t TimerPeriodMs() const override;
    // Covered by a pop-up, the display waits for its next tick.
    BodyEvent TimerStep(bool covered) override;
    BodyPanelFacts PanelFacts() const override;
    uint8_t FrameWidth() const override { return FrameKindWidth(Look.FrameKind); }

    uint8_t GetClockMode() const { return ClockMode; }
    uint8_t GetFormat() const { return Format; }
    const ClockTextLook& GetLook() const { return Look; }
    const std::string& GetShownText() const { return ShownText; }
    // The fields a value operation holds (the displays' kHeld bits).
    uint8_t GetHeldFields() const { return HeldFields; }
    // A redraw is pending.
    bool IsChanged() const { return Changed != 0; }

protected:
    // The format shown when the record gives no GB2312 font.
    virtual uint8_t FormatWithoutGbFont(uint8_t format) const = 0;
    // Init's text, shown until the first draw.
    virtual std::string SampleText() const = 0;
    // The text of a full draw, taking the clock's values where the mode follows it.
    virtual std::string TextAtDraw() = 0;
    // The text of an update; none when nothing changed.
    virtual std::optional<std::string> TextAtUpdate() = 0;
    // Hour, minute and second, or year, month and day.
    virtual std::array<uint16_t, 3> ValueFields() const = 0;

    void MarkChanged() { Changed = 1; }
    void HoldFields(uint8_t bits) { HeldFields |= bits; }

private:
    uint8_t ClockMode = kClockSet;
    uint8_t Format = 0;
    ClockTextLook Look;
    std::string ShownText;
    uint8_t Changed = 0;
    uint8_t HeldFields = 0;
};

// The control-data page: a display that follows the clock (mode 0) shows
// only its kind; the others take Data1-Data3 as their three fields.
PanelKindRow ClockPanelRow(uint8_t clockMode, const EditionText& system, const EditionText& user);
PanelShownValues ClockPanelShown(const BodyPanelFacts& facts);

} // namespace tavi
