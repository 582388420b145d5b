#pragma once
// CTavi_BodySliderCtrl: the slider. A thumb on a track (kinds 0 and 1) or a
// fill that ends at the value (kind 2), horizontal or vertical, set by the
// MCU or by dragging. It saves the pixels under itself at each full draw and
// redraws itself from them on every change. While the finger moves its value
// goes to the linked controls; the release reports the final value.

#include <cstdint>
#include <optional>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/saved_pixels.h"
#include "controls/slider/drawn_region.h"
#include "display/drawn_box.h"

namespace tavi {

class CTavi_SimulateDoc;

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodySlider = 0x16;

// Kinds: colours, pictures with a thumb, a picture level without one.
inline constexpr uint8_t kSliderColors = 0;
inline constexpr uint8_t kSliderPictures = 1;
inline constexpr uint8_t kSliderLevel = 2;

// Touch states.
inline constexpr uint8_t kSliderIdle = 0;
inline constexpr uint8_t kSliderPressed = 1;
inline constexpr uint8_t kSliderDragging = 2;

class CTavi_BodySliderCtrl : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);

    void Init() override;
    void Draw() override;
    uint8_t OnTouch(TouchEvent& touch) override;
    BodyEvent TouchResult(uint8_t result, const TouchEvent& touch) override;
    uint8_t Update() override;
    void FreeBackground() override
    {
        saved_.Free();
        ForgetDrawn();
    }
    // Hide: the rectangle, and the pixels the face drew past it since the
    // slider was shown (controls/slider/slider_reach.cpp).
    std::vector<DrawnBox> DrawingReach() const override;
    void ReachPutBack() override { ForgetDrawn(); }

    // Cut to 16 bits, clamped to the maximum; 1 when the value changed.
    uint8_t SetValue(uint32_t value);
    uint16_t GetValue() const { return uint16_t(value_); }

    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;

    // Working values, for the tests.
    float Step() const { return step_; }
    const DrawnBox& Thumb() const { return thumb_; }
    const DrawnBox& Track() const { return track_; }
    uint8_t TouchState() const { return touchState_; }
    uint16_t ThumbWidth() const { return thumbWidth_; }
    uint16_t ThumbHeight() const { return thumbHeight_; }
    uint32_t Maximum() const { return maximum_; }
    bool HasSavedPixels() const;

private:
    bool Horizontal() const { return orientation_ == 0; }
    // A maximum and a travel of at least one pixel: else the value stays 0.
    bool HasTravel() const { return step_ > 0.0f; }

    // A stretch of columns (horizontal) or rows (vertical), ends included.
    struct Travel {
        int32_t first = 0, last = 0;
    };
    // The thumb's first column (horizontal) or row (vertical): placed for a
    // value, or under the finger at a point of its travel.
    int32_t ThumbStartFor(uint32_t value) const;
    int32_t ThumbStartAtFinger(int32_t along) const;
    // Its first row (horizontal) or column (vertical), centred across.
    int32_t ThumbAcrossStart() const;
    // Where the finger moves the thumb (kinds 0 and 1): x or y, clamped to this.
    Travel FingerTravel() const;
    void PlaceThumb();
    void PlaceFillEnd();
    void CentreThumbAcross();
    void SizeThumb();
    bool FollowFinger(const TouchEvent& touch, bool firstContact);
    bool FollowLevel(const TouchEvent& touch);
    bool FollowThumb(const TouchEvent& touch, bool firstContact);
    uint32_t ValueAt(int32_t distance) const;
    bool Inside(const TouchEvent& touch) const;

    // Where the face's parts keep what they draw past the rectangle, none
    // when they need not: the track's parts, the same at every draw, and the
    // fill's and the thumb's, the same at every draw with the thumb at one
    // place.
    struct Keep {
        DrawnRegion* track = nullptr;
        DrawnRegion* thumb = nullptr;
    };
    void DrawFace();
    void DrawColorFace(Keep keep);
    void DrawPictureFace(Keep keep);
    void DrawFillPicture(DrawnRegion* keep);

    // The face's draws, each keeping what it drew past the rectangle when
    // asked to (controls/slider/slider_reach.cpp).
    void Fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t color, DrawnRegion* keep);
    void DrawTrackFrame(DrawnRegion* keep);
    void DrawThumbBevel(DrawnRegion* keep);
    void DrawPicture(int32_t x, int32_t y, uint16_t item, DrawnRegion* keep);
    void DrawPictureCrop(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceY, uint16_t item,
                         DrawnRegion* keep);
    DrawnBox FilledBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void KeepDrawn(DrawnRegion& into, const DrawnBox& box) const;
    // Marks the thumb's place as kept; false when it was already.
    bool KeepThumbPlace();
    bool TrackPastKnown() const;
    void ForgetDrawn();

    float step_ = 0.0f;
    uint8_t orientation_ = 0;
    uint8_t kind_ = 0;
    uint16_t frameColor_ = 0;
    uint16_t trackColor_ = 0;
    uint16_t fillColor_ = 0;
    uint16_t thumbColor_ = 0;
    uint8_t frameWidth_ = 0;
    uint8_t trackBackOn_ = 0;
    uint8_t bevel_ = 0;
    uint8_t dirty_ = 0;
    uint16_t thumbWidth_ = 0, thumbHeight_ = 0;
    uint16_t startMargin_ = 0, endMargin_ = 0;
    uint16_t trackPicture_ = 0, fillPicture_ = 0, thumbPicture_ = 0;
    uint32_t maximum_ = 0;
    uint32_t value_ = 0;
    DrawnBox previous_;
    DrawnBox onScreen_; // the rectangle as the screen cuts it, at this draw
    DrawnBox thumb_;
    DrawnBox track_;
    uint8_t touchState_ = kSliderIdle;
    int32_t lastX_ = 0, lastY_ = 0;
    uint16_t trackWidth_ = 0;
    uint16_t trackHeight_ = 0;
    SavedPixels saved_;
    // Since the slider was shown: until it is hidden or its page released.
    DrawnRegion drawnPast_;
    bool trackKept_ = false;           // the track's part of it
    std::vector<DrawnBox> thumbPlaces_; // the places of the thumb whose parts it holds, in order
    // The track's parts past the rectangle, the same at every draw on one
    // screen with one document: worked out at the first, kept again after
    // each hide or page release.
    struct TrackPast {
        uint16_t width = 0, height = 0;
        const CTavi_SimulateDoc* document = nullptr;
        std::vector<DrawnBox> boxes;
    };
    std::optional<TrackPast> trackPast_;
};

BodyClass SliderClass();

} // namespace tavi
