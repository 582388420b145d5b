#pragma once
// CTavi_BodyStringEdit: the string box (type 0x23). It shows a line of GBK
// text up to its maximum length, as the text itself or as a row of '*' for
// the password types; a tap asks the view to open the soft keyboard on it,
// whose commit replaces the text. It can be a progress bar's value box.

#include <array>
#include <cstdint>
#include <span>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/text_box.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyStringBox = 0x23;

// The text area holds 128 bytes and a NUL; larger maximum lengths act as 128.
inline constexpr uint16_t kStringBoxTextMax = 128;

// InputType bits 0-6 (the keyboard's pages and checks, and what the box shows).
inline constexpr uint8_t kStringTypeNone = 0;
inline constexpr uint8_t kStringTypeNumber = 1;
inline constexpr uint8_t kStringTypeText = 2;
inline constexpr uint8_t kStringTypeChinese = 3;
inline constexpr uint8_t kStringTypePassword = 4;
inline constexpr uint8_t kStringTypeDigitPassword = 5;
inline constexpr uint8_t kStringTypeDigitText = 6;
inline constexpr uint8_t kStringTypeIpv4 = 7;
inline constexpr uint8_t kStringTypeIpv6 = 8;
// InputType bit 7: the box is a progress bar's value box.
inline constexpr uint8_t kStringValueBoxBit = 0x80;

// EditState values.
inline constexpr uint8_t kStringIdle = 0;
inline constexpr uint8_t kStringPressed = 1;
inline constexpr uint8_t kStringKeyboardOpen = 2;

// OnTouch: the view opens the keyboard for the box.
inline constexpr uint8_t kTouchOpenKeyboard = 3;

class CTavi_BodyStringEdit : public CTavi_BodyGlo {
public:
    // The tail by LEN, with Init after the vector size; false never (every LEN is taken).
    bool ReadTail(const BodyRecord& record);

    void Init() override;
    void Draw() override;
    uint8_t OnTouch(TouchEvent& touch) override;
    BodyEvent TouchResult(uint8_t result, const TouchEvent& touch) override;
    uint8_t Update() override;

    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;

    uint8_t FrameWidth() const override { return FrameKindWidth(FrameKind); }
    bool ShowValueOf(uint16_t id) override;
    void DrawShownValue() override { DrawText(); }
    bool MarkShownValueChanged() override;
    void OnPopupClosed() override;
    uint16_t OwnKeyboardElement() const override { return KeyboardElement; }

    // ---- The type's own operations

    void SetLinkedProcess(uint16_t barId);
    bool IsValueBox() const { return (InputType & kStringValueBoxBit) != 0; }
    // The text only, over a progress bar.
    void DrawText();
    // Replaces the text: stops at the end of the source, at its NUL or at the
    // maximum length, whichever comes first (a double-byte character may be cut).
    void SetText(std::span<const uint8_t> source);
    std::span<const uint8_t> GetText() const { return std::span(Text).first(Length); }
    // One byte at the end; nothing at the limit.
    void AppendChar(uint8_t byte);
    // The last character: a GBK pair whole, a lone lead byte with the byte before it.
    void DeleteLastChar();
    // min(MaxLength, 128).
    uint16_t Limit() const;

    // For the tests: forgets a pending redraw.
    void ClearChangedForTest() { Changed = 0; }

    // ---- State, read-only

    uint8_t GetAlign() const { return Align; }
    uint8_t GetChanged() const { return Changed; }
    uint8_t GetEditState() const { return EditState; }
    uint16_t GetKeyboardElement() const { return KeyboardElement; }
    uint16_t GetLength() const { return Length; }
    uint16_t GetMaxLength() const { return MaxLength; }
    uint16_t GetSecondFont() const { return SecondFont; }
    const std::array<uint8_t, kStringBoxTextMax + 1>& GetTextBuffer() const { return Text; }
    uint16_t GetTextFont() const { return TextFont; }
    uint16_t GetTextSize() const { return TextSize; }

private:
    // The frame's inset, after drawing the background and frame of a full draw
    // (restore: the page background under a frame first, as an update does).
    uint8_t DrawBackground(bool restoreUnderFrame);
    void DrawFrame(const ClippedRect& r);
    void SelectFonts();
    void DrawShownString(uint8_t inset);
    void DrawPressedLook();
    bool Inside(const TouchEvent& touch) const;
    BodyEvent TextChanged(bool refresh, bool passOn);

    uint8_t InputType = 0;
    uint8_t EditState = kStringIdle;
    uint8_t TouchLook = 0;
    uint8_t FrameKind = 0;
    uint16_t FrameColor = 0;
    uint16_t BackColor = 0;
    std::array<uint8_t, kStringBoxTextMax + 1> Text{};
    uint16_t TextFont = 0;
    uint16_t SecondFont = 0;
    uint16_t TextColor = 0;
    uint8_t Align = 0;
    uint8_t Changed = 0;
    uint16_t MaxLength = kStringBoxTextMax;
    uint16_t Length = 0;
    uint16_t KeyboardElement = kNoElement;
    uint16_t TextSize = 0;
};

BodyClass StringBoxClass();

} // namespace tavi
