#pragma once
// CTavi_BodyNumberEdit: the number box (type 0x22). It shows one number in a
// rectangle, in one of six formats, takes values from the line, the links and
// the control-data page, is edited by module keys (number_box_keys.cpp,
// number_box_spin.cpp) and asks for the number keypad on a tap. A box that a
// progress bar names as its value box draws only its text, over the bar.
//
// The keypad's side: a tap asks for it (BodyEvent::openPopup; KeypadMode()
// gives the keypad's input mode), the keypad's commit hands its 4-byte result
// to CommitKeypadValue, and its close reaches the box through OnPopupClosed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/module_keys.h"
#include "controls/popup_inputs.h"
#include "controls/text_box.h"
#include "display/text_state.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyNumberBox = 0x22;

// Format & 0x7F; bit 7 marks a progress bar's value box.
inline constexpr uint8_t kNumberUnsigned = 0;
inline constexpr uint8_t kNumberSigned = 1;
inline constexpr uint8_t kNumberFloat = 2;
inline constexpr uint8_t kNumberFloatSigned = 3;
inline constexpr uint8_t kNumberZeroPadded = 4;
inline constexpr uint8_t kNumberFixedPoint = 5;
inline constexpr uint8_t kNumberValueBox = 0x80;

// EditState.
inline constexpr uint8_t kEditIdle = 0;
inline constexpr uint8_t kEditFocused = 1; // key focus, or pressed by touch
inline constexpr uint8_t kEditEditing = 2; // a key edit, or waiting for the keypad

// OnTouch: consumed, and the keypad is to open for this box.
inline constexpr uint8_t kTouchOpenKeypad = 3;

// OnKey: low byte 0 not used, 0x5A committed, other values used; high byte
// bit 0 drawn, bit 1 start the 500 ms blink timer.
inline constexpr uint16_t kNumberKeyUsed = 0x00FF;
inline constexpr uint8_t kNumberKeyCommitted = 0x5A;
inline constexpr uint16_t kNumberKeyDrew = 0x0100;
inline constexpr uint16_t kNumberKeyStartBlink = 0x0200;
inline constexpr uint32_t kNumberBlinkMs = 500;

// SetFocus: bit 0 drawn, bit 6 stop the blink timer, bit 7 run the update pass.
inline constexpr uint16_t kFocusDrew = 0x01;
inline constexpr uint16_t kFocusStopTimer = 0x40;
inline constexpr uint16_t kFocusUpdatePass = 0x80;

// Key events.
inline constexpr uint8_t kKeyClick = 0;
inline constexpr uint8_t kKeyRelease = 1;
inline constexpr uint8_t kKeyPress = 2;

// FrameKind: 0-8 a frame, 9-15 filled, 16 and above plain, 128 never drawn.
inline constexpr uint8_t kFirstFillKind = 9;
inline constexpr uint8_t kFirstPlainKind = 16;
inline constexpr uint8_t kFrameNever = 128;
// The char mode of text drawn over what is there.
inline constexpr uint8_t kCharTransparent = 0x10;

inline constexpr uint8_t kMaxNumberDecimals = 9;
inline constexpr uint8_t kMaxFitChars = 11;
inline constexpr uint8_t kMaxEditChars = 9;
inline constexpr size_t kNumberAdvances = 20; // the drawing takes up to 20 characters

class CTavi_BodyNumberEdit : public CTavi_BodyGlo {
public:
    // The view's pop-up inputs, which say whether a tap opens the keypad.
    void TakeContext(const BodyContext& context) { Popups = context.popups; }
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t OnTouch(TouchEvent& touch) override;
    BodyEvent TouchResult(uint8_t result, const TouchEvent& touch) override;
    uint16_t SetFocus(bool on, uint8_t numberKeyMode) override;
    uint16_t OnKey(const KeyInput& key) override;
    BodyEvent KeyResult(uint16_t result) override;
    BodyEvent FocusResult(uint16_t result) override;
    uint8_t Update() override;
    BodyEvent TimerStep(bool covered) override;
    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;
    bool ShowsFocus() const override { return EditState == kEditFocused; }
    uint8_t FrameWidth() const override { return FrameKindWidth(FrameKind); }
    bool ShowValueOf(uint16_t bar) override;
    void DrawShownValue() override { DrawValue(); }
    bool MarkShownValueChanged() override;
    void OnPopupClosed() override { SetValueChecked(std::nullopt, false); }
    std::optional<uint8_t> NumberKeypadMode() const override { return KeypadMode(); }

    // ---- The box's own operations

    void SetLinkedProcess(uint16_t bar);
    void DrawValue();
    // 1 stored (or no value given), 0 out of range. bits: the 32-bit value
    // (integer, or IEEE single bits); floatGiven: a fixed-point box takes the
    // bits as a float, else as an integer to divide by 10^Decimals.
    uint8_t SetValueChecked(std::optional<uint32_t> bits, bool floatGiven);
    // Value writes of links and the panel; false when dropped (out of range).
    bool SetValueFloat(float f);
    bool SetValueInt(int32_t v);
    bool SetValueUInt(uint32_t v);
    uint32_t GetValueAsUInt() const;
    int32_t GetValueAsInt() const { return int32_t(GetValueAsUInt()); }
    int32_t GetValueScaled() const;
    float GetValueFloat() const;
    // The keypad's commit of its result: stores it when in range and then
    // reports it and hands it on; the box leaves its waiting state either way.
    BodyEvent CommitKeypadValue(uint32_t bits) override;
    // The keypad's input mode for this box: 0 digits, 1 with '-', 2 with '.', 3 both.
    uint8_t KeypadMode() const;

    uint8_t Kind() const { return Format & 0x7F; }
    bool IsFloatKind() const;
    bool IsValueBox() const { return (Format & kNumberValueBox) != 0; }
    // The value's text by the format (format 4 padded to Decimals digits).
    std::string ValueText() const;

    // For the tests: forgets a pending redraw; an edit state and value bits
    // as given, without the checks and marks of the operations.
    void ClearChangedForTest() { Changed = 0; }
    void SetEditStateForTest(uint8_t state) { EditState = state; }
    void SetValueBitsForTest(uint32_t bits) { Value = bits; }

    // ---- State, read-only

    uint8_t GetCaret() const { return Caret; }
    uint8_t GetCaretShown() const { return CaretShown; }
    uint8_t GetChanged() const { return Changed; }
    uint8_t GetDecimals() const { return Decimals; }
    uint16_t GetDrawnChars() const { return DrawnChars; }
    uint8_t GetEditState() const { return EditState; }
    const std::string& GetEditText() const { return EditText; }
    uint8_t GetFitChars() const { return FitChars; }
    uint8_t GetKeyMode() const { return KeyMode; }
    uint32_t GetMaxValue() const { return MaxValue; }
    int32_t GetMinValue() const { return MinValue; }
    const TextExtent& GetTextExtentLast() const { return TextExtentLast; }
    uint16_t GetTextFont() const { return TextFont; }
    uint8_t GetTouchLook() const { return TouchLook; }
    uint32_t GetValueBits() const { return Value; }

private:
    struct Area {
        uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    // Build and Init.
    uint16_t MeasureCharWidth();
    void NarrowRange(uint8_t n);

    // Drawing.
    uint8_t Inset() const { return FrameKind <= 8 ? uint8_t(FrameKind + 1) : 1; }
    Area Rect() const;
    void ResetEditStateOnDraw();
    void DrawBackground();
    void SelectTextFont();
    void DrawText(const std::string& text, uint8_t p, bool takeExtent);
    void DrawPressedLook();
    void DrawFocusFrame();
    // Update: clears the text area for a text of length chars; the char mode.
    void PrepareTextArea(size_t chars);
    void ClearArea(Area area);
    void ClearUncoveredStripes(const TextExtent& before);

    // Key editing (number_box_keys.cpp).
    uint16_t StartEdit(uint8_t mode);
    uint16_t EditKey(uint8_t key);
    uint16_t CancelEdit();
    uint16_t Commit();
    // XORs the highlight away where it shows; true when it drew.
    bool HideHighlight();
    void RedrawEdit();
    void ClearEditInside();
    // The caret's highlight: the whole text (Caret 255) or one character;
    // InFont with the text font already selected.
    Area CaretArea();
    Area CaretAreaInFont();
    void XorArea(Area a);

    // Value helpers.
    bool StoreBits(uint32_t bits);
    bool AcceptsFloat(float f) const;
    BodyEvent ValueEvent(bool commit) const;
    BodyValue LinkValue() const;
    uint32_t ReportValue() const;


    uint8_t Format = 0;
    uint8_t EditState = kEditIdle;
    uint8_t TouchLook = 0;
    uint8_t FrameKind = 0;
    uint16_t FrameColor = 0;
    uint16_t BackColor = 0;
    uint32_t Value = 0; // unsigned, signed or IEEE single bits by the format
    uint16_t TextFont = 0;
    uint16_t TextColor = 0;
    uint8_t Decimals = 0;
    uint8_t Changed = 0;
    uint8_t Align = 0;
    int32_t MinValue = 0;
    uint32_t MaxValue = 0;
    uint16_t DrawnChars = 0;
    uint8_t Caret = 0;
    uint8_t CaretShown = 0;
    uint8_t FitChars = 0;
    std::string EditText;
    std::array<uint16_t, kNumberAdvances> Advances{};
    TextExtent TextExtentLast; // the module's TextExtent
    uint8_t KeyMode = 0;       // 1 number-key mode, 0 spin mode
    const PopupInputs* Popups = nullptr; // whether a tap may open the keypad; not owned
};

BodyClass NumberBoxClass();

} // namespace tavi
