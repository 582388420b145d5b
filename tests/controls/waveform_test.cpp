// The waveform: its record by LEN and the capacity it gives, line and column
// positions, scrolling, the grid and erasing back to it, samples held by the
// record or under a pop-up and drawn in one pass, and its rows of the line's
// read, write and state command.

#include <gtest/gtest.h>

#include "controls/waveform/waveform.h"
#include "tests/controls/button_screen.h"
#include "writers/records/waveform_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Drives CTavi_BodyWaveForm on a 128 x 64 ButtonScreen and checks its pixels and counters. Lines
// and Columns build records for the two drawing styles, and Wave builds, places and first draws a
// chart with id 150. WavePage puts two charts on an 800 x 480 page behind a ViewRig, so samples
// arrive as the view's body writes and state commands. A chart draws a new sample at once when it
// is on the screen and not covered; otherwise it keeps the sample until a later Draw, DrawPending
// or Update. Several tests compare such a delayed pass with the step-by-step one, byte for byte.
const BodyClass kClass = WaveFormClass();
constexpr uint16_t kPage = 0x001F, kBack = 0x4208, kGrid = 0xFFE0;
constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0;
// X0 0 to X1 99 gives 100 columns, so step 5 holds 20 samples, and a sample of v sits at row Y1 -
// v, which is 39 for 10.
constexpr RecordRect kChart{0, 10, 99, 49}; // Y1 49, height 40

// Style 0 draws from X0 rightwards and style 1 from X1 leftwards; the colour list starts red,
// green, so channel 1 draws red and channel 2 green.
WaveFormRecord Lines(uint8_t step, uint8_t style = 0)
{
    return {.rect = kChart, .style = style, .backColor = kBack, .gridColor = kGrid,
            .colors = {kRed, kGreen, 0x001F, 0xFFFF}, .step = step};
}

// Style 2 gives each sample position a pitch-wide slot holding one column, width wide, for each
// channel, with a gap between channel columns. A step byte of 3 reads back as step 2, the gap of 2
// used below, and a step byte of 1 reads as 0.
WaveFormRecord Columns(RecordRect rect, uint8_t channels, uint8_t stepByte, uint8_t width, uint16_t pitch,
                       uint8_t seeThrough = 0)
{
    return {.rect = rect, .style = 2, .channels = channels, .backColor = kBack, .gridColor = kGrid,
            .colors = {kRed, kGreen, 0x001F, 0xFFFF}, .step = stepByte, .seeThrough = seeThrough,
            .columnWidth = width, .columnPitch = pitch};
}

struct Wave {
    // The page is filled before the chart is built, so pixels outside the chart and under
    // see-through columns read as kPagePx. OnScreen is set before the first Draw; with false, Add
    // stores samples without drawing them.
    explicit Wave(WaveFormRecord record, bool onScreen = true) : screen(128, 64)
    {
        record.id = 150;
        screen.Page(kPage);
        body = screen.Build<CTavi_BodyWaveForm>(kClass, WaveFormRecordFrame(record));
        // A failed Build leaves body null, which RecordFieldsAndCapacity checks with ASSERT_TRUE.
        if (!body)
            return;
        body->OnScreen = onScreen;
        body->Draw();
    }
    // Only the first two of the four channels are fed. The return is 1 when the sample was drawn
    // at once and 0 when it was kept back or, at capacity 0, dropped.
    uint8_t Add(uint16_t s1, uint16_t s2 = 0, bool covered = false) { return body->AddSamples({s1, s2, 0, 0}, covered); }
    ScreenPixel Px(uint32_t x, uint32_t y) const { return screen.Px(x, y); }

    ButtonScreen screen;
    std::unique_ptr<CTavi_BodyWaveForm> body;
};

const ScreenPixel kBackPx = Widened565(kBack), kGridPx = Widened565(kGrid), kPagePx = Widened565(kPage);
const ScreenPixel kRedPx = Widened565(kRed), kGreenPx = Widened565(kGreen);

// ---- Record and capacity

TEST(WaveForm, RecordFieldsAndCapacity)
{
    struct CapacityCase {
        const char* name;
        WaveFormRecord record;
        uint8_t step, channels;
        uint16_t capacity;
    };
    // A record without its step field, the LEN 29 form, reads as step 1, one sample per column.
    WaveFormRecord noStep = Lines(1);
    noStep.step.reset();
    // Channels above four are held at four, and zero channels give no capacity.
    WaveFormRecord sevenChannels = Lines(5);
    sevenChannels.channels = 7;
    WaveFormRecord noChannel = Lines(5);
    noChannel.channels = 0;
    // Columns need the see-through, width and pitch fields; without them the capacity is 0.
    WaveFormRecord columnsShort = Columns(kChart, 1, 3, 4, 12);
    columnsShort.seeThrough.reset(), columnsShort.columnWidth.reset(), columnsShort.columnPitch.reset();
    // Column capacity is the number of whole pitches in the width, plus one when the remainder
    // fits a group of channels x width + gap. For 100 = 8 x 12 + 4 the remainder is 4, below 10,
    // so 8; a width of 106 leaves 10 and gives 9, and 105 leaves 9 and gives 8.
    const CapacityCase cases[] = {
        {"LEN 29: step 1", noStep, 1, 1, 100},
        {"lines, X0 0..99, step 5", Lines(5), 5, 1, 20},
        {"step 0 holds nothing", Lines(0), 0, 1, 0},
        {"more than four channels are four", sevenChannels, 5, 4, 20},
        {"no channel holds nothing", noChannel, 5, 0, 0},
        {"columns without the LEN 34 fields", columnsShort, 2, 1, 0},
        {"columns: 100 / 12, remainder 4 below 2 x 4 + 2", Columns({0, 10, 99, 49}, 2, 3, 4, 12), 2, 2, 8},
        {"columns: remainder 10 reaches the group", Columns({0, 10, 105, 49}, 2, 3, 4, 12), 2, 2, 9},
        {"columns: remainder 9 does not", Columns({0, 10, 104, 49}, 2, 3, 4, 12), 2, 2, 8},
        {"column pitch 0", Columns(kChart, 1, 1, 4, 0), 0, 1, 0},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.name);
        Wave w(c.record);
        ASSERT_TRUE(w.body);
        EXPECT_EQ(w.body->GetStep(), c.step);
        EXPECT_EQ(w.body->GetChannels(), c.channels);
        EXPECT_EQ(w.body->GetCapacity(), c.capacity);
        // The height is Y1 - Y0 + 1 = 40 in every case.
        EXPECT_EQ(w.body->GetHeight(), 40);
        EXPECT_EQ(w.body->ReportToMcu, 1);
        EXPECT_EQ(w.body->LinkBodyID, kNoBody);
    }
}

TEST(WaveForm, ACapacityOfZeroStoresAndDrawsNothing)
{
    // Step 0 gives capacity 0, so nothing is kept, no draw waits and the screen bytes never
    // change.
    Wave w(Lines(0));
    std::vector<uint8_t> before = w.screen.Bytes();
    EXPECT_EQ(w.Add(10), 0);
    EXPECT_EQ(w.Add(20), 0);
    EXPECT_EQ(w.body->GetShown().Count(), 0);
    EXPECT_FALSE(w.body->DrawPending());
    EXPECT_EQ(w.screen.Bytes(), before);
}

// ---- Lines

TEST(WaveForm, LinesFromTheLeftAndFromTheRight)
{
    Wave left(Lines(5));
    EXPECT_EQ(left.Add(10), 1);
    // A segment needs two samples, so the first Add colours nothing.
    EXPECT_EQ(left.Px(0, 39), kBackPx) << "one sample draws no segment";
    EXPECT_EQ(left.Add(10), 1);
    // The segment runs from x 0 to x 5 on row 39 and the row above it, so rows 37 and 40 and x 6
    // stay background.
    for (uint32_t y : {38, 39})
        EXPECT_EQ(left.Px(2, y), kRedPx) << "two rows thick, at Y1 - 10 and above";
    EXPECT_EQ(left.Px(2, 37), kBackPx);
    EXPECT_EQ(left.Px(2, 40), kBackPx);
    EXPECT_EQ(left.Px(6, 39), kBackPx);

    Wave right(Lines(5, 1));
    right.Add(10);
    right.Add(10);
    // Style 1 places the first sample at X1 99 and the second at 99 - 5 = 94.
    EXPECT_EQ(right.Px(99, 39), kRedPx) << "the first sample at X1";
    EXPECT_EQ(right.Px(94, 38), kRedPx);
    EXPECT_EQ(right.Px(93, 39), kBackPx);
    EXPECT_EQ(right.Px(5, 39), kBackPx);
}

TEST(WaveForm, SamplesOfTheHeightOrMoreDrawAtTheTopRow)
{
    Wave w(Lines(5));
    w.Add(100);
    w.Add(40);
    // Values are stored clamped to height - 1: 100 becomes 39, at row 49 - 39 = 10, the chart's
    // top row.
    EXPECT_EQ(w.body->GetShown().At(0, 0), 39);
    EXPECT_EQ(w.Px(2, 10), kRedPx);
    EXPECT_EQ(w.Px(2, 9), kPagePx) << "clipped to the chart";
}

// Sample 1 is a peak of 30 at x = 5; the 21st sample moves it to x = 0.
TEST(WaveForm, TheTwentyFirstSampleScrollsByOneStep)
{
    Wave w(Lines(5));
    for (int k = 0; k < 20; ++k)
        w.Add(k == 1 ? 30 : 10);
    // With 20 samples the chart is full, and the peak of 30 sits at x 5, row 49 - 30 = 19.
    EXPECT_EQ(w.Px(5, 19), kRedPx);
    EXPECT_EQ(w.Px(0, 19), kBackPx);
    // The 21st sample drops the oldest, so everything moves one step of 5 left while the count
    // stays at capacity.
    EXPECT_EQ(w.Add(10), 1);
    EXPECT_EQ(w.Px(0, 19), kRedPx);
    EXPECT_EQ(w.Px(5, 19), kBackPx);
    EXPECT_EQ(w.Px(95, 39), kRedPx) << "the last segment ends at X0 + 19 x 5";
    EXPECT_EQ(w.body->GetShown().Count(), 20);

    // The same samples drawn whole give the same chart.
    Wave whole(Lines(5));
    // Samples added off the screen are drawn together by the next Draw, and the bytes must equal
    // the chart scrolled one step at a time.
    whole.body->OnScreen = 0;
    for (int k = 0; k < 21; ++k)
        whole.Add(k == 1 ? 30 : 10);
    whole.body->OnScreen = 1;
    whole.body->Draw();
    EXPECT_EQ(whole.screen.Bytes(), w.screen.Bytes());
}

// ---- Columns

TEST(WaveForm, ColumnsFillFromTheirTopToTheRowAboveY1)
{
    // Channel 1 fills x 0..3, the gap is x 4..5, channel 2 fills x 6..9, and the next position
    // starts at the pitch, 12.
    Wave w(Columns(kChart, 2, 3, 4, 12)); // gap 2
    // A value of 5 fills rows 44 to 48, from Y1 - 5 down to the row above Y1, so the bottom row
    // stays background.
    EXPECT_EQ(w.Add(5, 0), 1);
    for (auto [x, y] : {std::pair{0u, 44u}, {3u, 48u}})
        EXPECT_EQ(w.Px(x, y), kRedPx);
    for (auto [x, y] : {std::pair{0u, 43u}, {0u, 49u}, {4u, 46u}, {6u, 48u}})
        EXPECT_EQ(w.Px(x, y), kBackPx) << x << "," << y << ": above, the bottom row, the gap, a sample of 0";
    // Position 1 starts at x 12, and its channel 2 column at x 18..21 fills rows 46 to 48 for the
    // value 3.
    w.Add(0, 3);
    EXPECT_EQ(w.Px(18, 46), kGreenPx) << "the second sample's second channel at 12 + 4 + 2";
    EXPECT_EQ(w.Px(21, 48), kGreenPx);
    EXPECT_EQ(w.Px(18, 45), kBackPx);
    EXPECT_EQ(w.Px(12, 48), kBackPx);
}

TEST(WaveForm, ColumnsScrollByWhatChanged)
{
    Wave w(Columns(kChart, 1, 1, 4, 12));
    // With one channel the gap is 0; 100 = 8 x 12 + 4, and the remainder of 4 holds one column of
    // 4, so there are 9 positions.
    ASSERT_EQ(w.body->GetCapacity(), 9);
    // Ten samples 10, 12, ..., 28 overflow the capacity by one, leaving 12 at position 0 and 28 at
    // position 8, x 96, row 49 - 28 = 21.
    for (uint16_t k = 0; k < 10; ++k)
        w.Add(uint16_t(10 + 2 * k));
    EXPECT_EQ(w.Px(0, 37), kRedPx) << "position 0 shows the second sample, 12";
    EXPECT_EQ(w.Px(0, 36), kBackPx);
    EXPECT_EQ(w.Px(96, 21), kRedPx) << "position 8 shows 28";

    // Built off the screen, this chart draws all ten samples in one Draw, and its bytes must match
    // the scrolled chart.
    Wave whole(Columns(kChart, 1, 1, 4, 12), false);
    for (uint16_t k = 0; k < 10; ++k)
        whole.Add(uint16_t(10 + 2 * k));
    whole.body->OnScreen = 1;
    whole.body->Draw();
    EXPECT_EQ(whole.screen.Bytes(), w.screen.Bytes());
}

TEST(WaveForm, SeeThroughColumnsEraseToThePage)
{
    // A width of 24 holds two positions of 12, and with see-through set no background is filled.
    Wave w(Columns({0, 10, 23, 49}, 1, 1, 4, 12, 1));
    ASSERT_EQ(w.body->GetCapacity(), 2);
    EXPECT_EQ(w.Px(0, 48), kPagePx) << "no background fill";
    w.Add(10);
    w.Add(2);
    w.Add(2);
    // After the third sample, position 0 shows the 2, which fills only rows 47 and 48; row 40, red
    // under the earlier 10, is erased to the page.
    EXPECT_EQ(w.Px(0, 40), kPagePx);
    EXPECT_EQ(w.Px(0, 47), kRedPx);
}

// ---- Grid

TEST(WaveForm, GridLinesAndErasingBackToThem)
{
    WaveFormRecord r = Lines(5);
    r.rect = {5, 10, 104, 49};
    // Grid lines run every 10 pixels rightwards from X0 5 and upwards from Y1 49: x 5, 15, 25, ...
    // and y 49, 39, 29, 19.
    r.gridX = 10;
    r.gridY = 10;
    Wave w(r);
    for (auto [x, y] : {std::pair{5u, 20u}, {15u, 20u}, {25u, 33u}, {40u, 49u}, {40u, 39u}, {40u, 19u}})
        EXPECT_EQ(w.Px(x, y), kGridPx) << x << "," << y;
    // Between the lines the background shows, and x 4, outside the chart, shows the page.
    EXPECT_EQ(w.Px(6, 20), kBackPx);
    EXPECT_EQ(w.Px(4, 20), kPagePx);
    // The segment from 20 at x 5 down to 0 at x 10 covers (5, 30) on the vertical grid line and
    // (6, 32) beside it.
    for (int k = 0; k < 20; ++k)
        w.Add(k == 0 ? 20 : 0);
    EXPECT_EQ(w.Px(5, 30), kRedPx) << "the first segment crosses the grid line at x = 5";
    EXPECT_EQ(w.Px(6, 32), kRedPx);
    // The 21st sample scrolls the peak away; its pixels go back to the grid colour where a line
    // runs and to the background elsewhere.
    w.Add(0);
    EXPECT_EQ(w.Px(5, 30), kGridPx) << "erased back to the grid";
    EXPECT_EQ(w.Px(6, 32), kBackPx);
}

// ---- Held samples

TEST(WaveForm, HoldModeDrawsOnlyOnDrawPendingAndOnlyOnScreen)
{
    WaveFormRecord r = Lines(5);
    // Hold mode keeps every sample back: Add returns 0 and Update draws nothing.
    r.hold = 1;
    Wave w(r);
    std::vector<uint8_t> empty = w.screen.Bytes();
    for (uint16_t v : {10, 10, 10})
        EXPECT_EQ(w.Add(v), 0);
    EXPECT_EQ(w.screen.Bytes(), empty);
    EXPECT_EQ(w.body->Update(), 0);
    w.body->OnScreen = 0;
    // On the screen, the same call moves all three samples into the shown list, draws them and
    // returns true; a second call finds nothing held.
    EXPECT_FALSE(w.body->DrawPending()) << "not on the screen: kept";
    EXPECT_EQ(w.screen.Bytes(), empty);
    w.body->OnScreen = 1;
    EXPECT_TRUE(w.body->DrawPending());
    EXPECT_EQ(w.Px(7, 39), kRedPx);
    EXPECT_EQ(w.body->GetShown().Count(), 3);
    EXPECT_EQ(w.body->GetHeld().Count(), 0);
    EXPECT_FALSE(w.body->DrawPending());
}

TEST(WaveForm, SamplesUnderAPopupAppearInOnePass)
{
    Wave w(Lines(5));
    w.Add(10);
    w.Add(10);
    std::vector<uint8_t> before = w.screen.Bytes();
    // Covered samples are held rather than drawn, and GetHeldPending reports the pass that waits.
    EXPECT_EQ(w.Add(30, 0, true), 0);
    EXPECT_EQ(w.Add(20, 0, true), 0);
    EXPECT_EQ(w.screen.Bytes(), before);
    EXPECT_EQ(w.body->GetHeldPending(), 1);
    // Update draws the held samples once and reports kUpdateDrawn; the next Update has nothing
    // left to draw.
    EXPECT_EQ(w.body->Update(), kUpdateDrawn);
    EXPECT_EQ(w.body->Update(), 0);

    // The same four samples added uncovered must give identical screen bytes.
    Wave plain(Lines(5));
    for (uint16_t v : {10, 10, 30, 20})
        plain.Add(v);
    EXPECT_EQ(plain.screen.Bytes(), w.screen.Bytes());

    Wave full(Lines(5));
    for (int k = 0; k < 20; ++k)
        full.Add(uint16_t(k));
    // With the chart full, five covered 30s wait. The uncovered 31 flushes them first, so the last
    // 20 are 6..19 at indices 0..13, the 30s at 14..18 and 31 at 19.
    for (int k = 0; k < 5; ++k)
        full.Add(30, 0, true);
    full.Add(31); // uncovered again: the held ones go first
    EXPECT_EQ(full.body->GetShown().At(0, 19), 31);
    EXPECT_EQ(full.body->GetShown().At(0, 14), 30);
    EXPECT_EQ(full.body->GetShown().At(0, 13), 19);
}

TEST(WaveForm, SamplesForAChartNotShownWaitForItsDraw)
{
    Wave w(Lines(5), false);
    std::vector<uint8_t> before = w.screen.Bytes();
    // Off the screen, Add returns 0 and stores the sample; the later Draw draws the segment
    // between the two.
    EXPECT_EQ(w.Add(10), 0);
    EXPECT_EQ(w.Add(10), 0);
    EXPECT_EQ(w.screen.Bytes(), before);
    w.body->OnScreen = 1;
    w.body->Draw();
    EXPECT_EQ(w.Px(2, 39), kRedPx);
}

// ---- On a page: the line's write, read and state command

struct WavePage {
    // Chart 130 has four channels; chart 131 is held, with Y1 139. host.Clear drops what the
    // initial update logged.
    WavePage()
    {
        TvrWriter w;
        w.header.width = 800;
        w.header.height = 480;
        TvrPage page = FilledPage(kPage);
        WaveFormRecord four = Lines(5);
        four.id = 130;
        four.channels = 4;
        page.frames.push_back(WaveFormRecordFrame(four));
        WaveFormRecord held = Lines(5);
        held.id = 131;
        held.rect = {0, 100, 99, 139};
        held.hold = 1;
        page.frames.push_back(WaveFormRecordFrame(held));
        w.AddPage(page);
        ViewOptions options;
        options.bodyClasses = kClasses;
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
        rig->host.Clear();
    }
    // The id must name one of the two charts, because the body found is cast straight to
    // CTavi_BodyWaveForm.
    CTavi_BodyWaveForm& Chart(uint16_t id) { return static_cast<CTavi_BodyWaveForm&>(*rig->view->FindBody(id)); }
    static inline const std::array<BodyClass, 1> kClasses = {WaveFormClass()};
    std::unique_ptr<ViewRig> rig;
};

TEST(WaveFormOnAPage, WritesTakeUpToFourSamples)
{
    WavePage p;
    // A write is the chart id in two big-endian bytes, followed by up to four big-endian 16-bit
    // samples, one per channel.
    p.rig->view->SetBodyData(std::vector<uint8_t>{0, 130, 0, 1, 0, 2, 0, 3, 0, 4}, false);
    // Three data bytes hold one whole sample; the odd trailing byte is dropped, and channels 2 to
    // 4 read 0.
    p.rig->view->SetBodyData(std::vector<uint8_t>{0, 130, 0, 5, 0}, false);
    CTavi_BodyWaveForm& chart = p.Chart(130);
    ASSERT_EQ(chart.GetShown().Count(), 2);
    EXPECT_EQ(chart.GetShown().SampleAt(0), (WaveSample{1, 2, 3, 4}));
    EXPECT_EQ(chart.GetShown().SampleAt(1), (WaveSample{5, 0, 0, 0})) << "three bytes: the first sample alone";
    EXPECT_GT(p.rig->host.presents, 0);

    p.rig->view->ReadBodyData(130, true);
    EXPECT_EQ(p.rig->host.loggedPackets.back(), (std::vector<uint8_t>{0xE0, 0xFF, 0xFF}));
}

TEST(WaveFormOnAPage, StateOpThreeDrawsWhatWasHeld)
{
    WavePage p;
    for (int i = 0; i < 3; ++i)
        p.rig->view->SetBodyData(std::vector<uint8_t>{0, 131, 0, 10}, false);
    // The three writes to held chart 131 are kept back, so (7, 129), on row 139 - 10, still shows
    // the background.
    EXPECT_EQ(p.rig->Px(7, 129), Widened(kBack));
    p.rig->host.presents = 0;
    // State command 3 for chart 131 draws the held samples with a single present.
    p.rig->view->OnBodyConfigCmd(std::vector<uint8_t>{0, 131, 3});
    EXPECT_EQ(p.rig->Px(7, 129), Widened(kRed));
    EXPECT_EQ(p.rig->host.presents, 1);
}

} // namespace
} // namespace tavi::test
