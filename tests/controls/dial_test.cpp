// The dial: its record, the needle's angle from the value, the line needle's
// tip and shortening, the picture needle's turn, drawing and updating over
// opaque and transparent backgrounds, and its value operations, line read
// and write and panel write.

#include "controls/dial/dial.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_record.h"
#include "tests/display/picture_fixture.h"
#include "resource/module_packet.h"
#include "writers/records/dial_record.h"
#include "tests/support/view_rig.h"

namespace tavi {
namespace {

using test::DialRecord;
using test::DialRecordFrame;
using test::Rgb;
using Bytes = std::vector<uint8_t>;

// RGB565 test colours: 0xF800 has all five red bits set and 0x07E0 all six green bits, which widen
// to 31 << 3 = 248 and 63 << 2 = 252 in kRed and kGreen.
constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kGreen565 = 0x07E0;
// Rgb keeps its channels as blue, green, red, so widened red 248 sits in the last slot.
constexpr Rgb kRed{0, 0, 248};
constexpr Rgb kGreen{0, 252, 0};
// Both screen buffers are filled with this page colour, so any pixel still grey was not touched by
// the dial.
constexpr Rgb kGrey{50, 60, 70};

// Parses the frame into a body record and builds it with the dial as the only class; an unreadable
// frame gives nullptr. The static_cast relies on DialClass building a CTavi_BodyDashboard. Without
// a driver the dial still computes angles, tips and values, which the tests without a screen use.
std::unique_ptr<CTavi_BodyDashboard> BuildDial(const Bytes& frame, CTavi_BackBMPDriver* driver = nullptr)
{
    BodyClass cls = DialClass();
    std::optional<BodyRecord> record = ReadBodyRecord(frame);
    if (!record)
        return nullptr;
    std::unique_ptr<CTavi_BodyGlo> body = BuildBody(std::span(&cls, 1), *record, BodyContext{driver, 0, 0, 0});
    return std::unique_ptr<CTavi_BodyDashboard>(static_cast<CTavi_BodyDashboard*>(body.release()));
}

// ---- Record

struct TailCase {
    const char* name;
    std::optional<uint8_t> report;
    std::optional<uint8_t> transparent;
    size_t len;
    uint8_t wantReport;
    uint8_t wantTransparent;
};

TEST(DialRecordTail, EveryLength)
{
    // Each optional byte that is present adds one to LEN: 38 with neither, 39 with the report
    // flag, 40 with both. A missing report flag reads as 1 and a missing transparency flag as 0.
    const TailCase cases[] = {
        {"shortest, LEN 38", {}, {}, 38, 1, 0},
        {"report flag, LEN 39", 0, {}, 39, 0, 0},
        {"transparent flag, LEN 40", 0, 1, 40, 0, 1},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes frame = DialRecordFrame({.id = 7, .rect = {1, 2, 3, 4}, .needleKind = 1, .background = 5,
                                       .centreX = 60, .centreY = 70, .startAngle = 2700, .endAngle = 900,
                                       .maximum = 250, .needleWidth = 4, .needleLength = 33,
                                       .needleColor = 0x1234, .needlePicture = 9, .pivotX = 11, .pivotY = 12,
                                       .link = 42, .reportToMcu = c.report, .transparent = c.transparent});
        // frame[1] is the LEN byte; checking it first proves the frame really has the tail this
        // case is about before the parsed fields are judged.
        ASSERT_EQ(frame[1], c.len);
        auto dial = BuildDial(frame);
        ASSERT_TRUE(dial);
        EXPECT_EQ(dial->GetNeedleKind(), 1);
        EXPECT_EQ(dial->GetBackPicture(), 5);
        EXPECT_EQ(dial->GetCentreX(), 60);
        EXPECT_EQ(dial->GetCentreY(), 70);
        EXPECT_EQ(dial->GetMaximum(), 250);
        EXPECT_EQ(dial->GetNeedleWidth(), 4);
        EXPECT_EQ(dial->GetNeedleLength(), 33);
        EXPECT_EQ(dial->GetNeedleColor(), 0x1234);
        EXPECT_EQ(dial->GetNeedlePicture(), 9);
        EXPECT_EQ(dial->GetPivotX(), 11);
        EXPECT_EQ(dial->GetPivotY(), 12);
        EXPECT_EQ(dial->LinkBodyID, 42);
        // The sweep runs from start 2700 through 0 to end 900: 900 - 2700 + 3600 = 1800.
        EXPECT_EQ(dial->GetSweep(), 1800u);
        EXPECT_EQ(dial->ReportToMcu, c.wantReport);
        EXPECT_EQ(dial->GetTransparent(), c.wantTransparent);
        // A freshly built dial starts at value 0, whatever the record holds.
        EXPECT_EQ(dial->GetValue(), 0);
    }
}

TEST(DialRecordTail, ARecordShorterThanItsFixedTailIsRefused)
{
    Bytes frame = DialRecordFrame({.id = 7});
    Bytes payload(frame.begin() + 3, frame.end() - 3); // LEN 38: 37 payload bytes
    // Dropping one more byte leaves 36, one short of the shortest tail; re-encoded under 0xE0 the
    // frame must be refused, so BuildDial returns nullptr.
    payload.pop_back();
    EXPECT_FALSE(BuildDial(EncodeFrame(0xE0, payload)));
}

// ---- Angle

struct AngleCase {
    uint16_t start, end, maximum, value;
    uint16_t want;
};

TEST(DialAngle, ValueToAngle)
{
    // Every row fits an angle of start + sweep * value / maximum in integer division, kept below
    // 3600. The sweep is end - start taken around the circle, and equal ends give 3600. A maximum
    // of 0 leaves the needle at the start.
    const AngleCase cases[] = {
        {0, 1800, 100, 50, 900},    // straight up
        {0, 1800, 100, 100, 1800},  // right
        {2700, 900, 100, 50, 0},    // through 0: 3600 reduced to 0
        {900, 900, 100, 50, 2700},  // equal angles sweep a whole turn
        {0, 1800, 3, 1, 600},
        {0, 1800, 3, 2, 1200},
        {100, 50, 7, 3, 1621},      // sweep 3550: 100 + 10650 / 7 = 100 + 1521
        {0, 65535, 65535, 65535, 65535 % 3600}, // a product past 32 bits
        {0, 1800, 0, 0, 0},         // maximum 0: the start, no division
        {3000, 1800, 0, 0, 3000},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " " << c.maximum << " " << c.value);
        auto dial = BuildDial(DialRecordFrame({.startAngle = c.start, .endAngle = c.end, .maximum = c.maximum}));
        // NeedleAngle works from the current value, so the value is set first; no driver is needed
        // for the angle.
        dial->SetValue(c.value);
        EXPECT_EQ(dial->NeedleAngle(), c.want);
    }
}

TEST(DialAngle, AnglesPastAFullTurnStayOnTheDial)
{
    // Starts and ends of 3600 and above, up to 65535, must still give an angle below 3600 for each
    // value from 0 up to the maximum 9.
    for (uint16_t start : {3600, 40000, 65535})
        for (uint16_t end : {0, 900, 3599, 65535}) {
            auto dial = BuildDial(DialRecordFrame({.startAngle = start, .endAngle = end, .maximum = 9}));
            for (uint16_t v = 0; v <= 9; ++v) {
                dial->SetValue(v);
                EXPECT_LT(dial->NeedleAngle(), 3600) << start << " " << end << " " << v;
            }
        }
}

TEST(DialValue, ClampsToTheMaximumAndMarksOnlyAChange)
{
    auto dial = BuildDial(DialRecordFrame({.maximum = 100}));
    // 500 is past the maximum 100, so it is stored as 100; since that differs from 0, the call
    // reports a change.
    EXPECT_TRUE(dial->SetValue(500));
    EXPECT_EQ(dial->GetValue(), 100);
    // Update draws the change once. The repeat of 100 marks nothing, so the next Update returns 0.
    EXPECT_EQ(dial->Update(), kUpdateDrawn);
    EXPECT_FALSE(dial->SetValue(100));
    EXPECT_EQ(dial->Update(), 0);

    // With maximum 0 every value clamps to 0, the value the dial already holds, so SetValue(30) is
    // no change.
    auto empty = BuildDial(DialRecordFrame({.maximum = 0}));
    EXPECT_FALSE(empty->SetValue(30));
    EXPECT_EQ(empty->GetValue(), 0);
}

// ---- Line needle

struct TipCase {
    // Inputs to LineNeedleTip and the expected tip. The shortened rows hold exact integers; the
    // others hold the table sine times the length over 1024.
    uint16_t angle, cx, cy, length;
    double x, y;
};

// Sines from the table: entry 450 is 724, 1350 is 724, 1800 is 0, 2700 -1023.
TEST(DialLineNeedle, TipFromTheTableAndShortenedAtTheEdges)
{
    // Angle 0 points left, 900 up, 1800 right and 2700 down, with y growing downward: at 900 the
    // tip is 60 above centre row 70, at row 10. Where the full length would pass the edge, it is
    // cut to reach the edge exactly, as in the rows with centre 10 and centre row 5.
    const TipCase cases[] = {
        {1800, 70, 70, 60, 70 + 60 * 1023 / 1024.0, 70},  // right: x = cx + 59.94
        {900, 70, 70, 60, 70, 10},                         // up
        {2700, 70, 70, 60, 70, 70 + 60 * 1023 / 1024.0},  // down
        {450, 70, 70, 60, 70 - 60 * 724 / 1024.0, 70 - 60 * 724 / 1024.0},
        {0, 10, 30, 60, 0, 30},  // left past X0: 60 -> 10
        {900, 70, 5, 60, 70, 0}, // up past Y0: 60 -> 5
        {0, 0, 0, 60, 0, 0},
    };
    for (const TipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        auto dial = BuildDial(DialRecordFrame({.centreX = c.cx, .centreY = c.cy, .needleLength = c.length}));
        // Both outputs start at -1, so a call that leaves one unset fails the comparison.
        double x = -1, y = -1;
        dial->LineNeedleTip(c.angle, x, y);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
}

class DialScreen : public ::testing::Test {
protected:
    // 200 x 120 pixels, enough to show the 130 x 80 dial at (10, 10) with grey page around it.
    test::PictureScreen screen{200, 120};

    void SetUp() override
    {
        std::vector<uint32_t> clear(130 * 80, 0x00000000);
        std::vector<uint16_t> needle565(20 * 5, kRed565);
        needle565[0] = 0xF81F; // the key colour
        // Four picture items, by index: a solid green 130 x 80 background, a fully transparent
        // BGRA one of the same size, and two 20 x 5 needles, one BGRA and one RGB565. The
        // constants below name them.
        screen.Load({test::SolidItem565(130, 80, kGreen565), test::BgraItem(130, 80, clear),
                     test::BgraItem(20, 5, std::vector<uint32_t>(100, 0xFFFF0000)),
                     test::Rgb565Item(20, 5, needle565)});
        // Both buffers get the page grey. The clear background is drawn over the page put back
        // first, so pixels the moved needle leaves come back grey.
        screen.Fill(kGrey);
        screen.Fill(kGrey, kBufferBackup);
    }
    static constexpr uint16_t kGreenBack = 0, kClearBack = 1, kPngNeedle = 2, kRgbNeedle = 3;

    std::unique_ptr<CTavi_BodyDashboard> Dial(DialRecord r)
    {
        // Every screen dial gets the same rect, 130 x 80 to match the background items, so dial
        // point (x, y) is screen pixel (x + 10, y + 10).
        r.rect = {10, 10, 139, 89};
        return BuildDial(DialRecordFrame(r), &screen.driver);
    }
};

// Start 0, end 1800, maximum 100, value 100: the needle points right, from
// (X0 + 60, Y0 + 40) to x = X0 + 60 + 59, three rows wide.
TEST_F(DialScreen, LineNeedleOverItsBackground)
{
    // Centre (60, 40) lands on screen (70, 50). The rows checked are 49 to 51, and the tip ends at
    // 129, so x 130 shows the background again.
    auto dial = Dial({.background = kGreenBack, .centreX = 60, .centreY = 40, .needleColor = kRed565});
    dial->SetValue(100);
    dial->Draw();
    for (int x : {70, 100, 129})
        for (int y : {49, 50, 51})
            EXPECT_EQ(screen.Px(x, y), kRed) << x << "," << y;
    EXPECT_EQ(screen.Px(130, 50), kGreen);
    EXPECT_EQ(screen.Px(69, 48), kGreen);
    EXPECT_EQ(screen.Px(100, 52), kGreen);
    EXPECT_EQ(screen.Px(9, 50), kGrey);
    // Draw leaves no change pending, so Update has nothing to draw.
    EXPECT_EQ(dial->Update(), 0);
}

// An opaque background covers the old needle; a transparent one is drawn over
// the page background put back first.
TEST_F(DialScreen, UpdateMovesTheNeedle)
{
    for (uint16_t back : {kGreenBack, kClearBack}) {
        SCOPED_TRACE(back);
        // Each pass refills the page grey, since the previous dial left its pixels on the screen.
        screen.Fill(kGrey);
        auto dial = Dial({.background = back, .centreX = 60, .centreY = 40, .needleColor = kRed565});
        dial->Draw();                    // value 0 points left: x from 10 to 70
        EXPECT_EQ(screen.Px(40, 50), kRed);
        dial->SetValue(50);              // up: y from 50 to 0, clipped at 10
        EXPECT_EQ(dial->Update(), kUpdateDrawn);
        // Screen (40, 50) was on the old left-pointing needle. Green comes back from the opaque
        // background; grey comes back from the page put back under the clear one.
        EXPECT_EQ(screen.Px(40, 50), back == kGreenBack ? kGreen : kGrey);
        EXPECT_EQ(screen.Px(70, 20), kRed);
    }
}

TEST_F(DialScreen, WithoutBackgroundNothingIsDrawn)
{
    // The record names no background. The value still changes and Update still returns
    // kUpdateDrawn, yet every third pixel of the screen must stay grey.
    auto dial = Dial({.centreX = 60, .centreY = 40, .needleColor = kRed565});
    dial->SetValue(40);
    dial->Draw();
    EXPECT_TRUE(dial->SetValue(60));
    EXPECT_EQ(dial->Update(), kUpdateDrawn);
    for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(screen.Px(x, y), kGrey) << x << "," << y;
}

// The needle picture points left from its pivot (19, 2); the angle 900 turns
// it to point up, 1800 right. Far from the rims the samplers give the
// picture's own colour.
TEST_F(DialScreen, PictureNeedleTurnsAboutItsPivot)
{
    struct Case {
        uint16_t value;
        int needleX, needleY; // a pixel on the needle
        int offX, offY;       // one the needle left
    };
    // The centre is screen (70, 50). Value 0 turns the needle left to (60, 50), 50 turns it up to
    // (70, 40) and 100 turns it right to (80, 50). Each off pixel is where another case's needle
    // lies.
    const Case cases[] = {{0, 60, 50, 70, 40}, {50, 70, 40, 60, 50}, {100, 80, 50, 70, 40}};
    for (uint16_t item : {kPngNeedle, kRgbNeedle})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "item " << item << " value " << c.value);
            auto dial = Dial({.needleKind = 1, .background = kGreenBack, .centreX = 60, .centreY = 40,
                              .needlePicture = item, .pivotX = 19, .pivotY = 2});
            dial->SetValue(c.value);
            dial->Draw();
            // The BGRA needle must read as 8-bit red 255, while the RGB565 one widens 0xF800 to
            // 248.
            Rgb needle = item == kPngNeedle ? Rgb{0, 0, 255} : kRed; // 8-bit red, or widened RGB565
            EXPECT_EQ(screen.Px(c.needleX, c.needleY), needle);
            EXPECT_EQ(screen.Px(c.offX, c.offY), kGreen);
        }
}

TEST_F(DialScreen, APictureItemPastTheFileDrawsNothing)
{
    // Background 200 and needle picture 300 lie past the four loaded items. Draw puts nothing on
    // the screen, and Update reports nothing drawn.
    auto dial = Dial({.needleKind = 1, .background = 200, .centreX = 60, .centreY = 40, .needlePicture = 300});
    dial->SetValue(10);
    dial->Draw();
    EXPECT_EQ(dial->Update(), 0);
    EXPECT_EQ(screen.Px(70, 50), kGrey);
}

TEST_F(DialScreen, HiddenDrawsNothing)
{
    auto dial = Dial({.background = kGreenBack, .centreX = 60, .centreY = 40});
    // kBodyHidden is set directly on State before drawing; the centre pixel must stay grey.
    dial->State = kBodyHidden;
    dial->Draw();
    EXPECT_EQ(screen.Px(70, 50), kGrey);
}

// ---- Values

TEST(DialOps, ResetAddSubtractAndSet)
{
    // Maximum 1000. Each step starts from the value the step before it left.
    auto dial = BuildDial(DialRecordFrame({.maximum = 1000}));
    struct Step {
        uint8_t op;
        BodyValue value;
        uint16_t want;
    };
    // Add saturates before clamping to 1000, and subtract stops at 0. Set keeps the low 16 bits
    // (0x10064 gives 0x64 = 100) or truncates a float. Reset ignores its operand.
    const Step steps[] = {
        {kOpAdd, BodyValue::Integer(300), 300},
        {kOpAdd, BodyValue::Integer(0xFFFFFFFF), 1000}, // saturates, then clamps
        {kOpSubtract, BodyValue::Integer(250), 750},
        {kOpSubtract, BodyValue::Integer(5000), 0},
        {kOpSet, BodyValue::Integer(0x10064), 100},     // the low 16 bits
        {kOpSet, BodyValue::Float(512.9f), 512},
        {kOpReset, BodyValue::Integer(9), 0},
    };
    for (const Step& s : steps) {
        BodyEvent e = dial->ApplyOp(s.op, s.value);
        EXPECT_EQ(dial->GetValue(), s.want) << int(s.op);
        // Every one of the four operations asks for a refresh and passes the resulting value on.
        EXPECT_TRUE(e.refresh);
        ASSERT_TRUE(e.passOn);
        EXPECT_EQ(e.passOn->n, s.want);
    }
    // Operation code 7 is none of the four, so nothing is passed on.
    BodyEvent other = dial->ApplyOp(7, BodyValue::Integer(1));
    EXPECT_FALSE(other.passOn);
}

TEST(DialLine, ReadAndWrite)
{
    auto dial = BuildDial(DialRecordFrame({.maximum = 1000}));
    struct Write {
        Bytes value;
        uint16_t want;
        bool taken = true;
    };
    // In turn: each write starts from the value the one before it left.
    const Write writes[] = {
        {{0x32}, 50},
        {{0x01, 0x2C}, 300},
        {{0x00, 0x01, 0x00}, 256},
        {{0x00, 0x00, 0x02, 0x00}, 512},
        {{0x00, 0x01, 0x00, 0x05}, 5},      // past 16 bits: the low 16 bits, as the module's set takes them
        {{0x00, 0x01, 0x00, 0x00}, 0},
        {{0x00, 0x00, 0x07, 0xD0}, 1000},   // 2000: the maximum
        {{0x12, 0x34, 0x01, 0x2C, 0x99}, 300}, // five bytes: the first four
        {{}, 300, false},                    // no value bytes: refused, the value stays
    };
    // Writes are read big-endian, at most four bytes, and any byte past the fourth is ignored.
    // With maximum 1000, 0x000007D0 = 2000 is clamped, and 0x00010005 keeps its low 16 bits, 5.
    // The five bytes 12 34 01 2C 99 take 0x1234012C, whose low 16 bits are 0x012C = 300.
    for (const Write& w : writes) {
        SCOPED_TRACE(testing::PrintToString(w.value));
        BodyEvent e = dial->WriteValue(BodyWrite{w.value});
        EXPECT_EQ(e.taken, w.taken);
        EXPECT_EQ(dial->GetValue(), w.want);
        // A refused write passes nothing on, so only taken writes check passOn.
        if (!w.taken)
            continue;
        ASSERT_TRUE(e.passOn);
        EXPECT_EQ(e.passOn->n, w.want);
    }
    // ReadValue gives the value as two big-endian bytes: 0x0123 reads as 01 23.
    dial->SetValue(0x0123);
    EXPECT_EQ(dial->ReadValue(), (Bytes{0x01, 0x23}));
}

TEST(DialPanel, WritesTheValueAndSendsItAsU16)
{
    auto dial = BuildDial(DialRecordFrame({.maximum = 1000}));
    // 700 = 0x02BC. The panel packet carries it as two big-endian bytes, and the value is also
    // passed on.
    PanelWriteResult r = dial->WritePanelValue(PanelWrite{.value = 700});
    EXPECT_TRUE(r.event.taken);
    EXPECT_EQ(dial->GetValue(), 700);
    EXPECT_EQ(r.packet, (Bytes{0x02, 0xBC}));
    ASSERT_TRUE(r.event.passOn);
    EXPECT_EQ(r.event.passOn->n, 700u);
}

} // namespace
} // namespace tavi
