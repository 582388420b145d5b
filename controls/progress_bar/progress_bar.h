#pragma once
// CTavi_BodyProcess: the progress bar. It shows a value of 0..maximum as the
// filled part of its rectangle, from the left or from the bottom, and draws
// only the strip that changed on an update. A number or string box named as
// its value box lies on it and is drawn over it (through buffer 4).

#include <cstdint>
#include <optional>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/saved_pixels.h"
#include "display/frame_canvas.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyProgressBar = 0x10;

class CTavi_BodyProcess : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);

    void Init() override;
    void Draw() override;
    uint8_t Update() override;

    // A maximum of 0 is ignored. Else both are stored, the value clamped.
    void SetRange(uint32_t maximum, uint32_t value);
    // 1 when this call marked a redraw; 0 when the end stays or one was pending.
    uint8_t SetValue(uint32_t value);
    uint32_t GetValue() const { return value_; }
    uint32_t GetMaximum() const { return maximum_; }

    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;

    // Styles 0-8 frame the rectangle, that wide (1 for style 0).
    uint8_t FrameWidth() const override;
    uint16_t ValueShownBy() const override { return valueBox_; }
    std::optional<ColumnSpan> RepaintedColumns() const override { return repainted_; }

    // The fill area (inclusive) and the ends, for the tests and the data page.
    int32_t FillLeft() const { return left_; }
    int32_t FillRight() const { return right_; }
    int32_t FillTop() const { return top_; }
    int32_t FillBottom() const { return bottom_; }
    int32_t TargetEnd() const { return targetEnd_; }
    int32_t DrawnEnd() const { return drawnEnd_; }
    int32_t PreviousEnd() const { return previousEnd_; }
    uint8_t Margins() const { return margins_; }
    uint8_t Transparent() const { return transparent_; }

private:
    bool Horizontal() const { return direction_ == 0; }
    bool PictureStyle() const { return style_ == 9 || style_ == 10; }
    bool FillAreaEmpty() const { return right_ < left_ || bottom_ < top_; }
    int32_t FillStart() const { return Horizontal() ? left_ : bottom_; }
    int32_t EndFor(uint32_t value) const;
    void MarkIfMoved();

    // Draw steps.
    void DrawBackground();
    void DrawBackgroundPicture();
    void DrawFrame();
    void DrawFill();
    // Update steps over the span a..b (columns or rows, in order).
    void GrowSpan(int32_t a, int32_t b);
    void ShrinkSpan(int32_t a, int32_t b);
    void CopySpanToScreen(int32_t a, int32_t b);

    // The part a..b of the fill area as a rectangle.
    struct Span {
        int32_t x1, y1, x2, y2;
        uint16_t Width() const { return ToCoord(x2 - x1 + 1); }
        uint16_t Height() const { return ToCoord(y2 - y1 + 1); }
    };
    Span SpanRect(int32_t a, int32_t b) const;
    void FillSpanPicture(const Span& s, bool fromSaved);

    uint8_t direction_ = 0;
    uint8_t style_ = 0;
    uint16_t frameColor_ = 0;
    uint16_t background_ = 0;
    uint16_t fill_ = 0;
    uint8_t dirty_ = 0;
    uint8_t margins_ = 0;
    uint32_t maximum_ = 0;
    uint32_t value_ = 0;
    int32_t left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    int32_t previousEnd_ = 0;
    int32_t drawnEnd_ = 0;
    int32_t targetEnd_ = 0;
    uint16_t valueBox_ = kNoBody;
    uint8_t transparent_ = 0;
    SavedPixels saved_;
    std::optional<ColumnSpan> repainted_;
};

BodyClass ProgressBarClass();

} // namespace tavi
