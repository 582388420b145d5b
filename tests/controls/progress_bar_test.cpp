// The progress bar: its record by LEN, the fill area, the target end for a
// value, the strip an update draws or clears by style and resource mode,
// picture fills, its value box drawn over it, and its reads and writes.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "controls/number_box/number_box.h"
#include "controls/progress_bar/progress_bar.h"
#include "display/color565.h"
#include "resource/module_packet.h"
#include "tests/display/driver_test_screen.h"
#include "tests/support/fake_body.h"
#include "tests/support/picture_doc.h"
#include "writers/picture_items.h"
#include "writers/records/progress_bar_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

constexpr uint16_t kFrame = 0xF800; // red: (b 0, g 0, r 248)
constexpr uint16_t kFill = 0x07E0;  // green: (b 0, g 252, r 0)
constexpr uint16_t kBack = 0x001F;  // blue: (b 248, g 0, r 0)
constexpr Rgb kFramePx{0, 0, 248};
constexpr Rgb kFillPx{0, 252, 0};
constexpr Rgb kBackPx{248, 0, 0};
constexpr Rgb kPagePx{10, 20, 30};   // the page background in buffer 255
constexpr Rgb kScreenPx{40, 50, 60}; // what the main buffer showed before

const BodyClass kBarClass = ProgressBarClass();

std::unique_ptr<CTavi_BodyProcess> BuildBar(const ProgressBarRecord& r, CTavi_BackBMPDriver* driver,
                                            uint8_t resMode = 0)
{
    std::vector<uint8_t> frame = ProgressBarRecordFrame(r);
    std::optional<BodyRecord> record = ReadBodyRecord(frame);
    EXPECT_TRUE(record);
    std::unique_ptr<CTavi_BodyGlo> body = BuildBody(std::span(&kBarClass, 1), *record, {driver, 0, resMode, 1});
    EXPECT_TRUE(body);
    return std::unique_ptr<CTavi_BodyProcess>(static_cast<CTavi_BodyProcess*>(body.release()));
}

// A 200 x 120 screen whose main buffer shows kScreenPx and whose page
// background (buffer 255) is kPagePx.
struct BarScreen {
    BarScreen()
    {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) {
                screen.Set(x, y, kScreenPx);
                screen.Set(x, y, kPagePx, kBufferBackup);
            }
    }
    TestScreen screen{200, 120};
};

// A horizontal bar at (10,10)-(109,29), fill area 100 columns wide (10..109).
ProgressBarRecord Horizontal100(uint8_t style = 11)
{
    return {.id = 5, .rect = {10, 10, 109, 29}, .style = style, .frameColor = kFrame, .background = kBack,
            .fill = kFill, .max = 100};
}

// ---- Record

struct LenCase {
    ProgressBarRecord record;
    uint16_t len;
    uint8_t reportToMcu;
    uint8_t transparent;
    uint16_t link;
    uint16_t valueBox;
};

// The value 0x0100 puts a 0 at every low byte, where a misplaced read of the
// report flag would find it.
TEST(ProgressBarRecord, EachLenReadsItsTrailingFields)
{
    const ProgressBarRecord base{.id = 7, .rect = {0, 0, 99, 9}, .max = 0x0100};
    auto with = [&](std::optional<uint16_t> link, std::optional<uint16_t> box, uint8_t gap,
                    std::optional<uint8_t> report) {
        ProgressBarRecord r = base;
        r.link = link, r.valueBox = box, r.gap = gap, r.report = report;
        return r;
    };
    const LenCase cases[] = {
        {with({}, {}, 0, {}), 23, 1, 0, kNoBody, kNoBody},
        {with({}, {}, 0, 0), 24, 0, 0, kNoBody, kNoBody},
        {with(0x0100, {}, 0, {}), 25, 1, 0, 0x0100, kNoBody},
        {with(0x0100, {}, 0, 0), 26, 0, 0, 0x0100, kNoBody},
        {with(0x0100, 0x0100, 0, {}), 27, 1, 0, 0x0100, 0x0100},
        {with(0x0100, 0x0100, 0, 0), 28, 0, 0, 0x0100, 0x0100},
        {with(0x0100, 0x0100, 1, 0), 29, 0, 0, 0x0100, 0x0100},
        {with(0x0100, 0x0100, 1, 1), 29, 1, 1, 0x0100, 0x0100},
        {with(0x0100, 0x0100, 2, 1), 30, 1, 1, 0x0100, 0x0100},
    };
    TestScreen screen(120, 20);
    for (const LenCase& c : cases) {
        SCOPED_TRACE(c.len);
        std::vector<uint8_t> frame = ProgressBarRecordFrame(c.record);
        ASSERT_EQ(ReadBodyRecord(frame)->len, c.len);
        auto bar = BuildBar(c.record, &screen.driver);
        EXPECT_EQ(bar->BodyID, 7);
        EXPECT_EQ(bar->GetMaximum(), 0x0100u);
        EXPECT_EQ(bar->ReportToMcu, c.reportToMcu);
        EXPECT_EQ(bar->Transparent(), c.transparent);
        EXPECT_EQ(bar->LinkBodyID, c.link);
        EXPECT_EQ(bar->ValueShownBy(), c.valueBox);
    }
}

// ---- Fill area and ends

TEST(ProgressBarInit, MarginsInsetTheFillAreaAlongAndAcross)
{
    TestScreen screen(200, 120);
    ProgressBarRecord r{.rect = {10, 10, 109, 29}, .margins = 0x21};
    auto h = BuildBar(r, &screen.driver);
    EXPECT_EQ((std::array{h->FillLeft(), h->FillRight(), h->FillTop(), h->FillBottom()}),
              (std::array{12, 107, 11, 28}));
    EXPECT_EQ(h->DrawnEnd(), 12);
    r.direction = 1;
    auto v = BuildBar(r, &screen.driver);
    EXPECT_EQ((std::array{v->FillLeft(), v->FillRight(), v->FillTop(), v->FillBottom()}),
              (std::array{11, 108, 12, 27}));
    EXPECT_EQ(v->DrawnEnd(), 27);
    r.style = 10; // picture styles have no margins
    auto p = BuildBar(r, &screen.driver);
    EXPECT_EQ(p->Margins(), 0);
    EXPECT_EQ((std::array{p->FillLeft(), p->FillRight(), p->FillTop(), p->FillBottom()}),
              (std::array{10, 109, 10, 29}));
}

TEST(ProgressBarInit, MarginsWiderThanHalfTheBarLeaveNothingToFill)
{
    BarScreen s;
    auto bar = BuildBar({.rect = {10, 10, 15, 13}, .style = 12, .margins = 0xF0, .background = kBack, .fill = kFill,
                         .max = 100},
                        &s.screen.driver);
    EXPECT_EQ(bar->SetValue(100), 0);
    EXPECT_EQ(bar->TargetEnd(), bar->DrawnEnd());
    bar->Draw();
    EXPECT_EQ(bar->Update(), 0);
    for (int x = 10; x <= 15; ++x)
        EXPECT_EQ(s.screen.Px(x, 11), kBackPx) << x;
}

TEST(ProgressBarValue, TargetEndsForValues)
{
    TestScreen screen(200, 120);
    struct Case {
        uint32_t value;
        int32_t horizontal; // fill area columns 10..109
        int32_t vertical;   // fill area rows 10..109
    };
    const Case cases[] = {{0, 10, 109}, {1, 11, 108}, {50, 60, 59}, {100, 109, 10}, {150, 109, 10}};
    auto h = BuildBar({.rect = {10, 10, 109, 29}, .max = 100}, &screen.driver);
    auto v = BuildBar({.rect = {10, 10, 29, 109}, .direction = 1, .max = 100}, &screen.driver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        h->SetValue(c.value);
        v->SetValue(c.value);
        EXPECT_EQ(h->TargetEnd(), c.horizontal);
        EXPECT_EQ(v->TargetEnd(), c.vertical);
        EXPECT_EQ(h->GetValue(), std::min(c.value, 100u));
    }
}

TEST(ProgressBarValue, AFullVerticalBarReachesRowZero)
{
    BarScreen s;
    auto bar = BuildBar({.rect = {0, 0, 9, 99}, .direction = 1, .style = 12, .background = kBack, .fill = kFill,
                         .max = 100},
                        &s.screen.driver);
    bar->Draw();
    bar->SetValue(100);
    EXPECT_EQ(bar->TargetEnd(), 0);
    EXPECT_EQ(bar->Update(), kUpdateDrawn);
    EXPECT_EQ(s.screen.Px(5, 0), kFillPx);
    EXPECT_EQ(s.screen.Px(5, 99), kFillPx);
}

TEST(ProgressBarValue, SetValueReportsOnlyTheRedrawItMarked)
{
    TestScreen screen(200, 120);
    auto bar = BuildBar(Horizontal100(), &screen.driver);
    bar->Draw();
    EXPECT_EQ(bar->SetValue(50), 1);
    EXPECT_EQ(bar->SetValue(60), 0); // already pending: only the target moves
    EXPECT_EQ(bar->TargetEnd(), 70);
    EXPECT_EQ(bar->Update(), kUpdateDrawn);
    EXPECT_EQ(bar->SetValue(60), 0); // the end is drawn already
    EXPECT_EQ(bar->Update(), 0);
    EXPECT_EQ(bar->SetValue(0), 1);
}

TEST(ProgressBarValue, MaximumZeroKeepsTheBarEmpty)
{
    BarScreen s;
    ProgressBarRecord r = Horizontal100();
    r.max = 0;
    auto bar = BuildBar(r, &s.screen.driver);
    bar->Draw();
    EXPECT_EQ(bar->SetValue(50), 0);
    EXPECT_EQ(bar->GetValue(), 0u);
    EXPECT_EQ(bar->TargetEnd(), 10);
    EXPECT_EQ(bar->Update(), 0);
    bar->SetRange(0, 20); // ignored
    EXPECT_EQ(bar->GetMaximum(), 0u);
    EXPECT_EQ(s.screen.Px(50, 20), kBackPx);
}

// ---- Drawing

TEST(ProgressBarDraw, GrowFillsAndShrinkClearsTheNewEndsColumnToo)
{
    BarScreen s;
    auto bar = BuildBar(Horizontal100(12), &s.screen.driver);
    bar->Draw();
    bar->SetValue(50); // end 60
    ASSERT_EQ(bar->Update(), kUpdateDrawn);
    EXPECT_EQ(s.screen.Px(10, 20), kFillPx);
    EXPECT_EQ(s.screen.Px(60, 10), kFillPx);
    EXPECT_EQ(s.screen.Px(60, 29), kFillPx);
    EXPECT_EQ(s.screen.Px(61, 20), kBackPx);
    EXPECT_EQ(s.screen.Px(60, 30), kScreenPx); // nothing outside the rectangle
    bar->SetValue(20); // end 30
    ASSERT_EQ(bar->Update(), kUpdateDrawn);
    EXPECT_EQ(bar->RepaintedColumns()->previousEnd, 60);
    EXPECT_EQ(bar->RepaintedColumns()->drawnEnd, 30);
    EXPECT_EQ(s.screen.Px(29, 20), kFillPx);
    EXPECT_EQ(s.screen.Px(30, 20), kBackPx);
    EXPECT_EQ(s.screen.Px(60, 20), kBackPx);
    bar->SetValue(25); // end 35: the span 30..35 fills column 30 again
    ASSERT_EQ(bar->Update(), kUpdateDrawn);
    EXPECT_EQ(s.screen.Px(30, 20), kFillPx);
    EXPECT_EQ(s.screen.Px(35, 20), kFillPx);
    EXPECT_EQ(s.screen.Px(36, 20), kBackPx);
}

TEST(ProgressBarDraw, OnlyTheLastTargetIsDrawnInOneSpan)
{
    BarScreen s;
    auto bar = BuildBar(Horizontal100(12), &s.screen.driver);
    bar->Draw();
    bar->SetValue(80);
    bar->SetValue(30); // end 40
    ASSERT_EQ(bar->Update(), kUpdateDrawn);
    EXPECT_EQ(bar->RepaintedColumns()->previousEnd, 10);
    EXPECT_EQ(bar->RepaintedColumns()->drawnEnd, 40);
    EXPECT_EQ(s.screen.Px(41, 20), kBackPx);
}

// What the background under the bar is, at Draw and where a shrink clears it.
TEST(ProgressBarDraw, BackgroundAndClearedSpanByStyleAndMode)
{
    struct Case {
        uint8_t style;
        uint8_t resMode;
        Rgb drawn;   // the interior after Draw
        Rgb cleared; // a column cleared by a shrink
        Rgb edge;    // the rectangle's corner pixel
    };
    const Case cases[] = {
        {1, 0, kScreenPx, kPagePx, kFramePx},  // framed: no background, clears to the page
        {0, 0, kScreenPx, kPagePx, kFramePx},  // style 0 is a frame of 1
        {12, 0, kBackPx, kBackPx, kBackPx},    // background colour
        {20, 0, kPagePx, kPagePx, kPagePx},    // page background
        {1, 1, kBackPx, kBackPx, kFramePx},    // mode 1: the background colour under a frame
        {20, 1, kBackPx, kBackPx, kBackPx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " mode " << int(c.resMode));
        BarScreen s;
        ProgressBarRecord r = Horizontal100(c.style);
        r.margins = 0x11;
        auto bar = BuildBar(r, &s.screen.driver, c.resMode);
        bar->Draw();
        EXPECT_EQ(s.screen.Px(50, 20), c.drawn);
        EXPECT_EQ(s.screen.Px(10, 10), c.edge);
        bar->SetValue(100);
        bar->Update();
        EXPECT_EQ(s.screen.Px(50, 20), kFillPx);
        bar->SetValue(0);
        bar->Update();
        EXPECT_EQ(s.screen.Px(50, 20), c.cleared);
    }
}

TEST(ProgressBarDraw, AFramedBarLeavesTheDrawStateAsItWas)
{
    TestScreen screen(200, 120);
    screen.driver.SetDrawMode(3, 0x1234);
    auto bar = BuildBar(Horizontal100(4), &screen.driver);
    bar->Draw();
    EXPECT_EQ(screen.driver.LineWidth(), 3);
    EXPECT_EQ(screen.driver.DrawColor565(), 0x1234);
    EXPECT_EQ(screen.Px(10, 20), kFramePx);
    EXPECT_EQ(screen.Px(50, 20), Rgb{});
}

// Hidden when its page showed, enabled later: the first update draws it whole.
TEST(ProgressBarDraw, UpdateWithoutSavedPixelsDrawsTheWholeBar)
{
    BarScreen s;
    auto bar = BuildBar(Horizontal100(4), &s.screen.driver);
    bar->State = kBodyHidden;
    bar->Draw();
    EXPECT_EQ(s.screen.Px(100, 10), kScreenPx);
    bar->State = kBodyShown;
    bar->SetValue(50);
    ASSERT_EQ(bar->Update(), kUpdateDrawn);
    EXPECT_EQ(s.screen.Px(100, 10), kFramePx);
    EXPECT_EQ(s.screen.Px(30, 20), kFillPx);
    EXPECT_EQ(bar->RepaintedColumns()->previousEnd, 10);
    EXPECT_EQ(bar->RepaintedColumns()->drawnEnd, 109);
}

TEST(ProgressBarDraw, AHiddenBarDrawsNothing)
{
    BarScreen s;
    auto bar = BuildBar(Horizontal100(12), &s.screen.driver);
    bar->SetValue(50);
    bar->State = kBodyHidden;
    bar->Draw();
    EXPECT_EQ(s.screen.Px(30, 20), kScreenPx);
}

// ---- Pictures

// Column x of the picture has the colour x (RGB565), so a column shows where
// it was taken from.
TvrItem ColumnsItem(uint16_t w, uint16_t h, uint16_t base)
{
    std::vector<uint16_t> pixels;
    for (uint16_t y = 0; y < h; ++y)
        for (uint16_t x = 0; x < w; ++x)
            pixels.push_back(uint16_t(base + x));
    return Rgb565Item(w, h, pixels);
}

Rgb Widened565(uint16_t c)
{
    Bgr b = Widen565(c);
    return {b.b, b.g, b.r};
}

struct PictureBar {
    explicit PictureBar(uint8_t style, uint32_t fillArgb = 0)
    {
        TvrWriter w;
        w.AddItem(Rgb565Item(200, 120, std::vector<uint16_t>(200 * 120, kBack))); // 0 background
        w.AddItem(ColumnsItem(200, 120, 0x0800));                                   // 1 fill
        w.AddItem(BgraItem(100, 20, std::vector<uint32_t>(100 * 20, fillArgb)));    // 2 translucent fill
        EXPECT_TRUE(doc.Open(w));
        s.screen.driver.SetDocument(&doc.doc());
        bar = BuildBar({.rect = {10, 10, 109, 29}, .style = style, .background = 0,
                        .fill = uint16_t(fillArgb ? 2 : 1), .max = 100},
                       &s.screen.driver);
        bar->Draw();
    }
    PictureDoc doc;
    BarScreen s;
    std::unique_ptr<CTavi_BodyProcess> bar;
};

// Style 10 takes each strip from its place in the bar, style 9 from its
// place on the screen.
TEST(ProgressBarPictures, AStripIsTakenFromItsPlaceInThePicture)
{
    for (uint8_t style : {9, 10}) {
        SCOPED_TRACE(int(style));
        PictureBar p(style);
        EXPECT_EQ(p.s.screen.Px(50, 20), kBackPx);
        p.bar->SetValue(20); // end 30
        p.bar->Update();
        p.bar->SetValue(50); // end 60: strip 30..60
        p.bar->Update();
        int shift = style == 10 ? 10 : 0;
        EXPECT_EQ(p.s.screen.Px(10, 20), Widened565(uint16_t(0x0800 + 10 - shift)));
        EXPECT_EQ(p.s.screen.Px(45, 20), Widened565(uint16_t(0x0800 + 45 - shift)));
        EXPECT_EQ(p.s.screen.Px(61, 20), kBackPx);
        p.bar->SetValue(10); // shrink back to 20 from the saved pixels
        p.bar->Update();
        EXPECT_EQ(p.s.screen.Px(45, 20), kBackPx);
    }
}

// A translucent fill is blended once: the column a grown strip starts on is
// put back from the saved pixels before it is blended again.
TEST(ProgressBarPictures, ATranslucentFillIsBlendedOncePerColumn)
{
    PictureBar p(10, 0x80FF0000);
    p.bar->SetValue(40); // end 50
    p.bar->Update();
    p.bar->SetValue(60); // end 70: strip 50..70
    p.bar->Update();
    Rgb once = p.s.screen.Px(40, 20);
    EXPECT_NE(once, kBackPx);
    EXPECT_EQ(p.s.screen.Px(50, 20), once);
    EXPECT_EQ(p.s.screen.Px(60, 20), once);
}

TEST(ProgressBarPictures, AMissingItemDrawsNothing)
{
    PictureDoc doc;
    TvrWriter w;
    ASSERT_TRUE(doc.Open(w));
    BarScreen s;
    s.screen.driver.SetDocument(&doc.doc());
    auto bar = BuildBar({.rect = {10, 10, 109, 29}, .style = 10, .background = 7, .fill = 900, .max = 100},
                        &s.screen.driver);
    bar->Draw();
    bar->SetValue(50);
    EXPECT_EQ(bar->Update(), kUpdateDrawn);
    EXPECT_EQ(s.screen.Px(30, 20), kScreenPx);
}

// ---- Values from actions, links, the line and the data page

TEST(ProgressBarValue, OperationsClampAndPassOnOnlyAMarkedRedraw)
{
    TestScreen screen(200, 120);
    auto bar = BuildBar(Horizontal100(), &screen.driver);
    bar->Draw();
    struct Step {
        uint8_t op;
        uint32_t n;
        uint32_t value;
        bool refresh;
        std::optional<uint32_t> passOn;
    };
    const Step steps[] = {
        {kOpAdd, 70, 70, true, 70},
        {kOpAdd, 70, 100, true, std::nullopt}, // a redraw is pending already
        {kOpAdd, 5, 100, false, std::nullopt}, // unchanged: nothing
        {kOpSubtract, 300, 0, true, std::nullopt},
        {kOpSet, 30, 30, true, std::nullopt},
        {kOpReset, 0, 0, true, std::nullopt},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << int(s.op) << " " << s.n);
        BodyEvent e = bar->ApplyOp(s.op, BodyValue::Integer(s.n));
        EXPECT_EQ(bar->GetValue(), s.value);
        EXPECT_EQ(e.refresh, s.refresh);
        EXPECT_EQ(e.passOn.has_value(), s.passOn.has_value());
        if (e.passOn && s.passOn) {
            EXPECT_EQ(e.passOn->n, *s.passOn);
        }
    }
    bar->Update();
    BodyEvent e = bar->ApplyOp(kOpSet, BodyValue::Float(42.9f));
    EXPECT_EQ(bar->GetValue(), 42u);
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->n, 42u);
}

TEST(ProgressBarValue, LineWritesTakeOneToFourBytes)
{
    TestScreen screen(200, 120);
    ProgressBarRecord r = Horizontal100();
    r.max = 60000;
    auto bar = BuildBar(r, &screen.driver);
    struct Case {
        std::vector<uint8_t> bytes;
        bool mirrored;
        uint32_t value;
    };
    const Case cases[] = {
        {{0x32}, false, 50},
        {{0x01, 0x2C}, false, 300},
        {{0x00, 0x01, 0x90}, false, 400},
        {{0x00, 0x00, 0x01, 0xF4}, false, 500},
        {{0x00, 0x01, 0x00, 0x00}, false, 60000}, // 65536, clamped
        {{0x00, 0x0A, 0xEA, 0x60}, true, 10},     // a real module's answer: value u16, maximum
    };
    for (const Case& c : cases) {
        BodyEvent e = bar->WriteValue({c.bytes, c.mirrored});
        EXPECT_EQ(bar->GetValue(), c.value);
        EXPECT_TRUE(e.refresh);
        ASSERT_TRUE(e.passOn);
        EXPECT_EQ(e.passOn->n, c.value);
    }
    EXPECT_FALSE(bar->WriteValue({}).taken);
    EXPECT_EQ(bar->GetValue(), 10u);
}

TEST(ProgressBarValue, PanelWriteSendsU32AndPassesOnAMarkedRedraw)
{
    TestScreen screen(200, 120);
    auto bar = BuildBar(Horizontal100(), &screen.driver);
    bar->Draw();
    PanelWriteResult first = bar->WritePanelValue({.value = 0x12345});
    EXPECT_EQ(first.packet, (std::vector<uint8_t>{0x00, 0x01, 0x23, 0x45}));
    EXPECT_EQ(bar->GetValue(), 100u);
    ASSERT_TRUE(first.event.passOn);
    EXPECT_EQ(first.event.passOn->n, 100u);
    PanelWriteResult second = bar->WritePanelValue({.value = 90});
    EXPECT_TRUE(second.event.taken);
    EXPECT_FALSE(second.event.passOn); // the first redraw is still pending
}

// ---- On a page: the line's read and write, and the value box

// A value box: it draws its background from buffer 4 and a white dot of
// "text" in its middle, at show and when the bar's strip reached it.
class BoxFake : public FakeBody {
public:
    void Draw() override { Updated = 0; } // a value box draws only its text, after the bar
    bool ShowValueOf(uint16_t bar) override
    {
        shownBar = bar;
        return true;
    }
    void DrawShownValue() override
    {
        ++texts;
        Driver->CopyBufferRect(kBufferMain, kBufferTextBack, uint16_t(X0), uint16_t(Y0), uint16_t(X1),
                               uint16_t(Y1));
        Driver->FillRect565(uint16_t((X0 + X1) / 2), uint16_t((Y0 + Y1) / 2), uint16_t((X0 + X1) / 2),
                            uint16_t((Y0 + Y1) / 2), 0xFFFF);
    }
    bool MarkShownValueChanged() override { return changed = true; }
    uint8_t Update() override
    {
        if (!changed)
            return 0;
        changed = false;
        DrawShownValue();
        return kUpdateDrawn;
    }
    uint16_t shownBar = kNoBody;
    bool changed = false;
    int texts = 0;
};

struct BarPage {
    BarPage()
    {
        TvrPage page = FilledPage(0x0000);
        page.frames.push_back(ProgressBarRecordFrame({.id = 100, .rect = {10, 10, 109, 29}, .style = 12,
                                                      .background = kBack, .fill = kFill, .max = 200,
                                                      .link = 0xFFFF, .valueBox = 101}));
        page.frames.push_back(FakeRecordFrame({.type = kBodyNumberBox, .id = 101, .rect = {50, 15, 69, 24}}));
        TvrWriter w;
        w.AddPage(page);
        ViewOptions options;
        options.bodyClasses = classes;
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
        rig->host.Clear();
    }
    BoxFake& Box() { return static_cast<BoxFake&>(*rig->view->FindBody(101)); }
    void Write(std::vector<uint8_t> data) { rig->view->SetBodyData(data, false); }

    const std::array<BodyClass, 2> classes = {kBarClass, BodyClass{.type = kBodyNumberBox, .build = BuildWithTail<BoxFake>}};
    std::unique_ptr<ViewRig> rig;
};

TEST(ProgressBarOnPage, TheValueBoxIsPairedAndDrawnOverTheBar)
{
    BarPage p;
    EXPECT_EQ(p.Box().shownBar, 100);
    EXPECT_EQ(p.Box().texts, 1);
    EXPECT_EQ(p.rig->Px(55, 20), Widened(kBack)); // the box shows the bar under its text
    EXPECT_EQ(p.rig->Px(59, 19), Widened(0xFFFF));
}

TEST(ProgressBarOnPage, AStripReachingTheBoxRedrawsItOverTheFill)
{
    BarPage p;
    p.Write({0x00, 0x64, 0x3C}); // 60 of 200: end 40, short of the box
    EXPECT_EQ(p.Box().texts, 1);
    EXPECT_EQ(p.rig->Px(40, 20), Widened(kFill));
    p.Write({0x00, 0x64, 0x78}); // 120: end 70, across the box
    EXPECT_EQ(p.Box().texts, 2);
    EXPECT_EQ(p.rig->Px(55, 20), Widened(kFill));
    EXPECT_EQ(p.rig->Px(59, 19), Widened(0xFFFF));
    EXPECT_EQ(p.rig->Px(71, 20), Widened(kBack));
    p.Write({0x00, 0x64, 0x00}); // back to empty: the box shows the background again
    EXPECT_EQ(p.Box().texts, 3);
    EXPECT_EQ(p.rig->Px(55, 20), Widened(kBack));
    EXPECT_EQ(p.rig->Px(59, 19), Widened(0xFFFF));
}

// The module's exchange: 55 03 E0 00 64 .. for value 30 of 200 answers
// 55 08 E0 00 64 10 00 1E 00 C8 3A AA.
TEST(ProgressBarOnPage, ReadAnswersValueAndMaximum)
{
    BarPage p;
    p.Write({0x00, 0x64, 0x1E});
    p.rig->host.Clear();
    p.rig->view->ReadBodyData(100, true);
    ASSERT_EQ(p.rig->host.loggedPackets.size(), 1u);
    std::vector<uint8_t> answer = p.rig->host.loggedPackets[0];
    EXPECT_EQ(EncodeFrame(answer[0], std::span(answer).subspan(1)),
              (std::vector<uint8_t>{0x55, 0x08, 0xE0, 0x00, 0x64, 0x10, 0x00, 0x1E, 0x00, 0xC8, 0x3A, 0xAA}));
}

} // namespace
} // namespace tavi::test
