#pragma once
// CTavi_BodyTouchArea (type 0x20): a touch key. A rectangle with an optional
// face (frame, translucent or solid fill, raised bevel, rounded corners) and a
// caption; it shows a pressed look while held, mostly by inverting pixels, so
// a press and its release leave the face as it was. Reports: 2 press, 1
// release, as its report flags ask. Without touch it takes the key focus and
// is clicked with Enter; the click's release comes on its 300 ms key timer.

#include <array>
#include <cstdint>
#include <span>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/press_state.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyTouchArea = 0x20;

inline constexpr size_t kCaptionMax = 20;

class CTavi_BodyTouchArea : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t OnTouch(TouchEvent& touch) override;
    BodyEvent TouchResult(uint8_t result, const TouchEvent& touch) override;
    uint16_t SetFocus(bool on, uint8_t numberKeyMode) override;
    uint16_t OnKey(const KeyInput& key) override;
    BodyEvent KeyResult(uint16_t result) override;
    BodyEvent TimerStep(bool covered) override;
    bool ShowsFocus() const override { return PressState == kPressHeld; }
    // Face styles 1-8 draw a frame of that width on the rectangle's edges.
    uint8_t FrameWidth() const override { return FaceStyle <= 8 ? FaceStyle : 0; }

    // The pressed (true) or released look over the current face.
    void DrawState(bool pressed);
    // The caption as kept: at most 20 bytes.
    std::span<const uint8_t> Caption() const { return {CaptionText.data(), CaptionLength}; }

    // ---- State, read-only

    const std::array<uint8_t, kCaptionMax + 1>& GetCaptionText() const { return CaptionText; }
    uint8_t GetCornerRadius() const { return CornerRadius; }
    uint16_t GetFirstFont() const { return FirstFont; }
    uint8_t GetPressState() const { return PressState; }
    uint16_t GetVectorSize() const { return VectorSize; }

private:
    void DrawFace();
    void DrawRoundFace();
    void DrawCaption();
    void InvertRoundInside(uint8_t inset, uint8_t frame);
    uint8_t BevelLines() const;
    uint8_t Reported(uint8_t flagBit, uint8_t code) const { return (ReportFlags & flagBit) ? code : 0; }

    uint8_t ReportFlags = 0;  // bit 0 report the release, bit 1 the press
    uint8_t PressState = kPressIdle;
    uint8_t PressedLook = 0;  // low nibble the look, high nibble the inset
    uint8_t FaceStyle = 0;
    uint16_t FrameColor = 0;
    uint16_t FillColor = 0;
    std::array<uint8_t, kCaptionMax + 1> CaptionText{}; // NUL-terminated
    uint8_t CaptionLength = 0;
    uint16_t FirstFont = 0xFFFF;
    uint16_t SecondFont = 0xFFFF;
    uint16_t TextColor = 0;
    uint16_t VectorSize = 0;
    uint8_t CornerRadius = 0;
};

BodyClass TouchAreaClass();

} // namespace tavi
