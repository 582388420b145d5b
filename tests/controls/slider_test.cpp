// The slider: its record by LEN and kind, the step and the thumb placement,
// the touch state table with the finger clamped to the travel, its reports
// and links, the redraw from its saved pixels, and its reads and writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "controls/slider/slider.h"
#include "display/color565.h"
#include "tests/display/driver_test_screen.h"
#include "tests/support/picture_doc.h"
#include "writers/picture_items.h"
#include "writers/records/slider_record.h"

namespace tavi::test {
namespace {

constexpr uint16_t kFill = 0x07E0;  // (b 0, g 252, r 0)
constexpr uint16_t kThumb = 0xF800; // (b 0, g 0, r 248)
constexpr uint16_t kTrack = 0x001F; // (b 248, g 0, r 0)
constexpr Rgb kFillPx{0, 252, 0};
constexpr Rgb kThumbPx{0, 0, 248};
constexpr Rgb kTrackPx{248, 0, 0};
constexpr Rgb kScreenPx{40, 50, 60};

const BodyClass kSliderClass = SliderClass();

using Slider = CTavi_BodySliderCtrl;

std::unique_ptr<Slider> BuildSlider(const SliderRecord& r, CTavi_BackBMPDriver* driver)
{
    std::vector<uint8_t> frame = SliderRecordFrame(r);
    std::optional<BodyRecord> record = ReadBodyRecord(frame);
    EXPECT_TRUE(record);
    std::unique_ptr<CTavi_BodyGlo> body = BuildBody(std::span(&kSliderClass, 1), *record, {driver, 0, 0, 1});
    EXPECT_TRUE(body);
    return std::unique_ptr<Slider>(static_cast<Slider*>(body.release()));
}

// The example slider: X0 10 .. X1 209, margins 0, maximum 100, a 10 x 10 thumb.
SliderRecord Example()
{
    return {.id = 120, .rect = {10, 10, 209, 29}, .fillColor = kFill, .thumbColor = kThumb, .trackHeight = 6,
            .max = 100};
}

struct SliderScreen {
    SliderScreen()
    {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 240; ++x)
                screen.Set(x, y, kScreenPx);
    }
    TestScreen screen{240, 120};
};

TouchEvent Touch(uint8_t kind, uint16_t x, uint16_t y)
{
    return TouchEvent{.kind = kind, .x = x, .y = y};
}

// ---- Record

TEST(SliderRecordTest, LenAndKindSelectTheFields)
{
    TestScreen screen(240, 120);
    SliderRecord r = Example();
    r.colorThumbWidth = 8, r.colorThumbHeight = 12, r.pictureThumbWidth = 20, r.pictureThumbHeight = 30;
    r.link = 0x0100;
    struct Case {
        uint8_t kind;
        std::optional<uint8_t> report;
        uint16_t len;
        uint8_t reportToMcu;
        uint16_t thumbWidth, thumbHeight;
    };
    const Case cases[] = {
        {0, {}, 53, 1, 8, 12},
        {0, 0, 54, 0, 8, 12},
        {1, {}, 53, 1, 20, 30},
        {2, 1, 54, 1, 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " LEN " << c.len);
        r.kind = c.kind, r.report = c.report;
        std::vector<uint8_t> frame = SliderRecordFrame(r);
        ASSERT_EQ(ReadBodyRecord(frame)->len, c.len);
        auto s = BuildSlider(r, &screen.driver);
        EXPECT_EQ(s->ReportToMcu, c.reportToMcu);
        EXPECT_EQ(s->LinkBodyID, 0x0100);
        EXPECT_EQ(s->ThumbWidth(), c.thumbWidth);
        EXPECT_EQ(s->ThumbHeight(), c.thumbHeight);
        EXPECT_EQ(s->Maximum(), 100u);
    }
}

// ---- Init and placement

TEST(SliderInit, TrackAndStep)
{
    TestScreen screen(240, 120);
    auto h = BuildSlider(Example(), &screen.driver);
    EXPECT_EQ(h->Step(), 2.0f);
    EXPECT_EQ(h->Track(), (DrawnBox{10, 17, 209, 22})); // 10 rows, less 3, from row 10
    SliderRecord r = Example();
    r.rect = {0, 0, 199, 29}, r.max = 3;
    EXPECT_EQ(BuildSlider(r, &screen.driver)->Step(), 66.666664f); // 200 / 3 in 32 bits
    r = Example();
    r.orientation = 1, r.rect = {10, 10, 29, 109}, r.trackWidth = 4, r.startMargin = 5, r.endMargin = 15;
    auto v = BuildSlider(r, &screen.driver);
    EXPECT_EQ(v->Track(), (DrawnBox{18, 10, 21, 109}));
    EXPECT_EQ(v->Step(), 0.8f);
}

TEST(SliderInit, ThumbPlacementForAValue)
{
    TestScreen screen(240, 120);
    auto h = BuildSlider(Example(), &screen.driver);
    h->SetValue(50); // p = 100: x1 = 110 - 5
    EXPECT_EQ(h->Thumb(), (DrawnBox{105, 15, 114, 24}));
    SliderRecord r = Example();
    r.orientation = 1, r.rect = {10, 10, 29, 109}, r.startMargin = 5, r.endMargin = 15; // step 0.8
    auto v = BuildSlider(r, &screen.driver);
    v->SetValue(50); // y1 = trunc(109 - 5 - 40) - 5 + 1
    EXPECT_EQ(v->Thumb(), (DrawnBox{15, 60, 24, 69}));
}

TEST(SliderInit, AThumbAtTheLeftEdgeStaysOnTheScreen)
{
    TestScreen screen(240, 120);
    SliderRecord r = Example();
    r.rect = {0, 0, 199, 19};
    auto h = BuildSlider(r, &screen.driver);
    h->Draw();
    EXPECT_EQ(h->Thumb().x1, 0);
    EXPECT_EQ(h->Thumb().x2, 9);
    r.orientation = 1, r.rect = {0, 0, 19, 99}; // value 100 puts the thumb's top above row 0
    auto v = BuildSlider(r, &screen.driver);
    v->SetValue(100);
    EXPECT_EQ(v->Thumb().y1, 0);
}

TEST(SliderInit, NoMaximumOrNoTravelKeepsTheValueAtZero)
{
    TestScreen screen(240, 120);
    SliderRecord noMax = Example();
    noMax.max = 0;
    SliderRecord noTravel = Example();
    noTravel.startMargin = 150, noTravel.endMargin = 60;
    for (const SliderRecord& r : {noMax, noTravel}) {
        auto s = BuildSlider(r, &screen.driver);
        s->Draw();
        EXPECT_EQ(s->Step(), 0.0f);
        if (r.max == 0) {
            EXPECT_EQ(s->SetValue(5), 0);
        }
        TouchEvent t = Touch(kTouchPress, 200, 20);
        EXPECT_EQ(s->OnTouch(t), kTouchConsumed);
        EXPECT_EQ(t.reportCode, kReportPressed);
        TouchEvent d = Touch(kTouchDrag, 20, 20);
        s->OnTouch(d);
        EXPECT_EQ(d.reportCode, kReportPressed);
        EXPECT_EQ(s->Update(), 0);
        if (r.max == 0) {
            EXPECT_EQ(s->GetValue(), 0);
        }
    }
}

// ---- Touch

TEST(SliderTouch, TheExampleTouchGivesFiftyOne)
{
    TestScreen screen(240, 120);
    auto s = BuildSlider(Example(), &screen.driver);
    s->Draw();
    TouchEvent t = Touch(kTouchPress, 111, 20); // trunc(101 / 2 + 0.5)
    EXPECT_EQ(s->OnTouch(t), kTouchConsumed);
    EXPECT_EQ(s->GetValue(), 51);
    EXPECT_EQ(t.reportCode, kReportPressed | kReportValueChanged);
    EXPECT_EQ(t.bodyId, 120);
    EXPECT_EQ(s->Thumb().x1, 106); // the thumb follows the finger, not the value
}

// One gesture after another, each row the state before and after it.
TEST(SliderTouch, StateTable)
{
    TestScreen screen(240, 120);
    auto s = BuildSlider(Example(), &screen.driver);
    s->Draw(); // value 0: thumb 5..14
    struct Step {
        uint8_t kind;
        uint16_t x, y;
        uint8_t result;
        uint8_t reportCode;
        uint8_t state;
        uint16_t value;
    };
    const Step steps[] = {
        {kTouchRelease, 50, 20, kTouchConsumed, 0, kSliderIdle, 0},         // a release alone
        {kTouchPress, 10, 20, kTouchConsumed, 2, kSliderPressed, 0},        // on the thumb
        {kTouchDrag, 10, 20, kTouchConsumed, 2, kSliderDragging, 0},        // drag, no change
        {kTouchDrag, 30, 20, kTouchConsumed, 3 | 0x80, kSliderDragging, 10},
        {kTouchDrag, 30, 21, kTouchConsumed, 3, kSliderDragging, 10},
        {kTouchRelease, 30, 21, kTouchConsumed, 1, kSliderIdle, 10},
        {kTouchPress, 90, 20, kTouchConsumed, 2 | 0x80, kSliderPressed, 40}, // off the thumb
        {kTouchDrag, 100, 40, kTouchNotMine, 1, kSliderIdle, 40},             // left the rectangle
        {kTouchDrag, 100, 40, kTouchNotMine, 0, kSliderIdle, 40},
        {kTouchPress, 130, 20, kTouchConsumed, 2 | 0x80, kSliderPressed, 60},
        {kTouchPress, 150, 20, kTouchConsumed, 2 | 0x80, kSliderDragging, 70}, // a second press drags
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "kind " << int(st.kind) << " at " << st.x << "," << st.y);
        TouchEvent t = Touch(st.kind, st.x, st.y);
        EXPECT_EQ(s->OnTouch(t), st.result);
        EXPECT_EQ(t.reportCode, st.reportCode);
        EXPECT_EQ(t.bodyId, st.reportCode ? 120 : 0);
        EXPECT_EQ(s->TouchState(), st.state);
        EXPECT_EQ(s->GetValue(), st.value);
    }
}

TEST(SliderTouch, TheFingerIsClampedToTheTravel)
{
    TestScreen screen(240, 120);
    SliderRecord r = Example();
    r.startMargin = 10, r.endMargin = 20; // travel 170 pixels from x 20 to 190: step 1.7
    auto h = BuildSlider(r, &screen.driver);
    r.orientation = 1, r.rect = {10, 10, 29, 109}; // travel from y 99 up to 29: step 0.7
    auto v = BuildSlider(r, &screen.driver);
    struct Case {
        Slider* slider;
        uint16_t x, y;
        uint16_t value;
        int32_t thumbStart; // x1 horizontal, y1 vertical
    };
    const Case cases[] = {
        {h.get(), 12, 20, 0, 15},    // clamped to 20
        {h.get(), 205, 20, 100, 185}, // clamped to 190: d 170
        {v.get(), 20, 105, 0, 95},   // clamped to 99
        {v.get(), 20, 12, 100, 25},  // clamped to 29
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        c.slider->Draw();
        TouchEvent t = Touch(kTouchPress, c.x, c.y);
        c.slider->OnTouch(t);
        EXPECT_EQ(c.slider->GetValue(), c.value);
        EXPECT_EQ(c.slider == h.get() ? c.slider->Thumb().x1 : c.slider->Thumb().y1, c.thumbStart);
    }
}

TEST(SliderTouch, ReleaseReportsTheValueAndMovesGoToTheLinks)
{
    TestScreen screen(240, 120);
    auto s = BuildSlider(Example(), &screen.driver);
    s->Draw();
    TouchEvent press = Touch(kTouchPress, 111, 20);
    BodyEvent moved = s->TouchResult(s->OnTouch(press), press);
    EXPECT_FALSE(moved.report);
    ASSERT_TRUE(moved.passOn);
    EXPECT_EQ(moved.passOn->n, 51u);
    EXPECT_TRUE(moved.followUp);
    TouchEvent release = Touch(kTouchRelease, 111, 20);
    BodyEvent released = s->TouchResult(s->OnTouch(release), release);
    EXPECT_FALSE(released.passOn);
    ASSERT_TRUE(released.report);
    EXPECT_EQ(released.report->Payload(), (std::array<uint8_t, 7>{0x00, 0x78, 0x16, 0x00, 0x33, 0x00, 0x00}));
    TouchEvent still = Touch(kTouchPress, 111, 20); // on the thumb: nothing to pass on
    BodyEvent quiet = s->TouchResult(s->OnTouch(still), still);
    EXPECT_FALSE(quiet.report);
    EXPECT_FALSE(quiet.passOn);
}

// ---- Drawing

TEST(SliderDraw, ColourSliderAndItsRedrawFromSavedPixels)
{
    SliderScreen s;
    SliderRecord r = Example();
    r.trackBackOn = 1, r.trackColor = kTrack, r.frameWidth = 1, r.frameColor = 0xFFFF;
    auto slider = BuildSlider(r, &s.screen.driver);
    slider->SetValue(50);
    slider->Draw(); // thumb 105..114 x 15..24, track 10..209 x 17..22
    EXPECT_EQ(s.screen.Px(50, 19), kFillPx);
    EXPECT_EQ(s.screen.Px(110, 16), kThumbPx);
    EXPECT_EQ(s.screen.Px(150, 19), kTrackPx);
    EXPECT_EQ(s.screen.Px(150, 17), (Rgb{248, 252, 248})); // the frame, white widened
    EXPECT_EQ(s.screen.Px(150, 14), kScreenPx);
    EXPECT_EQ(s.screen.driver.LineWidth(), 1); // the frame's draw mode stays set
    EXPECT_EQ(s.screen.driver.DrawColor565(), 0xFFFF);
    EXPECT_EQ(slider->SetValue(20), 1); // thumb 45..54
    EXPECT_EQ(slider->SetValue(20), 0);
    ASSERT_EQ(slider->Update(), kUpdateDrawn);
    EXPECT_EQ(s.screen.Px(110, 16), kScreenPx); // the old thumb's corner, from the saved pixels
    EXPECT_EQ(s.screen.Px(110, 19), kTrackPx);
    EXPECT_EQ(s.screen.Px(50, 16), kThumbPx);
    EXPECT_EQ(s.screen.Px(40, 19), kFillPx);
    EXPECT_EQ(slider->Update(), 0);
}

// A value written while the slider's saved pixels are gone (its page was
// released, then shown while it was hidden) draws it whole.
TEST(SliderDraw, UpdateWithoutSavedPixelsDrawsTheWholeSlider)
{
    SliderScreen s;
    auto slider = BuildSlider(Example(), &s.screen.driver);
    slider->Draw();
    slider->FreeBackground();
    for (int y = 10; y <= 29; ++y)
        for (int x = 10; x <= 209; ++x)
            s.screen.Set(x, y, kScreenPx);
    EXPECT_FALSE(slider->HasSavedPixels());
    slider->SetValue(50);
    ASSERT_EQ(slider->Update(), kUpdateDrawn);
    EXPECT_EQ(s.screen.Px(110, 16), kThumbPx);
    EXPECT_EQ(s.screen.Px(50, 19), kFillPx);
    EXPECT_TRUE(slider->HasSavedPixels());
    slider->SetValue(0);
    slider->Update();
    EXPECT_EQ(s.screen.Px(110, 16), kScreenPx);
}

// One colour but the last pixel, so that its corners are no key.
TvrItem Solid(uint16_t width, uint16_t height, uint16_t color)
{
    std::vector<uint16_t> pixels(size_t(width) * height, color);
    pixels.back() = 0x1234;
    return Rgb565Item(width, height, pixels);
}

// Kind 2 at value 0: the fill ends at X0, so one column of the fill picture shows.
TEST(SliderDraw, LevelKindShowsTheFillUpToItsEnd)
{
    PictureDoc doc;
    TvrWriter w;
    w.AddItem(Solid(200, 6, kTrack)); // 0 track
    w.AddItem(Solid(200, 6, kFill));  // 1 fill
    ASSERT_TRUE(doc.Open(w));
    SliderScreen s;
    s.screen.driver.SetDocument(&doc.doc());
    SliderRecord r = Example();
    r.kind = 2, r.trackPicture = 0, r.fillPicture = 1, r.thumbPicture = 99;
    auto slider = BuildSlider(r, &s.screen.driver);
    slider->Draw();
    EXPECT_EQ(slider->Thumb(), (DrawnBox{10, 10, 10, 10}));
    EXPECT_EQ(s.screen.Px(10, 19), kFillPx);
    EXPECT_EQ(s.screen.Px(11, 19), kTrackPx);
    TouchEvent t = Touch(kTouchPress, 60, 20); // d 50: value 25, end 60
    slider->OnTouch(t);
    EXPECT_EQ(slider->GetValue(), 25);
    ASSERT_EQ(slider->Update(), kUpdateDrawn);
    EXPECT_EQ(s.screen.Px(60, 19), kFillPx);
    EXPECT_EQ(s.screen.Px(61, 19), kTrackPx);
}

// ---- What hiding puts back

bool Covers(const std::vector<DrawnBox>& boxes, int32_t x, int32_t y)
{
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const DrawnBox& b) { return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2; });
}

// The rectangle and the boxes past it.
std::vector<DrawnBox> WithRectangle(const RecordRect& r, std::vector<DrawnBox> past)
{
    past.push_back({r.x0, r.y0, r.x1, r.y1});
    return past;
}

// The pixels of a 240 x 200 screen that one list of boxes covers and the
// other does not.
int Disagreeing(const std::vector<DrawnBox>& a, const std::vector<DrawnBox>& b)
{
    int disagreeing = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 240; ++x)
            disagreeing += Covers(a, x, y) != Covers(b, x, y);
    return disagreeing;
}

// What hiding puts back, worked out by hand: the rectangle, and past it what
// the face drew since the slider was shown (at value 0, then at 100 after an
// update), not the travel between; a full draw over the last one (nothing
// put back under it) keeps what that drew, a hide or a released page
// forgets it. The hide tests (hide_frame_test.cpp, slider_hide_test.cpp)
// show sliders among neighbours.
TEST(SliderReach, WhatTheFaceDrewPastTheRectangle)
{
    struct Case {
        const char* name;
        SliderRecord record;
        std::vector<DrawnBox> pastAtZero, pastAtMaximum;
    };
    // A 10 x 10 thumb, no margins, step 2: at 0 columns 5-14, at 100 205-214,
    // rows 15-24; the fill at 0 runs from column 10 back to 5, under it.
    SliderRecord example = Example();
    // Pictures 140 x 10 (rows 50-59) and a 20 x 40 thumb, step 1.4: at 0
    // columns 30-49, at 100 170-189, rows 35-74.
    SliderRecord pictures{.id = 121, .rect = {40, 40, 179, 69}, .kind = kSliderPictures, .trackPicture = 0,
                          .fillPicture = 1, .thumbPicture = 2, .pictureThumbWidth = 20, .pictureThumbHeight = 40,
                          .trackHeight = 10};
    // Track and fill pictures 140 x 40 at rows 35-74; no thumb.
    SliderRecord level = pictures;
    level.kind = kSliderLevel, level.trackHeight = 40, level.trackPicture = 3, level.fillPicture = 3;
    // No thumb: at 0 its fill runs from row 180, the thumb's start, up to
    // the track's end (179); at 100 from row 40.
    SliderRecord bare{.id = 122, .rect = {40, 40, 69, 179}, .orientation = 1, .colorThumbWidth = 0,
                      .colorThumbHeight = 0, .fillColor = kFill, .trackWidth = 10};
    const Case cases[] = {
        {"colours, the thumb past both ends", example, {{5, 15, 14, 24}}, {{205, 15, 214, 24}}},
        {"pictures, a 20 x 40 thumb on 30 rows", pictures, {{30, 35, 49, 74}}, {{170, 35, 189, 74}}},
        {"level, a track thicker than the rectangle", level, {{40, 35, 179, 74}}, {{40, 35, 179, 74}}},
        {"standing colours without a thumb", bare, {{50, 179, 59, 180}}, {}},
    };
    PictureDoc doc;
    TvrWriter w;
    w.AddItem(Solid(140, 10, kTrack)); // 0 track
    w.AddItem(Solid(140, 10, kFill));  // 1 fill
    w.AddItem(Solid(20, 40, kThumb));  // 2 thumb
    w.AddItem(Solid(140, 40, kTrack)); // 3 the level's track and fill
    ASSERT_TRUE(doc.Open(w));
    TestScreen screen(240, 200);
    screen.driver.SetDocument(&doc.doc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordRect& r = c.record.rect;
        auto slider = BuildSlider(c.record, &screen.driver);
        EXPECT_EQ(Disagreeing(slider->DrawingReach(), WithRectangle(r, {})), 0) << "not drawn yet";
        slider->Draw();
        EXPECT_EQ(Disagreeing(slider->DrawingReach(), WithRectangle(r, c.pastAtZero)), 0) << "drawn at 0";
        slider->SetValue(100);
        slider->Update();
        std::vector<DrawnBox> both = c.pastAtZero;
        both.insert(both.end(), c.pastAtMaximum.begin(), c.pastAtMaximum.end());
        EXPECT_EQ(Disagreeing(slider->DrawingReach(), WithRectangle(r, both)), 0) << "then at 100";
        slider->Draw();
        EXPECT_EQ(Disagreeing(slider->DrawingReach(), WithRectangle(r, both)), 0) << "drawn again";
        slider->ReachPutBack();
        EXPECT_EQ(Disagreeing(slider->DrawingReach(), WithRectangle(r, {})), 0) << "put back by a hide";
        slider->Draw();
        EXPECT_EQ(Disagreeing(slider->DrawingReach(), WithRectangle(r, c.pastAtMaximum)), 0) << "shown again";
        slider->FreeBackground();
        EXPECT_EQ(Disagreeing(slider->DrawingReach(), WithRectangle(r, {})), 0) << "its page released";
    }
}

// A slider whose rectangle lies off the screen draws nothing and puts back nothing.
TEST(SliderReach, OffTheScreenNothingIsPutBack)
{
    TestScreen screen(240, 200);
    SliderRecord r = Example();
    r.rect = {300, 10, 400, 29};
    auto slider = BuildSlider(r, &screen.driver);
    slider->Draw();
    EXPECT_TRUE(slider->DrawingReach().empty());
}

// A track thicker than the rectangle is centred across it. Where that puts
// its start before the screen's first row (column), a colour track is cut
// there, but the picture kinds draw the track's and the fill's pictures from
// the screen's edge, so they reach as much further on the other side: what
// a level at either edge draws is what its reach covers.
TEST(SliderReach, PicturesOfATrackStartingBeforeTheScreenAreDrawnFromItsEdge)
{
    struct Case {
        const char* name;
        SliderRecord record;
        std::vector<DrawnBox> past;
    };
    // Rows (columns) 0-39 for a track centred at -5..34.
    const Case cases[] = {
        {"lying at the top", {.id = 123, .rect = {40, 0, 179, 29}, .kind = kSliderLevel, .trackHeight = 40},
         {{40, 0, 179, 39}}},
        {"standing at the left",
         {.id = 124, .rect = {0, 10, 29, 109}, .orientation = 1, .kind = kSliderLevel, .trackWidth = 40},
         {{0, 10, 39, 109}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool lying = c.record.orientation == 0;
        PictureDoc doc;
        TvrWriter w;
        w.AddItem(lying ? Solid(140, 40, kTrack) : Solid(40, 100, kTrack)); // 0 track
        w.AddItem(lying ? Solid(140, 40, kFill) : Solid(40, 100, kFill));   // 1 fill
        ASSERT_TRUE(doc.Open(w));
        SliderScreen s;
        s.screen.driver.SetDocument(&doc.doc());
        SliderRecord r = c.record;
        r.trackPicture = 0, r.fillPicture = 1;
        auto slider = BuildSlider(r, &s.screen.driver);
        slider->SetValue(50);
        slider->Draw();
        const std::vector<DrawnBox> reach = slider->DrawingReach();
        EXPECT_EQ(Disagreeing(reach, WithRectangle(r.rect, c.past)), 0);
        int wrong = 0;
        for (int32_t y = 0; y < 120; ++y)
            for (int32_t x = 0; x < 240; ++x)
                wrong += (s.screen.Px(x, y) != kScreenPx) != Covers(reach, x, y);
        EXPECT_EQ(wrong, 0) << "drawn where the reach covers, and only there";
    }
}

// ---- Values

TEST(SliderValue, WritesAreCutTo16BitsThenClamped)
{
    TestScreen screen(240, 120);
    auto s = BuildSlider(Example(), &screen.driver);
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t value;
    };
    const Case cases[] = {
        {{0x32}, 50},
        {{0x00, 0x00, 0x00, 0x32}, 50},
        {{0x00, 0x01, 0x00, 0x05}, 5}, // 65541
        {{0x00, 0xC8}, 100},
        {{0x01, 0x00, 0x00}, 0},       // 65536
    };
    for (const Case& c : cases) {
        BodyEvent e = s->WriteValue({c.bytes});
        EXPECT_EQ(s->GetValue(), c.value);
        ASSERT_TRUE(e.passOn);
        EXPECT_EQ(e.passOn->n, c.value);
        EXPECT_TRUE(e.refresh);
    }
    EXPECT_FALSE(s->WriteValue({}).taken);
    EXPECT_EQ(s->ReadValue(), (std::vector<uint8_t>{0x00, 0x00}));
    s->SetValue(0x1234 + 0x10000);
    EXPECT_EQ(s->GetValue(), 100);
    EXPECT_EQ(s->ReadValue(), (std::vector<uint8_t>{0x00, 0x64}));
}

TEST(SliderValue, OperationsAndPanelWrite)
{
    TestScreen screen(240, 120);
    SliderRecord r = Example();
    r.max = 60000;
    auto s = BuildSlider(r, &screen.driver);
    struct Step {
        uint8_t op;
        BodyValue operand;
        uint16_t value;
    };
    const Step steps[] = {
        {kOpAdd, BodyValue::Integer(65535), 60000},
        {kOpSubtract, BodyValue::Integer(70000), 0},
        {kOpSet, BodyValue::Integer(0x10000 + 7), 7},
        {kOpSet, BodyValue::Float(12.9f), 12},
        {kOpReset, BodyValue::Integer(0), 0},
    };
    for (const Step& st : steps) {
        BodyEvent e = s->ApplyOp(st.op, st.operand);
        EXPECT_EQ(s->GetValue(), st.value);
        ASSERT_TRUE(e.passOn);
        EXPECT_EQ(e.passOn->n, st.value);
    }
    PanelWriteResult p = s->WritePanelValue({.value = 0x11234});
    EXPECT_EQ(p.packet, (std::vector<uint8_t>{0x12, 0x34}));
    EXPECT_EQ(s->GetValue(), 0x1234);
    ASSERT_TRUE(p.event.passOn);
    EXPECT_EQ(p.event.passOn->n, 0x1234u);
}

} // namespace
} // namespace tavi::test
