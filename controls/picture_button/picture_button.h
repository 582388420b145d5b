#pragma once
// CTavi_BodyBitmapButton (type 0x21): a button drawn from resource pictures
// (up, down and an optional disabled picture). A push button, a toggle switch
// or a radio toggle, worked by touch or by the module keys (focus and Enter;
// the click's release comes on its 300 ms key timer). The pressed look is a
// picture swap, an inverted frame or an inverted inside. In merge mode it
// keeps the page background under itself and writes itself into the page
// background buffer (255), so that controls restoring the page under
// themselves see the button as part of the page.
//
// SetState and GetState are the toggle state's, as the module names them;
// the view sets the common State through the base class.

#include <cstdint>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/press_state.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyPictureButton = 0x21;

inline constexpr uint8_t kButtonToggle = 0;
inline constexpr uint8_t kButtonRadio = 4;
inline constexpr uint8_t kButtonNoState = 0xFF;

class CTavi_BodyBitmapButton : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t OnTouch(TouchEvent& touch) override;
    BodyEvent TouchResult(uint8_t result, const TouchEvent& touch) override;
    uint16_t SetFocus(bool on, uint8_t numberKeyMode) override;
    uint16_t OnKey(const KeyInput& key) override;
    BodyEvent KeyResult(uint16_t result) override;
    uint8_t Update() override;
    BodyEvent TimerStep(bool covered) override;
    uint8_t RestoreBackground() override;

    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<uint8_t> ToggleState() const override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;

    bool ShowsFocus() const override { return PressState == kPressHeld; }
    bool InMergeMode() const override { return MergeMode == 1; }
    bool BackgroundChanged() const override { return BackgroundMark != 0; }
    void ClearBackgroundChanged() override { BackgroundMark = 0; }
    void FreeBackground() override;
    bool RedrawEnabledLook() override { return DrawEnableState() != 0; }

    // Toggle kinds: stores a different state and marks a redraw; false when
    // nothing changed (a push button, or the same state).
    bool SetState(uint8_t state);
    // The toggle state; 0xFF for a push button.
    uint8_t GetState() const { return IsPushButton() ? kButtonNoState : ToggleValue; }
    uint8_t IsPushButton() const { return Kind != kButtonToggle && Kind != kButtonRadio; }
    // Redraw after State changed between 0 and 1; 0 when nothing was drawn.
    uint8_t DrawEnableState();
    // The pressed (true) or released look.
    void DrawState(bool pressed);

    // ---- State, read-only

    uint16_t GetDisabledPicture() const { return DisabledPicture; }
    uint8_t GetPressState() const { return PressState; }
    uint8_t GetTransparent() const { return Transparent; }

private:
    bool IsOn() const { return ToggleValue != 0; }
    bool IsRadioOn() const { return Kind == kButtonRadio && IsOn(); }
    void Switch() { ToggleValue = IsOn() ? 0 : 1; }
    uint16_t CurrentPicture() const;
    uint8_t LookNibble() const { return Look & 0x0F; }
    bool IsInvertedLook() const;
    bool DisabledPictureUsable() const;
    void SaveBackground();
    void PutBackground();
    void DrawPictureItem(uint16_t item, bool putBack, uint8_t transparent);
    void MergeCopy();
    void InvertLook();
    uint8_t CompleteClick(TouchEvent& touch);
    uint8_t ReleaseCode() const;
    uint8_t PressCode() const;
    BodyEvent ReportEvent(uint8_t code) const;

    bool picturesChanged_ = false; // since the touch began: pictures or buffer 255 changed

    uint8_t Kind = 0;        // 0 toggle, 4 radio, else push (bit 0 release report, bit 1 press report)
    uint8_t PressState = 0;  // 0 idle, 1 held or focused, 2 Enter held, 5 Enter clicked
    uint8_t Look = 0;        // low nibble the look, high nibble the inset
    uint8_t ToggleValue = 0; // on when nonzero; written values are kept as they are
    uint16_t UpPicture = 0;
    uint16_t DownPicture = 0;
    uint8_t Dirty = 0;
    uint16_t DisabledPicture = 0xFFFF;
    uint8_t Transparent = 0;
    uint8_t MergeMode = 0;
    uint8_t BackgroundMark = 0;
    std::vector<uint8_t> SavedPixels; // merge mode: the page under the button, B, G, R
};

BodyClass PictureButtonClass();

} // namespace tavi
