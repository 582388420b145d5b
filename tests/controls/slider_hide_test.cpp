// What hiding a slider puts back: its rectangle, and past it only the pixels
// it drew since it was shown. Neighbours are painted around the slider first
// (the same page without the slider shows their paint); the slider is moved
// by writes and drags; after the hide every pixel past its rectangle is the
// neighbours' paint where the slider never drew and the page where it did.
// First the layouts that were filed, worked out by hand, then sliders inside
// merge-mode controls that redraw them, then random sliders of every kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "controls/body_glo.h"
#include "controls/slider/slider.h"
#include "display/frame_layout.h"
#include "display/painter.h"
#include "writers/picture_items.h"
#include "writers/records/animation_record.h"
#include "writers/records/picture_button_record.h"
#include "writers/records/progress_bar_record.h"
#include "writers/records/slider_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

constexpr uint16_t kId = 300;
constexpr uint16_t kPageColor = 0x4208;     // a grey
constexpr uint16_t kNeighbourColor = 0xFFE0; // a yellow
// What the sliders draw in: no grey, no yellow, no black (the pictures' key).
constexpr uint16_t kPalette[] = {0xF800, 0x07E0, 0x001F, 0xF81F, 0x07FF, 0x8010, 0x0410, 0xFC00, 0x801F};
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

struct Box {
    int x1, y1, x2, y2;
    bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

Box BoxOf(const RecordRect& r)
{
    return {r.x0, r.y0, r.x1, r.y1};
}

// Pixels of a frame buffer: the view's own as it is now (Live), or a copy
// kept of it (Snapshot).
class Frame {
public:
    Frame(std::span<const uint8_t> bytes, size_t stride) : bytes_(bytes), stride_(stride) {}
    static Frame Live(const ViewRig& rig) { return {rig.view->FrameBits(), rig.view->Stride()}; }

    Pixel At(int x, int y) const
    {
        const size_t at = PixelOffset(stride_, kScreenHeight, uint32_t(x), uint32_t(y));
        return {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
    }
    // Whether the two hold the same pixels outside the box.
    bool SameOutside(const Frame& other, const Box& box) const
    {
        const size_t row = size_t(kScreenWidth) * 3;
        const size_t left = size_t(box.x1) * 3, right = size_t(box.x2 + 1) * 3;
        for (int y = 0; y < kScreenHeight; ++y) {
            const uint8_t* a = &bytes_[PixelOffset(stride_, kScreenHeight, 0, uint32_t(y))];
            const uint8_t* b = &other.bytes_[PixelOffset(stride_, kScreenHeight, 0, uint32_t(y))];
            const bool outside = y < box.y1 || y > box.y2;
            if (outside ? !std::equal(a, a + row, b)
                        : !std::equal(a, a + left, b) || !std::equal(a + right, a + row, b + right))
                return false;
        }
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t stride_ = 0;
};

class Snapshot {
public:
    explicit Snapshot(const ViewRig& rig)
        : bytes_(rig.view->FrameBits().begin(), rig.view->FrameBits().end()), stride_(rig.view->Stride())
    {
    }
    Frame View() const { return {bytes_, stride_}; }

private:
    std::vector<uint8_t> bytes_;
    size_t stride_ = 0;
};

// Neighbours `depth` pixels deep touching the sides of r, cut at the
// screen's edges; the ones above and below take the corners.
std::vector<RecordRect> NeighboursOf(const Box& r, int depth)
{
    std::vector<RecordRect> out;
    auto add = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, kScreenWidth - 1), y1 = std::min(y1, kScreenHeight - 1);
        if (x0 <= x1 && y0 <= y1)
            out.push_back({uint16_t(x0), uint16_t(y0), uint16_t(x1), uint16_t(y1)});
    };
    add(r.x1 - depth, r.y1 - depth, r.x2 + depth, r.y1 - 1);
    add(r.x1 - depth, r.y2 + 1, r.x2 + depth, r.y2 + depth);
    add(r.x1 - depth, r.y1, r.x1 - 1, r.y2);
    add(r.x2 + 1, r.y1, r.x2 + depth, r.y2);
    return out;
}

// A file of two pages: page 0 the neighbours alone on the page's colour,
// page 1 the same with the slider after them.
class SliderScene {
public:
    SliderScene(const SliderRecord& slider, const std::vector<TvrItem>& items, int neighbourDepth)
    {
        TvrWriter w;
        for (const TvrItem& item : items)
            w.AddItem(item);
        TvrPage paint = FilledPage(kPageColor);
        uint16_t id = kId + 1;
        for (const RecordRect& n : NeighboursOf(BoxOf(slider.rect), neighbourDepth))
            paint.frames.push_back(ProgressBarRecordFrame(
                {.id = id++, .rect = n, .style = 11, .background = kNeighbourColor, .fill = kNeighbourColor}));
        TvrPage withSlider = paint;
        withSlider.frames.push_back(SliderRecordFrame(slider));
        w.AddPage(paint);
        w.AddPage(withSlider);
        rig_ = std::make_unique<ViewRig>(&w, ViewOptions{});
        if (!rig_->opened)
            return;
        rig_->view->OnInitialUpdate();
        paint_.emplace(*rig_);
        rig_->view->GuiSwitch(1);
    }
    bool Ready() const { return rig_ && rig_->opened && rig_->view->FindBodyOnPage(kId); }
    ViewRig& Rig() { return *rig_; }
    CTavi_SimulateView& View() { return *rig_->view; }
    // The screen before the slider first drew on it.
    Frame Paint() const { return paint_->View(); }

    void Write(uint32_t value)
    {
        const std::vector<uint8_t> data{uint8_t(kId >> 8), uint8_t(kId), uint8_t(value >> 8), uint8_t(value)};
        View().SetBodyData(data, false);
    }
    void Hide() { View().SetBodyState(kId, kBodyHidden); }
    void Show() { View().SetBodyState(kId, kBodyShown); }

private:
    std::unique_ptr<ViewRig> rig_;
    std::optional<Snapshot> paint_;
};

constexpr Box kScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

// The box grown by margin on every side, cut at the screen's edges.
Box Around(const Box& box, int margin)
{
    return {std::max(box.x1 - margin, 0), std::max(box.y1 - margin, 0), std::min(box.x2 + margin, kScreen.x2),
            std::min(box.y2 + margin, kScreen.y2)};
}

// Pixels of the area that are not what the hide should leave: in the
// rectangle and where the slider drew past it the page, elsewhere what was
// there before it drew.
int WronglyRestored(const Frame& now, const Frame& before, const Box& rect,
                    const std::function<bool(int, int)>& drew, const Box& area = kScreen)
{
    int wrong = 0;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x) {
            const bool page = rect.Holds(x, y) || drew(x, y);
            wrong += now.At(x, y) != (page ? Widened(kPageColor) : before.At(x, y));
        }
    return wrong;
}

// Pixels past the rectangle that the slider changed where it should not
// have drawn, or left where it should have.
int DrawnElsewhere(const Frame& now, const Frame& before, const Box& rect, const std::function<bool(int, int)>& drew)
{
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            wrong += !rect.Holds(x, y) && (now.At(x, y) != before.At(x, y)) != drew(x, y);
    return wrong;
}

int Changed(const Frame& a, const Frame& b)
{
    int changed = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            changed += a.At(x, y) != b.At(x, y);
    return changed;
}

// ---- The layouts that were filed

struct FiledCase {
    std::string name;
    SliderRecord slider;
    int neighbourDepth;
    // What the slider draws past its rectangle at value 0, by hand.
    std::function<bool(int, int)> drewAtZero;
};

std::vector<FiledCase> FiledCases()
{
    std::vector<FiledCase> cases;
    // No margins, no track: at 0 the thumb, centred on column 40, hangs half
    // its width over the left neighbour (the fill, from column 40 back to the
    // thumb's start, lies under it); at the maximum it would hang as far over
    // the right one, which it never did.
    const RecordRect wide{40, 40, 179, 69};
    SliderRecord bare{.id = kId, .rect = wide, .fillColor = kPalette[2], .thumbColor = kPalette[0]};
    bare.colorThumbWidth = 10, bare.colorThumbHeight = 10;
    cases.push_back({"thumb 10 x 10", bare, 24, [](int x, int y) { return Box{35, 50, 39, 59}.Holds(x, y); }});
    bare.colorThumbHeight = 6;
    cases.push_back({"thumb 10 x 6", bare, 24, [](int x, int y) { return Box{35, 52, 39, 57}.Holds(x, y); }});
    bare.colorThumbWidth = 40;
    cases.push_back({"thumb 40 x 6", bare, 24, [](int x, int y) { return Box{20, 52, 39, 57}.Holds(x, y); }});
    // An unfilled track 62 rows thick on a rectangle of 17 (rows 167-228),
    // framed 6 wide: the frame's sides run in columns 118-123 and 304-309,
    // rows 164-169 and 225-230; the fill at 0 (columns 120-121) and the thumb
    // (from column 120) lie in its left side. Its inside, columns 124-303 in
    // rows 170-224, is never drawn past the rectangle.
    SliderRecord unfilled{.id = kId, .rect = {121, 190, 307, 206}, .colorThumbWidth = 41, .colorThumbHeight = 15,
                          .frameColor = kPalette[3], .trackColor = kPalette[4], .fillColor = kPalette[1],
                          .thumbColor = kPalette[0], .frameWidth = 6, .trackBackOn = 0, .startMargin = 19,
                          .endMargin = 10, .trackWidth = 49, .trackHeight = 62, .max = 36};
    cases.push_back({"unfilled track thicker than the rectangle, framed", unfilled, 30, [](int x, int y) {
                         return Box{118, 164, 309, 230}.Holds(x, y) && !Box{124, 170, 303, 224}.Holds(x, y);
                     }});
    return cases;
}

TEST(SliderHide, TheFiledLayoutsLoseNoNeighbourPixelTheSliderNeverDrew)
{
    for (const FiledCase& c : FiledCases()) {
        SCOPED_TRACE(c.name);
        SliderScene scene(c.slider, {}, c.neighbourDepth);
        ASSERT_TRUE(scene.Ready());
        const Box rect = BoxOf(c.slider.rect);
        const Snapshot shown(scene.Rig());
        ASSERT_EQ(DrawnElsewhere(shown.View(), scene.Paint(), rect, c.drewAtZero), 0) << "the page as shown";

        scene.Hide();
        EXPECT_EQ(WronglyRestored(Frame::Live(scene.Rig()), scene.Paint(), rect, c.drewAtZero), 0)
            << "pixels wrongly restored";
        scene.Show();
        EXPECT_EQ(Changed(Frame::Live(scene.Rig()), shown.View()), 0) << "changed by a hide and a show";
    }
}

// A hide puts back what the slider drew, and that is the page's again: when
// the neighbour it hung over is drawn anew there and the slider, moved while
// hidden, is shown and hidden again, the neighbour keeps its pixels.
TEST(SliderHide, WhatAHidePutBackIsNotPutBackAgain)
{
    const FiledCase c = FiledCases().front(); // at 0 the thumb hangs over the left neighbour
    SliderScene scene(c.slider, {}, c.neighbourDepth);
    ASSERT_TRUE(scene.Ready());
    constexpr uint16_t kLeftNeighbour = kId + 3;
    scene.Hide();
    scene.Write(50);
    scene.View().SetBodyState(kLeftNeighbour, kBodyHidden);
    scene.View().SetBodyState(kLeftNeighbour, kBodyShown);
    ASSERT_EQ(Changed(Frame::Live(scene.Rig()), scene.Paint()), 0) << "the neighbours alone";
    scene.Show();
    scene.Hide();
    EXPECT_EQ(Changed(Frame::Live(scene.Rig()), scene.Paint()), 0) << "the neighbours alone again";
}

// ---- Inside a merge-mode control

// A merge-mode picture button or animation redraws the controls inside it
// over itself, putting nothing back under them: a slider whose thumb hung
// past the control at 0 and was moved in by an update still has those
// pixels on the page beside the control when it is redrawn so, and its hide
// must put them back.
TEST(SliderHide, RedrawnInsideAMergeModeControlItPutsBackWhatItDrewBefore)
{
    constexpr uint16_t kContainerId = 310;
    constexpr RecordRect kContainer{100, 100, 159, 129};
    constexpr uint16_t kThumbColor = kPalette[0], kFillColor = kPalette[2];
    // 50 x 10 with a 20 x 8 thumb and no margins: at 0 the thumb takes
    // columns 94-113, six of them left of the container; at 50 119-138.
    const SliderRecord slider{.id = kId, .rect = {104, 110, 153, 119}, .colorThumbWidth = 20,
                              .colorThumbHeight = 8, .fillColor = kFillColor, .thumbColor = kThumbColor,
                              .trackHeight = 4};
    struct Case {
        const char* name;
        std::vector<uint8_t> container;
        std::function<void(CTavi_SimulateView&)> redraw;
    };
    const Case cases[] = {
        {"picture button, hidden and shown again",
         PictureButtonRecordFrame({.id = kContainerId, .rect = kContainer, .kind = 3, .upPicture = 0,
                                   .downPicture = 1, .mergeMode = 1}),
         [](CTavi_SimulateView& view) {
             view.SetBodyState(kContainerId, kBodyHidden);
             view.SetBodyState(kContainerId, kBodyShown);
         }},
        {"picture animation, two frames on",
         AnimationRecordFrame({.id = kContainerId, .rect = kContainer, .mode = 0, .first = 0, .last = 1,
                               .mergeMode = 1}),
         [](CTavi_SimulateView& view) {
             view.OnTimer(kContainerId);
             view.OnTimer(kContainerId);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TvrWriter w;
        w.AddItem(SolidItem565(60, 30, kPalette[4]));
        w.AddItem(SolidItem565(60, 30, kPalette[5]));
        TvrPage alone = FilledPage(kPageColor);
        alone.frames.push_back(c.container);
        TvrPage withSlider = alone;
        withSlider.frames.push_back(SliderRecordFrame(slider));
        w.AddPage(alone);
        w.AddPage(withSlider);
        ViewRig rig(&w, ViewOptions{});
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        const Snapshot containerAlone(rig);
        rig.view->GuiSwitch(1);
        const Pixel hanging = rig.Px(96, 114); // left of the container
        ASSERT_EQ(hanging, Widened(kThumbColor)) << "the thumb hangs past the container at 0";

        rig.view->SetBodyData(std::vector<uint8_t>{uint8_t(kId >> 8), uint8_t(kId), 0, 50}, false);
        ASSERT_EQ(rig.Px(96, 114), hanging) << "an update puts back only the slider's rectangle";
        c.redraw(*rig.view);
        rig.view->SetBodyState(kId, kBodyHidden);

        const Frame now = Frame::Live(rig);
        const Box container = BoxOf(kContainer);
        EXPECT_TRUE(now.SameOutside(containerAlone.View(), container)) << "the page beside the container";
        int left = 0;
        for (int y = container.y1; y <= container.y2; ++y)
            for (int x = container.x1; x <= container.x2; ++x)
                left += now.At(x, y) == Widened(kThumbColor) || now.At(x, y) == Widened(kFillColor);
        EXPECT_EQ(left, 0) << "the slider's pixels on the container";
    }
}

// ---- Random sliders

using Random = std::mt19937;

int Pick(Random& random, int lo, int hi)
{
    return lo + int(random() % uint32_t(hi - lo + 1));
}

uint16_t PickColor(Random& random)
{
    return kPalette[random() % std::size(kPalette)];
}

// A picture of one colour but its top-left pixel, so that its corners are
// no key; as RGB565 (the module pictures' path) or as opaque BGRA (the PNG
// operations' path).
TvrItem SolidPicture(Random& random, int width, int height)
{
    const uint16_t color = PickColor(random);
    const uint16_t corner = color == kPalette[0] ? kPalette[1] : kPalette[0];
    const size_t count = size_t(width) * size_t(height);
    if (random() % 2) {
        std::vector<uint16_t> pixels(count, color);
        pixels.front() = corner;
        return Rgb565Item(uint16_t(width), uint16_t(height), pixels);
    }
    auto argb = [](uint16_t c) {
        const Pixel p = Widened(c);
        return 0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
    };
    std::vector<uint32_t> pixels(count, argb(color));
    pixels.front() = argb(corner);
    return BgraItem(uint16_t(width), uint16_t(height), pixels);
}

struct RandomSlider {
    SliderRecord record;
    std::vector<TvrItem> items;
    std::string text;
};

RecordRect PlaceRect(Random& random, int along, int across, bool horizontal)
{
    const int w = horizontal ? along : across, h = horizontal ? across : along;
    // Mostly inside, now and then against an edge of the screen.
    auto place = [&](int size, int screen) {
        switch (random() % 8) {
        case 0: return 0;
        case 1: return screen - size;
        default: return Pick(random, 1, screen - size - 1);
        }
    };
    const int x0 = place(w, kScreenWidth), y0 = place(h, kScreenHeight);
    return {uint16_t(x0), uint16_t(y0), uint16_t(x0 + w - 1), uint16_t(y0 + h - 1)};
}

RandomSlider MakeRandomSlider(Random& random)
{
    RandomSlider s;
    SliderRecord& r = s.record;
    r.id = kId;
    r.orientation = uint8_t(random() % 2);
    const bool horizontal = r.orientation == 0;
    const uint32_t kind = random() % 4;
    r.kind = uint8_t(kind == 3 ? 0 : kind); // colours twice as often
    const int along = Pick(random, 16, 220), across = Pick(random, 6, 60);
    r.rect = PlaceRect(random, along, across, horizontal);
    r.startMargin = uint16_t(Pick(random, 0, 25)), r.endMargin = uint16_t(Pick(random, 0, 25));
    r.max = uint16_t(random() % 10 == 0 ? 0 : Pick(random, 1, 150));
    const int thickness = random() % 5 == 0 ? 0 : Pick(random, 1, 2 * across);
    (horizontal ? r.trackHeight : r.trackWidth) = uint16_t(thickness);
    (horizontal ? r.trackWidth : r.trackHeight) = uint16_t(Pick(random, 0, 60)); // not its thickness: unused
    const int thumbAlong = Pick(random, 0, 50), thumbAcross = Pick(random, 0, 2 * across);
    const uint16_t thumbWidth = uint16_t(horizontal ? thumbAlong : thumbAcross);
    const uint16_t thumbHeight = uint16_t(horizontal ? thumbAcross : thumbAlong);
    if (r.kind == kSliderColors) {
        r.colorThumbWidth = thumbWidth, r.colorThumbHeight = thumbHeight;
        r.frameColor = PickColor(random), r.trackColor = PickColor(random);
        r.fillColor = PickColor(random), r.thumbColor = PickColor(random);
        r.frameWidth = uint8_t(random() % 3 == 0 ? 0 : Pick(random, 1, 10));
        r.trackBackOn = uint8_t(random() % 2);
        r.bevel = uint8_t(random() % 3 == 0 ? Pick(random, 1, 12) : 0);
    } else {
        r.pictureThumbWidth = thumbWidth, r.pictureThumbHeight = thumbHeight;
        // Pictures of sizes of their own, about the track's and the thumb's.
        const int trackAlong = along + Pick(random, -20, 20), trackAcross = thickness + Pick(random, -5, 15);
        auto picture = [&](int a, int c) {
            const int pa = std::max(1, a), pc = std::max(1, c);
            return horizontal ? SolidPicture(random, pa, pc) : SolidPicture(random, pc, pa);
        };
        s.items.push_back(picture(trackAlong, trackAcross));
        s.items.push_back(picture(trackAlong + Pick(random, -10, 10), trackAcross + Pick(random, -5, 5)));
        s.items.push_back(picture(thumbAlong + Pick(random, -5, 10), thumbAcross + Pick(random, -5, 10)));
        r.trackPicture = 0, r.fillPicture = 1, r.thumbPicture = 2;
    }
    std::ostringstream text;
    text << "kind " << int(r.kind) << (horizontal ? " horizontal" : " vertical") << " rect " << r.rect.x0 << ","
         << r.rect.y0 << "-" << r.rect.x1 << "," << r.rect.y1 << " track " << r.trackWidth << "x" << r.trackHeight
         << " thumb " << thumbWidth << "x" << thumbHeight << " margins " << r.startMargin << "/" << r.endMargin
         << " max " << r.max << " frame " << int(r.frameWidth) << " back " << int(r.trackBackOn) << " bevel "
         << int(r.bevel);
    s.text = text.str();
    return s;
}

// The pixels past the rectangle that the slider changed since it was shown,
// gathered after each of its draws from the area around it.
class DrawnPast {
public:
    DrawnPast(const Box& rect, const Box& area)
        : rect_(rect), area_(area), drawn_(size_t(kScreenWidth) * kScreenHeight)
    {
    }
    void Gather(const Frame& now, const Frame& before)
    {
        for (int y = area_.y1; y <= area_.y2; ++y)
            for (int x = area_.x1; x <= area_.x2; ++x)
                if (!rect_.Holds(x, y) && now.At(x, y) != before.At(x, y))
                    drawn_[size_t(y) * kScreenWidth + size_t(x)] = true;
    }
    bool operator()(int x, int y) const { return drawn_[size_t(y) * kScreenWidth + size_t(x)]; }
    void Clear() { std::fill(drawn_.begin(), drawn_.end(), false); }

private:
    Box rect_;
    Box area_;
    std::vector<bool> drawn_;
};

// A drag from a point of the rectangle through a few others, now and then
// leaving it.
void Drag(Random& random, SliderScene& scene, const Box& rect)
{
    auto inside = [&](int lo, int hi, int screen) { return std::clamp(Pick(random, lo, hi), 0, screen - 1); };
    scene.View().OnLButtonDown(inside(rect.x1, rect.x2, kScreenWidth), inside(rect.y1, rect.y2, kScreenHeight));
    for (int moves = Pick(random, 1, 4); moves > 0; --moves)
        scene.View().OnMouseMove(inside(rect.x1 - 10, rect.x2 + 10, kScreenWidth),
                                 inside(rect.y1 - 3, rect.y2 + 3, kScreenHeight));
    scene.View().OnLButtonUp(inside(rect.x1, rect.x2, kScreenWidth), inside(rect.y1, rect.y2, kScreenHeight));
}

void Move(Random& random, SliderScene& scene, const Box& rect, uint16_t max)
{
    if (random() % 2)
        scene.Write(random() % 8 == 0 ? random() % 0x10000 : uint32_t(Pick(random, 0, max + 5)));
    else
        Drag(random, scene, rect);
}

// Each slider is shown, moved, hidden, shown again, moved and hidden again;
// both hides are checked against what it drew since it was last shown.
TEST(SliderHide, RandomSlidersPutBackOnlyWhatTheyDrew)
{
    for (const uint16_t c : kPalette)
        for (const int factor : {0, 3, -3})
            ASSERT_TRUE(AdjustColor565(c, factor) != kPageColor && AdjustColor565(c, factor) != kNeighbourColor);
    Random random(20240611);
    for (int n = 0; n < 120; ++n) {
        const RandomSlider s = MakeRandomSlider(random);
        SCOPED_TRACE(testing::Message() << "slider " << n << ": " << s.text);
        SliderScene scene(s.record, s.items, 100);
        ASSERT_TRUE(scene.Ready());
        const Box rect = BoxOf(s.record.rect);
        // These sliders draw less than 60 pixels past their rectangles.
        const Box area = Around(rect, 60);
        DrawnPast drawn(rect, area);
        std::optional<Snapshot> hidden;
        for (int round = 0; round < 2; ++round) {
            const Frame before = hidden ? hidden->View() : scene.Paint();
            drawn.Gather(Frame::Live(scene.Rig()), before);
            for (int moves = Pick(random, 1, 5); moves > 0; --moves) {
                Move(random, scene, rect, s.record.max);
                const Frame moved = Frame::Live(scene.Rig());
                ASSERT_TRUE(moved.SameOutside(before, area)) << "drawn far from the rectangle";
                drawn.Gather(moved, before);
            }
            scene.Hide();
            const Frame now = Frame::Live(scene.Rig());
            ASSERT_TRUE(now.SameOutside(before, area)) << "hide " << round + 1 << " far from the rectangle";
            ASSERT_EQ(WronglyRestored(now, before, rect, std::cref(drawn), area), 0) << "hide " << round + 1;
            hidden.emplace(scene.Rig());
            drawn.Clear();
            scene.Show();
        }
    }
}

} // namespace
} // namespace tavi::test
