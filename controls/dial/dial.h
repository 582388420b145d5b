#pragma once
// CTavi_BodyDashboard (type 0x15): a needle gauge. A background picture with
// a needle, a line or a picture turned about its pivot, that points at an
// angle proportional to the value between 0 and the maximum. Angles are in
// tenths of a degree: 0 points left of the pivot, 900 up, 1800 right.

#include <cstdint>

#include "controls/body_class.h"
#include "controls/body_glo.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyDial = 0x15;

inline constexpr uint16_t kNoPicture = 0xFFFF;

class CTavi_BodyDashboard : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t Update() override;

    // Clamps to the maximum; a new value marks a redraw. True when it changed.
    bool SetValue(uint16_t value);
    uint16_t GetValue() const { return Value; }
    // The needle's angle for the value, 0..3599.
    uint16_t NeedleAngle() const;
    // The line needle's tip relative to (X0, Y0), shortened until it lies at
    // or right of X0 and at or below Y0.
    void LineNeedleTip(uint16_t angle, double& x, double& y) const;

    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;

    // ---- State, read-only

    uint16_t GetBackPicture() const { return BackPicture; }
    uint16_t GetCentreX() const { return CentreX; }
    uint16_t GetCentreY() const { return CentreY; }
    uint16_t GetMaximum() const { return Maximum; }
    uint16_t GetNeedleColor() const { return NeedleColor; }
    uint8_t GetNeedleKind() const { return NeedleKind; }
    uint16_t GetNeedleLength() const { return NeedleLength; }
    uint16_t GetNeedlePicture() const { return NeedlePicture; }
    uint8_t GetNeedleWidth() const { return NeedleWidth; }
    uint16_t GetPivotX() const { return PivotX; }
    uint16_t GetPivotY() const { return PivotY; }
    uint32_t GetSweep() const { return Sweep; }
    uint8_t GetTransparent() const { return Transparent; }

private:
    bool IsArgbItem(uint16_t item) const;
    void DrawBackground();
    void DrawNeedle();
    void DrawLineNeedle(uint16_t angle);
    void DrawPictureNeedle(uint16_t angle);
    BodyEvent ValueEvent() const;

    uint8_t NeedleKind = 0; // 0 line, any other value picture
    uint16_t BackPicture = kNoPicture;
    uint16_t CentreX = 0, CentreY = 0; // relative to (X0, Y0)
    uint16_t StartAngle = 0;
    uint16_t EndAngle = 1800;
    uint16_t Maximum = 100;
    uint8_t NeedleWidth = 3;
    uint16_t NeedleLength = 60;
    uint16_t NeedleColor = 0x001F;
    uint16_t NeedlePicture = kNoPicture;
    uint16_t PivotX = 0, PivotY = 0; // in the needle picture
    uint16_t Value = 0;
    uint8_t Transparent = 0;
    uint8_t Dirty = 0;
    uint32_t Sweep = 0;
};

BodyClass DialClass();

} // namespace tavi
