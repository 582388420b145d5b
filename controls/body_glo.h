#pragma once
// CTavi_BodyGlo: the base of every module control (a "body"). The view owns
// all controls of all pages; each draws itself with the display driver and
// answers touches, keys and timer ticks with small bit sets.

#include <cstdint>

namespace tavi {

class CTavi_BackBMPDriver;

// 0xFFFF stands for no control, in BodyID and LinkBodyID alike.
inline constexpr uint16_t kNoBody = 0xFFFF;

// Control type codes: byte 0 of a control record and the type byte of reports.
inline constexpr uint8_t kBodyProgressBar = 0x10;
inline constexpr uint8_t kBodyWaveForm = 0x11;
inline constexpr uint8_t kBodyAnimation = 0x12;
inline constexpr uint8_t kBodyTimeDisplay = 0x13;
inline constexpr uint8_t kBodyDateDisplay = 0x14;
inline constexpr uint8_t kBodyDial = 0x15;
inline constexpr uint8_t kBodySlider = 0x16;
inline constexpr uint8_t kBodyQrDisplay = 0x17;
inline constexpr uint8_t kBodyTouchArea = 0x20;
inline constexpr uint8_t kBodyPictureButton = 0x21;
inline constexpr uint8_t kBodyNumberBox = 0x22;
inline constexpr uint8_t kBodyStringBox = 0x23;
inline constexpr uint8_t kBodyDropDownList = 0x25;

// True for the codes that name a control (0x10-0x17, 0x20-0x23, 0x25).
constexpr bool IsBodyType(uint8_t type)
{
    return (type >= 0x10 && type <= 0x17) || (type >= 0x20 && type <= 0x23) || type == 0x25;
}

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

class CTavi_BodyGlo {
public:
    CTavi_BodyGlo() = default;
    virtual ~CTavi_BodyGlo() = default;
    CTavi_BodyGlo(const CTavi_BodyGlo&) = delete;
    CTavi_BodyGlo& operator=(const CTavi_BodyGlo&) = delete;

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

    // The control's rectangle clipped to its driver's screen.
    ClippedRect ScreenRect() const;
    bool IsHidden() const { return State == kBodyHidden; }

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
};

} // namespace tavi
