#pragma once
// CTavi_BodyGlo: the base of every module control (a "body"). The view owns
// all controls of all pages; each draws itself with the display driver and
// answers touches, keys and timer ticks with small bit sets.
//
// Every operation the view asks of a control is a virtual here, with a
// do-nothing default: a control overrides what its type does. The facts of a
// type (its code, how it is built, whether its page starts its timer, its log
// name, its pop-up, what a mirrored report of it does, what the control-data
// page makes of it) are its class descriptor (controls/body_class.h), defined
// in the control's folder with its type code. How to add a control:
// docs/ARCHITECTURE.md, "Adding a control".

#include <cstdint>
#include <optional>
#include <vector>

#include "controls/body_event.h"
#include "controls/body_panel_facts.h"
#include "controls/body_value.h"
#include "controls/body_write.h"
#include "display/drawn_box.h"

namespace tavi {

class CTavi_BackBMPDriver;
class Clock;
struct BodyClass;

// 0xFFFF stands for no control, in BodyID and LinkBodyID alike.
inline constexpr uint16_t kNoBody = 0xFFFF;

// State values.
inline constexpr uint8_t kBodyDisabled = 0;
inline constexpr uint8_t kBodyShown = 1;
inline constexpr uint8_t kBodyHidden = 2;

// OnTouch results: 0 not mine, anything else consumed.
inline constexpr uint8_t kTouchNotMine = 0;
inline constexpr uint8_t kTouchConsumed = 1;
inline constexpr uint8_t kTouchHeld = 2;

// Update results: bit 0 drawn, bit 7 report with the code in bits 0-6.
inline constexpr uint8_t kUpdateDrawn = 0x01;
inline constexpr uint8_t kUpdateReport = 0x80;
inline constexpr uint8_t kUpdateReportCode = 0x7F;

// Key results: bits 0-5 report code, bit 6 handled, bit 7 start the 300 ms key timer.
inline constexpr uint8_t kKeyReportCode = 0x3F;
inline constexpr uint8_t kKeyHandled = 0x40;
inline constexpr uint8_t kKeyStartTimer = 0x80;
inline constexpr uint32_t kKeyClickMs = 300;

// Touch kinds.
inline constexpr uint8_t kTouchRelease = 1;
inline constexpr uint8_t kTouchPress = 2;
inline constexpr uint8_t kTouchDrag = 3;

// Report codes a control writes into a TouchEvent (bit 7: the value changed).
inline constexpr uint8_t kReportReleased = 1;
inline constexpr uint8_t kReportPressed = 2;
inline constexpr uint8_t kReportDragged = 3;
inline constexpr uint8_t kReportValueChanged = 0x80;

// One touch as the view hands it to the controls; the last three fields are
// written by the control that takes it.
struct TouchEvent {
    uint8_t kind = 0;       // kTouchRelease, kTouchPress or kTouchDrag
    uint16_t x = 0;         // module pixels
    uint16_t y = 0;
    uint8_t reportCode = 0; // out: 0 nothing to report
    uint16_t bodyId = 0;    // out: cleared by the view before each control
    uint16_t state = 0;     // out: the control's new state, where it has one
};

// A rectangle as far as it lies on the screen, corners in order; width and
// height are 0 when the corners are reversed or the rectangle starts off the
// screen. Saved-pixel blocks take their size from it and read exactly
// x1..x2 x y1..y2, which the driver then reads unchanged.
struct ClippedRect {
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    bool empty() const { return width == 0 || height == 0; }
    uint64_t PixelBytes() const { return uint64_t(width) * height * 3; }
};

ClippedRect ClipToScreen(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint16_t screenWidth,
                         uint16_t screenHeight);

// The columns an update repainted (a progress bar's previous and new end).
struct ColumnSpan {
    int32_t previousEnd = 0;
    int32_t drawnEnd = 0;
};

// One module key as the view hands it to the focused control.
struct KeyInput {
    uint8_t key = 0;           // the module key code
    uint8_t event = 0;         // 2 press, 1 release, 0 click (from the control panel)
    uint8_t numberKeyMode = 0; // the module's number-key mode (number box)
};

// "No drawing element", as the page's element indices give it.
inline constexpr uint16_t kNoElement = 0xFFFF;

class CTavi_BodyGlo {
public:
    CTavi_BodyGlo() = default;
    virtual ~CTavi_BodyGlo() = default;
    CTavi_BodyGlo(const CTavi_BodyGlo&) = delete;
    CTavi_BodyGlo& operator=(const CTavi_BodyGlo&) = delete;

    // ---- The five operations of every control

    // Puts back the pixels the control saved under itself; nonzero when it did.
    virtual uint8_t RestoreBackground() { return 0; }
    // Once, while the control is built: working values from the record fields.
    virtual void Init() {}
    // Full draw in the current state; nothing while hidden. Clears Updated.
    virtual void Draw() {}
    // kTouchNotMine passes the touch on to the next control.
    virtual uint8_t OnTouch(TouchEvent& touch)
    {
        (void)touch;
        return kTouchNotMine;
    }
    // Draws what changed since the last draw: kUpdateDrawn, kUpdateReport | code.
    virtual uint8_t Update() { return 0; }

    // ---- Touch, keys and focus (the input dispatcher's)

    // What the view does after OnTouch returned result and filled the touch's
    // out fields: by default a report of the control's type with the report
    // code when the control wrote one, then the follow-up steps.
    virtual BodyEvent TouchResult(uint8_t result, const TouchEvent& touch);
    // Key focus on or off; the control's own result bits (0 refused).
    virtual uint16_t SetFocus(bool on, uint8_t numberKeyMode)
    {
        (void)on, (void)numberKeyMode;
        return 0;
    }
    // A module key on the focused control: kKeyReportCode, kKeyHandled,
    // kKeyStartTimer (a control with wider results documents its own bits).
    virtual uint16_t OnKey(const KeyInput& key)
    {
        (void)key;
        return 0;
    }
    // What the view does with OnKey's result: by default the common bits.
    virtual BodyEvent KeyResult(uint16_t result);
    // What the view does with SetFocus(false)'s result when the control loses
    // the focus: by default the frame is presented when it is nonzero.
    virtual BodyEvent FocusResult(uint16_t result);

    // ---- Timer

    // The period of the timer its page starts at show (descriptor timerAtShow); 0 none.
    virtual uint32_t TimerPeriodMs() const { return 0; }
    // A tick of the control's timer (id = BodyID); covered: an open pop-up
    // covers the control.
    virtual BodyEvent TimerStep(bool covered)
    {
        (void)covered;
        return {};
    }

    // ---- Value operations, links and the line's read and write

    // Reset, add, subtract (page actions) and set (the copy along a link).
    // refresh: the data page shows a new value; passOn: what linked controls
    // take after ops 1-3. The view has already refused a text to a control
    // whose class takes none and the reverse.
    virtual BodyEvent ApplyOp(uint8_t op, const BodyValue& value)
    {
        (void)op, (void)value;
        return {};
    }
    // The on/off state the page actions test (toggle kinds); none otherwise.
    virtual std::optional<uint8_t> ToggleState() const { return std::nullopt; }
    // Command 0xE0: the answer's fields after the type byte; none: FF FF alone.
    virtual std::optional<std::vector<uint8_t>> ReadValue() const { return std::nullopt; }
    // Command 0xE5 (and a real module's mirrored value). Refused by default.
    virtual BodyEvent WriteValue(const BodyWrite& write)
    {
        (void)write;
        return BodyEvent::Refused();
    }
    // The control-data page's value write. Refused by default.
    virtual PanelWriteResult WritePanelValue(const PanelWrite& write)
    {
        (void)write;
        return {};
    }
    // What the control-data page shows of the control; empty facts by default.
    virtual BodyPanelFacts PanelFacts() const { return {}; }
    // Control state operation 3: draws what was held back while covered; true when it drew.
    virtual bool DrawPending() { return false; }

    // ---- Page engine

    // Page show: the control shows its focused or pressed look and takes the key focus.
    virtual bool ShowsFocus() const { return false; }
    // Merge mode: the control copies itself into the backup buffer, and the
    // controls wholly inside it are redrawn after it.
    virtual bool InMergeMode() const { return false; }
    // Merge mode: the pixels under the control changed since the last redraw.
    virtual bool BackgroundChanged() const { return false; }
    virtual void ClearBackgroundChanged() {}
    // Page release: frees the pixels the control saved.
    virtual void FreeBackground() {}
    // The line width of the frame the control's look draws on its
    // rectangle's edges (half of it lies outside); 0 for a look without one.
    virtual uint8_t FrameWidth() const { return 0; }
    // Hide: the boxes the control's drawing can cover, its rectangle among
    // them; hiding puts the page back in each. By default the rectangle grown
    // by half the frame width on every side.
    virtual std::vector<DrawnBox> DrawingReach() const
    {
        const int32_t half = FrameWidth() / 2;
        return {{X0 - half, Y0 - half, X1 + half, Y1 + half}};
    }
    // Hide: the page is back in every box of DrawingReach; a control that
    // keeps where it drew starts afresh.
    virtual void ReachPutBack() {}
    // A state change (show, enable, disable): redraws the enabled or disabled
    // look where the control has one; true when it drew.
    virtual bool RedrawEnabledLook() { return false; }

    // ---- A control that shows another's value (a progress bar's value box)

    // The BodyID of the control that shows this one's value; kNoBody none.
    virtual uint16_t ValueShownBy() const { return kNoBody; }
    // Asked to show the value of control id; false when it cannot.
    virtual bool ShowValueOf(uint16_t id)
    {
        (void)id;
        return false;
    }
    // Draws only the value it shows for another control (after that control).
    virtual void DrawShownValue() {}
    // The shown value changed: the next Update redraws it; false when the
    // control shows no other's value.
    virtual bool MarkShownValueChanged() { return false; }
    // The columns the last update repainted; none when it drew nothing.
    virtual std::optional<ColumnSpan> RepaintedColumns() const { return std::nullopt; }

    // ---- Pop-up inputs

    // The pop-up this control opened closed: it leaves its waiting or editing state.
    virtual void OnPopupClosed() {}
    // A control whose pop-up is its own drawing (a drop-down list's open list)
    // draws it when the view asks (after any other pop-up has closed) and
    // gives the screen rectangle it covers; none for a control whose pop-up
    // the view opens for it (the number keypad, the soft keyboard).
    virtual std::optional<ClippedRect> OpenOwnPopup() { return std::nullopt; }
    // A control whose pop-up is a list of its own on the page (a drop-down
    // list): while its list is open it is offered every touch first, and the
    // controls of its kind still take touches under the list.
    virtual bool OwnsListPopup() const { return false; }
    // The drawing element of its own keyboard, which replaced the page's; kNoElement none.
    virtual uint16_t OwnKeyboardElement() const { return kNoElement; }
    // The number keypad's input mode for this control (0 digits, 1 with '-',
    // 2 with '.', 3 both); none for a control that opens no keypad.
    virtual std::optional<uint8_t> NumberKeypadMode() const { return std::nullopt; }
    // The number keypad's commit of its 4-byte result (integer or IEEE single bits).
    virtual BodyEvent CommitKeypadValue(uint32_t bits)
    {
        (void)bits;
        return BodyEvent::Refused();
    }

    // ---- Common fields

    // The control's rectangle clipped to its driver's screen.
    ClippedRect ScreenRect() const;
    bool IsHidden() const { return State == kBodyHidden; }
    // 1 shown, 2 hidden, anything else disabled.
    void SetState(uint8_t state);
    // The descriptor the control was built by; none for a control built by hand.
    const BodyClass* Class() const { return class_; }
    void SetClass(const BodyClass* bodyClass) { class_ = bodyClass; }

    uint16_t BodyID = kNoBody;
    int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // corners included
    uint8_t Type = 0;
    uint8_t State = kBodyShown;
    uint8_t ReportToMcu = 1;
    uint16_t Page = 0xFFFF;
    uint8_t ResMode = 0;
    uint8_t TouchEnabled = 0;          // 0 or 1
    uint16_t LinkBodyID = kNoBody;
    uint8_t Updated = 0;
    uint8_t OnScreen = 0;
    uint32_t VectorFontSize = 0;
    CTavi_BackBMPDriver* Driver = nullptr; // not owned
    const Clock* SystemClock = nullptr;    // the view's local clock; not owned

private:
    const BodyClass* class_ = nullptr;
};

} // namespace tavi
