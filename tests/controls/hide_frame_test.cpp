// Hiding a control on the shown page puts the page back under it, its frame
// included: a frame w pixels wide drawn on the rectangle's edges reaches
// w / 2 pixels beyond them. Every control with such a frame, in each of its
// looks, hidden, shown and hidden again through the view. A slider puts back
// what its face drew past its rectangle and nothing beside it, with
// neighbours on every side of its rectangle and of the outline of what it
// drew.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/body_glo.h"
#include "writers/records/date_display_record.h"
#include "writers/records/drop_down_list_record.h"
#include "writers/records/number_box_record.h"
#include "writers/records/progress_bar_record.h"
#include "writers/records/slider_record.h"
#include "writers/records/string_box_record.h"
#include "writers/records/time_display_record.h"
#include "writers/records/touch_area_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

constexpr uint16_t kId = 300;
constexpr uint16_t kPageColor = 0x4208; // a grey that no control below draws
constexpr uint16_t kFrameColor = 0xF800;
constexpr uint16_t kBackColor = 0x07E0;
constexpr uint16_t kFillColor = 0x001F;
// Wider than the widest frame's half, so the test sees what the hide leaves.
constexpr int kMargin = 12;

struct HideCase {
    std::string name;
    std::vector<uint8_t> record;
    RecordRect rect;
    std::vector<uint8_t> value; // written to the control before the test, when not empty
};

std::vector<HideCase> Cases()
{
    std::vector<HideCase> cases;
    auto add = [&](std::string name, RecordRect rect, std::vector<uint8_t> record,
                   std::vector<uint8_t> value = {}) {
        cases.push_back({std::move(name), std::move(record), rect, std::move(value)});
    };
    const RecordRect wide{40, 40, 179, 69};
    for (uint8_t style : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 16}) {
        add("progress bar style " + std::to_string(style), wide,
            ProgressBarRecordFrame({.id = kId, .rect = wide, .style = style, .frameColor = kFrameColor,
                                    .background = kBackColor, .fill = kFillColor}),
            {50});
    }
    const RecordRect tall{40, 40, 69, 179};
    add("vertical progress bar style 7", tall,
        ProgressBarRecordFrame({.id = kId, .rect = tall, .direction = 1, .style = 7, .frameColor = kFrameColor,
                                .background = kBackColor, .fill = kFillColor}),
        {50});
    for (uint8_t style : {1, 2, 3, 4, 5, 6, 7, 8, 50, 100, 105}) {
        add("touch area face " + std::to_string(style), wide,
            TouchAreaRecordFrame({.id = kId, .rect = wide, .faceStyle = style, .frameColor = kFrameColor,
                                  .fillColor = kBackColor, .caption = {'O', 'K'}}));
    }
    add("rounded touch area face 6", wide,
        TouchAreaRecordFrame({.id = kId, .rect = wide, .faceStyle = 6, .frameColor = kFrameColor,
                              .caption = {'O', 'K'}, .cornerRadius = 6}));
    for (uint8_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 20}) {
        const std::string k = std::to_string(kind);
        add("time display frame kind " + k, wide,
            TimeDisplayRecordFrame({.id = kId, .rect = wide, .clockMode = 1, .frameKind = kind,
                                    .frameColor = kFrameColor, .backColor = kBackColor}));
        add("date display frame kind " + k, wide,
            DateDisplayRecordFrame({.id = kId, .rect = wide, .clockMode = 1, .frameKind = kind,
                                    .frameColor = kFrameColor, .backColor = kBackColor}));
        add("number box frame kind " + k, wide,
            NumberBoxRecordFrame({.id = kId, .rect = wide, .frameKind = kind, .frameColor = kFrameColor,
                                  .backColor = kBackColor, .maxValue = 999}));
        add("string box frame kind " + k, wide,
            StringBoxRecordFrame({.id = kId, .rect = wide, .frameKind = kind, .frameColor = kFrameColor,
                                  .backColor = kBackColor}),
            {'A', 'B'});
        add("drop-down list frame kind " + k, wide,
            DropDownListRecordFrame({.id = kId, .rect = wide, .frameKind = kind, .frameColor = kFrameColor,
                                     .backColor = kBackColor, .items = {"A", "B"}, .initialIndex = 0,
                                     .pitchFromHeight = 0}));
    }
    // A kind-0 slider frames its track, which runs the rectangle's length;
    // its margins keep the thumb inside the rectangle.
    for (uint8_t width : {1, 2, 3, 4, 5, 6, 7, 8, 12}) {
        add("slider frame " + std::to_string(width), wide,
            SliderRecordFrame({.id = kId, .rect = wide, .frameColor = kFrameColor, .trackColor = kBackColor,
                               .fillColor = kFillColor, .thumbColor = kFrameColor, .frameWidth = width,
                               .trackBackOn = 1, .startMargin = 5, .endMargin = 5, .trackWidth = 10,
                               .trackHeight = 10}));
    }
    add("vertical slider frame 6", tall,
        SliderRecordFrame({.id = kId, .rect = tall, .orientation = 1, .frameColor = kFrameColor,
                           .trackColor = kBackColor, .fillColor = kFillColor, .thumbColor = kFrameColor,
                           .frameWidth = 6, .trackBackOn = 1, .startMargin = 5, .endMargin = 5, .trackWidth = 10,
                           .trackHeight = 10}));
    return cases;
}

// The pixels around the control (its rectangle grown by kMargin) that are
// not the page's colour.
int ForeignPixels(const ViewRig& rig, const RecordRect& r)
{
    int foreign = 0;
    for (int y = r.y0 - kMargin; y <= r.y1 + kMargin; ++y)
        for (int x = r.x0 - kMargin; x <= r.x1 + kMargin; ++x)
            foreign += rig.Px(uint32_t(x), uint32_t(y)) != Widened(kPageColor);
    return foreign;
}

TEST(HideControl, TheFrameGoesWithTheControlInEveryLook)
{
    for (const HideCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TvrWriter w;
        TvrPage page = FilledPage(kPageColor);
        page.frames.push_back(c.record);
        w.AddPage(page);
        ViewRig rig(&w, ViewOptions{});
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        ASSERT_NE(rig.view->FindBodyOnPage(kId), nullptr);
        if (!c.value.empty()) {
            std::vector<uint8_t> write{uint8_t(kId >> 8), uint8_t(kId)};
            write.insert(write.end(), c.value.begin(), c.value.end());
            rig.view->SetBodyData(write, false);
        }
        EXPECT_GT(ForeignPixels(rig, c.rect), 0) << "shown at page show";

        rig.view->SetBodyState(kId, kBodyHidden);
        EXPECT_EQ(ForeignPixels(rig, c.rect), 0) << "first hide";
        rig.view->SetBodyState(kId, kBodyShown);
        EXPECT_GT(ForeignPixels(rig, c.rect), 0) << "shown again";
        rig.view->SetBodyState(kId, kBodyHidden);
        EXPECT_EQ(ForeignPixels(rig, c.rect), 0) << "second hide";
    }
}


// The page put back never reaches past what the frame drew: a control beside
// one whose record asks for a frame wider than the driver draws stays whole.
TEST(HideControl, ANeighbourBeyondTheDrawnFrameStays)
{
    const RecordRect r{40, 40, 179, 69};
    // Four pixels right of the rectangle: the half of the widest line drawn.
    const RecordRect beside{184, 40, 219, 69};
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
    };
    const Case cases[] = {
        {"slider frame 40", SliderRecordFrame({.id = kId, .rect = r, .frameColor = kFrameColor,
                                               .trackColor = kBackColor, .fillColor = kFillColor,
                                               .thumbColor = kFrameColor, .frameWidth = 40, .trackBackOn = 1,
                                               .startMargin = 5, .endMargin = 5, .trackWidth = 10,
                                               .trackHeight = 10})},
        {"slider frame 255", SliderRecordFrame({.id = kId, .rect = r, .frameColor = kFrameColor,
                                                .trackColor = kBackColor, .fillColor = kFillColor,
                                                .thumbColor = kFrameColor, .frameWidth = 255, .trackBackOn = 1,
                                                .startMargin = 5, .endMargin = 5, .trackWidth = 10,
                                                .trackHeight = 10})},
        {"progress bar style 8", ProgressBarRecordFrame({.id = kId, .rect = r, .style = 8, .frameColor = kFrameColor,
                                                         .background = kBackColor, .fill = kFillColor})},
        {"number box frame kind 8", NumberBoxRecordFrame({.id = kId, .rect = r, .frameKind = 8,
                                                          .frameColor = kFrameColor, .backColor = kBackColor,
                                                          .maxValue = 999})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TvrWriter w;
        TvrPage page = FilledPage(kPageColor);
        page.frames.push_back(c.record);
        page.frames.push_back(ProgressBarRecordFrame({.id = kId + 1, .rect = beside, .frameColor = kFillColor,
                                                      .background = kFillColor, .fill = kFillColor}));
        w.AddPage(page);
        ViewRig rig(&w, ViewOptions{});
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        auto neighbour = [&] {
            std::vector<Pixel> pixels;
            for (int y = beside.y0; y <= beside.y1; ++y)
                for (int x = beside.x0; x <= beside.x1; ++x)
                    pixels.push_back(rig.Px(uint32_t(x), uint32_t(y)));
            return pixels;
        };
        const std::vector<Pixel> before = neighbour();
        ASSERT_NE(std::count(before.begin(), before.end(), Widened(kFillColor)), 0);
        rig.view->SetBodyState(kId, kBodyHidden);
        EXPECT_EQ(neighbour(), before);
    }
}

// ---- A slider between four neighbours

constexpr uint16_t kNeighbourColor = 0xFFE0; // a yellow that the slider does not draw

struct SliderReachCase {
    std::string name;
    SliderRecord slider;
    // What the slider draws past its rectangle, worked out from its record by
    // hand: at value 0 (the track with its frame, the fill, the thumb), and
    // what the thumb adds at the maximum. Never the travel between them.
    std::vector<RecordRect> past;
    std::vector<RecordRect> pastAtMaximum;
};

std::vector<SliderReachCase> SliderReachCases()
{
    const RecordRect wide{40, 40, 179, 69};
    const RecordRect tall{40, 40, 69, 179};
    SliderRecord h{.id = kId, .rect = wide, .frameColor = kFrameColor, .trackColor = kBackColor,
                   .fillColor = kFillColor, .thumbColor = kFrameColor, .frameWidth = 8, .trackBackOn = 1,
                   .startMargin = 5, .endMargin = 5, .trackWidth = 10, .trackHeight = 10};
    SliderRecord v = h;
    v.rect = tall, v.orientation = 1;
    std::vector<SliderReachCase> cases;
    // Track rows 50-59 (columns 50-59 standing): the frame of 8 reaches 4
    // before it and 3 past it on every side, so only beside the track's ends;
    // the filled track covers its inside. The thumb stays inside the rectangle.
    cases.push_back({"horizontal, frame 8", h, {{36, 46, 182, 62}}, {}});
    cases.push_back({"vertical, frame 8", v, {{46, 36, 62, 182}}, {}});
    SliderRecord r = h;
    r.frameWidth = 255; // drawn 8 wide
    cases.push_back({"horizontal, frame 255", r, {{36, 46, 182, 62}}, {}});
    r = h;
    r.trackHeight = 30; // rows 40-69: the frame reaches across too
    cases.push_back({"horizontal, track as thick as the rectangle", r, {{36, 36, 182, 72}}, {}});
    r = v;
    r.trackWidth = 40, r.frameWidth = 3; // columns 35-74, the frame one more on each side
    cases.push_back({"vertical, track thicker than the rectangle, frame 3", r, {{34, 39, 75, 180}}, {}});
    // No margins, a 20 x 40 thumb on a 30-row rectangle, no frame: step 1.4,
    // the thumb at columns 30-49 for 0 and 170-189 for 100 (rows standing),
    // 35-74 across; the fill at 0 runs from column 40 back to 30, under it.
    r = h;
    r.frameWidth = 0, r.startMargin = 0, r.endMargin = 0, r.colorThumbWidth = 20, r.colorThumbHeight = 40;
    cases.push_back({"horizontal, thumb past the ends and across", r, {{30, 35, 49, 74}}, {{170, 35, 189, 74}}});
    r = v;
    r.frameWidth = 0, r.startMargin = 0, r.endMargin = 0, r.colorThumbWidth = 40, r.colorThumbHeight = 20;
    cases.push_back({"vertical, thumb past the ends and across", r, {{35, 170, 74, 189}}, {{35, 30, 74, 49}}});
    // A 6 x 6 thumb at columns 40-45 for 0 and 174-179 for 100, rows 52-57,
    // with 10 rings of bevel: the rings past the sixth run outwards, one
    // pixel further each, to 4 before it and 4 past it (the last ring's
    // bottom and right strokes one pixel more).
    r = h;
    r.frameWidth = 0, r.startMargin = 3, r.endMargin = 3, r.colorThumbWidth = 6, r.colorThumbHeight = 6,
    r.bevel = 10;
    cases.push_back({"horizontal, bevel of more rings than the thumb is wide", r,
                     {{36, 48, 49, 61}, {50, 48, 50, 48}, {36, 62, 36, 62}},
                     {{170, 48, 183, 61}, {184, 48, 184, 48}, {170, 62, 170, 62}}});
    // No margins, frame or track: the thumb passes either end by half its
    // width, in a band across the rectangle's middle (the fill, from column
    // 40 back to the thumb's start, lies under it).
    SliderRecord bare{.id = kId, .rect = wide, .fillColor = kFillColor, .thumbColor = kFrameColor};
    cases.push_back({"horizontal, bare, thumb 10 x 10", bare, {{35, 50, 44, 59}}, {{175, 50, 184, 59}}});
    bare.colorThumbHeight = 6;
    cases.push_back({"horizontal, bare, thumb 10 x 6", bare, {{35, 52, 44, 57}}, {{175, 52, 184, 57}}});
    bare.colorThumbWidth = 40;
    cases.push_back({"horizontal, bare, thumb 40 x 6", bare, {{20, 52, 59, 57}}, {{160, 52, 199, 57}}});
    return cases;
}

RecordRect Outline(const std::vector<RecordRect>& rects)
{
    RecordRect o = rects.front();
    for (const RecordRect& r : rects)
        o = {std::min(o.x0, r.x0), std::min(o.y0, r.y0), std::max(o.x1, r.x1), std::max(o.y1, r.y1)};
    return o;
}

// Four neighbours d pixels deep, touching the sides of b; the ones above and
// below take the corners.
std::vector<RecordRect> NeighboursOf(const RecordRect& b, int d)
{
    auto rect = [](int x0, int y0, int x1, int y1) {
        return RecordRect{uint16_t(x0), uint16_t(y0), uint16_t(x1), uint16_t(y1)};
    };
    return {rect(b.x0 - d, b.y0 - d, b.x1 + d, b.y0 - 1), rect(b.x0 - d, b.y1 + 1, b.x1 + d, b.y1 + d),
            rect(b.x0 - d, b.y0, b.x0 - 1, b.y1), rect(b.x1 + 1, b.y0, b.x1 + d, b.y1)};
}

bool Inside(const RecordRect& r, int x, int y)
{
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

// The rectangle and the boxes past it, at value 0 and, after the maximum
// was written, at both.
std::vector<RecordRect> Drawn(const SliderReachCase& c, bool atMaximum)
{
    std::vector<RecordRect> drawn = c.past;
    if (atMaximum)
        drawn.insert(drawn.end(), c.pastAtMaximum.begin(), c.pastAtMaximum.end());
    drawn.push_back(c.slider.rect);
    return drawn;
}

bool InsideAny(const std::vector<RecordRect>& rects, int x, int y)
{
    return std::any_of(rects.begin(), rects.end(), [&](const RecordRect& r) { return Inside(r, x, y); });
}

// Pixels around the slider that are not what they should be: where the
// slider drew, the page's once it is hidden; elsewhere the neighbours their
// colour and the page's.
int WrongPixels(const ViewRig& rig, const std::vector<RecordRect>& drawn, const std::vector<RecordRect>& neighbours,
                bool hidden)
{
    std::vector<RecordRect> all = drawn;
    all.insert(all.end(), neighbours.begin(), neighbours.end());
    const RecordRect area = Outline(all);
    int wrong = 0;
    for (int y = std::max(0, area.y0 - 2); y <= area.y1 + 2; ++y)
        for (int x = std::max(0, area.x0 - 2); x <= area.x1 + 2; ++x) {
            const bool mayDraw = InsideAny(drawn, x, y);
            if (!hidden && mayDraw)
                continue;
            const bool neighbour = !mayDraw && InsideAny(neighbours, x, y);
            wrong += rig.Px(uint32_t(x), uint32_t(y)) != Widened(neighbour ? kNeighbourColor : kPageColor);
        }
    return wrong;
}

// The neighbours come first on the page, so a slider that drew past where
// it was worked out to draw would have drawn over them. Those touching its
// rectangle lose to the hide what the slider drew over them and nothing
// beside it (not where the thumb would be at a value it never took); those
// touching the outline of all it drew lose nothing.
TEST(HideControl, ASliderPutsBackWhatItsFaceDrewAndSparesEveryNeighbour)
{
    for (const SliderReachCase& c : SliderReachCases()) {
        SCOPED_TRACE(c.name);
        struct Placement {
            const char* name;
            std::vector<RecordRect> neighbours;
        };
        // Those at the rectangle deeper than the widest overhang (20).
        const Placement placements[] = {{"touching the rectangle", NeighboursOf(c.slider.rect, 24)},
                                        {"touching the outline", NeighboursOf(Outline(Drawn(c, true)), 12)}};
        for (const auto& [where, neighbours] : placements) {
            SCOPED_TRACE(where);
            TvrWriter w;
            TvrPage page = FilledPage(kPageColor);
            uint16_t id = kId + 1;
            for (const RecordRect& n : neighbours)
                page.frames.push_back(ProgressBarRecordFrame(
                    {.id = id++, .rect = n, .style = 11, .background = kNeighbourColor, .fill = kNeighbourColor}));
            page.frames.push_back(SliderRecordFrame(c.slider));
            w.AddPage(page);
            ViewRig rig(&w, ViewOptions{});
            ASSERT_TRUE(rig.opened);
            rig.view->OnInitialUpdate();
            ASSERT_NE(rig.view->FindBodyOnPage(kId), nullptr);

            // At value 0; then shown again at 0 and moved to the maximum (the
            // thumb at the other end), so that it drew at both.
            for (uint8_t value : {0, 100}) {
                SCOPED_TRACE(int(value));
                rig.view->SetBodyData(std::vector<uint8_t>{uint8_t(kId >> 8), uint8_t(kId), 0, value}, false);
                const std::vector<RecordRect> drawn = Drawn(c, value != 0);
                EXPECT_EQ(WrongPixels(rig, drawn, neighbours, false), 0) << "drawn where worked out";
                rig.view->SetBodyState(kId, kBodyHidden);
                EXPECT_EQ(WrongPixels(rig, drawn, neighbours, true), 0) << "hidden";
                rig.view->SetBodyData(std::vector<uint8_t>{uint8_t(kId >> 8), uint8_t(kId), 0, 0}, false);
                rig.view->SetBodyState(kId, kBodyShown);
            }
        }
    }
}

} // namespace
} // namespace tavi::test
