/*
 * Reads the clock displays' record tail into a mode, a format and a ClockTextLook, and draws their
 * text through the back-buffer driver. A full draw lays the background and frame, selects fonts
 * and writes the text in the inset box. An over-draw either renews the background when the new
 * text is shorter, or fills or restores each glyph cell. Each drawing pushes and pops the driver's
 * text and draw states, so the caller's states are kept.
 */
#include "controls/clock_display/clock_text.h"

#include <algorithm>

#include "controls/text_box.h"
#include "display/back_bmp_driver.h"
#include "display/number_text.h"
#include "display/text_state.h"

namespace tavi {
namespace {

// ---- Record tail (payload offsets, big-endian)

constexpr size_t kClockMode = 11;
constexpr size_t kFormat = 12;
constexpr size_t kFrameKind = 13;
constexpr size_t kAlign = 14;
constexpr size_t kFrameColor = 15;
constexpr size_t kBackColor = 17;
constexpr size_t kSecondFont = 19;
constexpr size_t kFont = 21;
constexpr size_t kTextColor = 23;
constexpr size_t kVectorFlag = 25;
constexpr size_t kVectorSize = 26;
// LEN 26: the payload ends after the text colour; LEN 29 holds the vector size.
constexpr size_t kFixedPayload = 25;
constexpr size_t kVectorPayload = 28;

constexpr uint16_t kVectorFontBit = 0x4000;
constexpr uint16_t kDefaultVectorFont = 0xC002;
constexpr uint8_t kLastFilledKind = 15;
constexpr uint16_t kMaxTextBytes = 129;

// Char modes: glyphs centred, no background / cells filled / cells restored.
constexpr uint8_t kCharPlain = (kAlignCentre << 4);
constexpr uint8_t kCharFilled = kCharPlain | kCharFillBackground;
constexpr uint8_t kCharRestored = kCharPlain | kCharRestoreBackup;

bool HasFrame(const ClockTextLook& look) { return FrameKindWidth(look.FrameKind) != 0; }
// A frameless kind up to 15 paints BackColor; a higher frameless kind restores the page from the
// backup instead.
bool IsFilled(const ClockTextLook& look) { return !HasFrame(look) && look.FrameKind <= kLastFilledKind; }
uint8_t TextInset(const ClockTextLook& look) { return HasFrame(look) ? FrameKindWidth(look.FrameKind) : 1; }

void DrawFrame(CTavi_BackBMPDriver& driver, const ClippedRect& r, const ClockTextLook& look)
{
    driver.SetDrawMode(std::max<uint8_t>(look.FrameKind, 1), look.FrameColor);
    driver.DrawRectangle(r.x1, r.y1, r.x2, r.y2, false);
}

// The background under the text. renew: an update clears the old text, so a
// framed display first gets the page back under its whole rectangle.
void DrawBackground(CTavi_BackBMPDriver& driver, const ClippedRect& r, uint8_t resMode, const ClockTextLook& look,
                    bool renew)
{
    // Resource mode 1 or a filled kind paints BackColor. Otherwise, a frameless display restores
    // the page, while a framed one restores it only when renewing; at a full draw, it gets just
    // its frame.
    if (resMode == 1 || IsFilled(look))
        driver.FillRect565(r.x1, r.y1, r.x2, r.y2, look.BackColor);
    else if (!HasFrame(look) || renew)
        driver.RestoreRectFromBackup(r.x1, r.y1, r.x2, r.y2);
    // The frame comes after the background, so the fill or restore cannot cover it.
    if (HasFrame(look))
        DrawFrame(driver, r, look);
}

void SelectFonts(CTavi_BackBMPDriver& driver, const ClockTextLook& look)
{
    if (look.VectorPixelSize) {
        driver.SetFont(look.FontId, look.TextColor, look.VectorPixelSize, look.VectorPixelSize);
        return;
    }
    driver.SetFont(look.FontId, look.TextColor);
    driver.SetFont(look.SecondFontId, look.TextColor);
}

void DrawTextIn(CTavi_BackBMPDriver& driver, const TextBox& box, const ClockTextLook& look, const std::string& text)
{
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    driver.DrawTextInBox(box.x, box.y, box.width, box.height, kMaxTextBytes, bytes, look.Align);
}

// Keeps the driver's text and draw states around one drawing of the text.
template <class Step>
void WithSavedStates(CTavi_BackBMPDriver& driver, Step step)
{
    driver.PushTextState();
    driver.PushDrawState();
    step();
    driver.PopDrawState();
    driver.PopTextState();
}

} // namespace

bool ReadClockTail(const BodyRecord& record, uint8_t& clockMode, uint8_t& format, ClockTextLook& look)
{
    // A payload under 25 bytes (LEN below 26) is refused, and the outputs are left untouched.
    if (record.payload.size() < kFixedPayload)
        return false;
    ByteReader r = record.Reader();
    clockMode = r.U8At(kClockMode);
    format = r.U8At(kFormat);
    look.FrameKind = r.U8At(kFrameKind);
    look.Align = r.U8At(kAlign);
    look.FrameColor = r.U16BeAt(kFrameColor);
    look.BackColor = r.U16BeAt(kBackColor);
    look.SecondFontId = r.U16BeAt(kSecondFont);
    look.FontId = r.U16BeAt(kFont);
    look.TextColor = r.U16BeAt(kTextColor);
    // The vector size is read only when the payload reaches 28 bytes and the flag is nonzero;
    // otherwise 0 selects bitmap fonts.
    bool hasVector = record.payload.size() >= kVectorPayload && r.U8At(kVectorFlag) != 0;
    look.VectorPixelSize = hasVector ? r.U16BeAt(kVectorSize) : 0;
    return true;
}

void MarkVectorFont(ClockTextLook& look)
{
    // FontId 0xFFFF becomes 0xC002, and any other id gets bit 0x4000; for example, 0x0003 becomes
    // 0x4003.
    if (look.VectorPixelSize)
        look.FontId = look.FontId == 0xFFFF ? kDefaultVectorFont : uint16_t(look.FontId | kVectorFontBit);
}

void DrawClockText(const CTavi_BodyGlo& body, const ClockTextLook& look, const std::string& text)
{
    ClippedRect r = body.ScreenRect();
    if (!body.Driver || r.empty())
        return;
    CTavi_BackBMPDriver& driver = *body.Driver;
    WithSavedStates(driver, [&] {
        DrawBackground(driver, r, body.ResMode, look, false);
        SelectFonts(driver, look);
        driver.SetCharMode(kCharPlain, look.BackColor);
        DrawTextIn(driver, InsetTextBox(body, TextInset(look)), look, text);
    });
}

void DrawClockTextOver(const CTavi_BodyGlo& body, const ClockTextLook& look, const std::string& text,
                       size_t shownLength)
{
    ClippedRect r = body.ScreenRect();
    if (!body.Driver || r.empty())
        return;
    CTavi_BackBMPDriver& driver = *body.Driver;
    // A vector-font text counts as length 0, so any shown text forces a renewal. For example, 5
    // new bytes over 8 shown are shorter, so the background and frame are renewed before plain
    // glyphs are drawn.
    size_t newLength = look.VectorPixelSize ? 0 : std::min<size_t>(text.size(), 255);
    WithSavedStates(driver, [&] {
        SelectFonts(driver, look);
        if (newLength < std::min<size_t>(shownLength, 255)) {
            DrawBackground(driver, r, body.ResMode, look, true);
            driver.SetCharMode(kCharPlain, look.BackColor);
        } else {
            // The new text spans at least the old cells, so each glyph cell is painted with
            // BackColor or restored, the same way the background was laid.
            bool filled = body.ResMode == 1 || IsFilled(look);
            driver.SetCharMode(filled ? kCharFilled : kCharRestored, look.BackColor);
        }
        DrawTextIn(driver, InsetTextBox(body, TextInset(look)), look, text);
    });
}

LocalDateTime ReadClock(const CTavi_BodyGlo& body)
{
    return body.SystemClock ? body.SystemClock->Now() : LocalDateTime{};
}

std::string TwoDigits(uint32_t value)
{
    std::string digits = UIntToText(value);
    // One digit gets a leading zero: 7 gives 07, while 12 stays 12.
    return value < 10 ? "0" + digits : digits;
}

} // namespace tavi
