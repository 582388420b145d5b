// The picture animation: its record by LEN, the rectangle fitted at build,
// the four modes under the timer and value writes, loop reports (also for a
// cycle ended under a pop-up), frames beyond the range, numbered picture
// files, merge mode, and its rows of the line's read and write and its timer
// on a page.

#include <gtest/gtest.h>

#include "controls/animation/animation.h"
#include "tests/controls/button_screen.h"
#include "writers/bmp_writer.h"
#include "tests/support/picture_doc.h"
#include "writers/picture_items.h"
#include "writers/records/animation_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// The class every animation body here is built from.
const BodyClass kClass = AnimationClass();
// Default rectangle for records that leave x1 at 0. Columns 10 to 29 and rows 8 to 17 cover 20 x
// 10, the size of the items.
constexpr RecordRect kRect{10, 8, 29, 17};
// Fill colour of the test pages. Tests read it back where the animation restores the background.
constexpr uint16_t kPage = 0x001F;
// Frame range used by most tests: items 10 to 13, four frames.
constexpr uint16_t kFirst = 10, kLast = 13;
// One colour per item 0 to 13, so the pixel at a body's corner tells which item was drawn.
constexpr uint16_t kItemColors[] = {0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
                                    0x0008, 0x0009, 0x000A, 0xF800, 0x07E0, 0xFFE0, 0xF81F};
// Indexes of the two items AnimationItems adds after the fourteen solid ones.
constexpr uint16_t kPngItem = 14, kOneBitItem = 15;

// Items 0-13 are 20 x 10 RGB565 pictures of one colour each.
TvrWriter AnimationItems()
{
    TvrWriter w;
    // A 64 x 48 header. The fitting test shows a fitted rectangle stopping at column 63 and row
    // 47.
    w.header.width = 64;
    w.header.height = 48;
    for (uint16_t c : kItemColors)
        w.AddItem(SolidItem565(20, 10, c));
    // Item 14: type 0x21, 20 x 10, with no payload.
    w.AddItem(TvrItem{0x21, 20, 10, 0, {}});
    // Item 15: a one-bit palette picture with palette entries 0 and 0xFFFF.
    w.AddItem(PaletteItem(1, 20, 10, {0, 0xFFFF}, std::vector<uint8_t>(200, 0)));
    return w;
}

// Builds one animation body (id 150) on a ButtonScreen over the item document and draws it once.
// body stays null if the build fails, and tests check it before use.
struct Anim {
    explicit Anim(AnimationRecord record, const std::vector<std::pair<std::string, uint32_t>>& files = {})
    {
        EXPECT_TRUE(doc.Open(AnimationItems()));
        // Each extra file is a 12 x 8, 24-bit BMP filled with one RGB value, written into the
        // document for file-frame records.
        for (const auto& [name, rgb] : files)
            EXPECT_TRUE(doc.WriteFile(name, EncodeBmp({12, 8, 24, 0, 0, {}, {}, Bgr24Rows(12, std::vector(96, rgb))})));
        screen.driver.SetDocument(&doc.doc());
        record.id = 150;
        // An x1 of 0 marks a record that gave no rectangle.
        if (record.rect.x1 == 0)
            record.rect = kRect;
        // The screen shows page kPage before the build. The merge-mode tests read that colour
        // back.
        screen.Page(kPage);
        body = screen.Build<CTavi_BodyGif>(kClass, AnimationRecordFrame(record));
        if (!body)
            return;
        // Put on screen and drawn once, so Face can be read right after construction.
        body->OnScreen = 1;
        body->Draw();
    }
    // The colour at the animation's corner, as the item that drew it.
    ScreenPixel Face() const { return screen.Px(uint32_t(body->X0) + 1, uint32_t(body->Y0) + 1); }
    // Expected pixel for item i: its RGB565 colour, widened as the screen stores it.
    static ScreenPixel Item(uint16_t item) { return Widened565(kItemColors[item]); }
    // covered means a pop-up lies over the body.
    BodyEvent Tick(bool covered = false) { return body->TimerStep(covered); }
    void Write(uint8_t value)
    {
        // A one-byte line write. Update then draws whatever the write changed.
        body->WriteValue(BodyWrite{std::span(&value, 1)});
        body->Update();
    }

    PictureDoc doc;
    ButtonScreen screen;
    std::unique_ptr<CTavi_BodyGif> body;
};

// ---- Record and build

struct RecordCase {
    const char* name;
    AnimationRecord record;
    uint16_t link;
    uint8_t reportToMcu, transparent, merge, fileFrames;
};

TEST(Animation, RecordFieldsByLen)
{
    // Each case sets the one field that makes the record reach the LEN in its name. For the other
    // fields the expectations show their defaults: no link, report on, no transparency, no merge,
    // no file frames.
    const RecordCase cases[] = {
        {"LEN 21", {.loops = 3}, kNoBody, 1, 0, 0, 0},
        {"link, LEN 23", {.link = 7}, 7, 1, 0, 0, 0},
        {"report byte, LEN 24", {.reportToMcu = 0}, kNoBody, 0, 0, 0, 0},
        {"transparent, LEN 25", {.transparent = 1}, kNoBody, 1, 1, 0, 0},
        {"merge mode, LEN 26", {.mergeMode = 1}, kNoBody, 1, 0, 1, 0},
        {"file frames without their stem (LEN 27) are none", {.fileFrames = 1}, kNoBody, 1, 0, 0, 0},
        {"file frames, LEN 28 and more", {.fileFrames = 1, .stem = std::vector<uint8_t>{'a'}}, kNoBody, 1, 0, 0, 1},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationRecord r = c.record;
        r.first = kFirst, r.last = kLast;
        Anim a(r);
        ASSERT_TRUE(a.body);
        EXPECT_EQ(a.body->LinkBodyID, c.link);
        EXPECT_EQ(a.body->ReportToMcu, c.reportToMcu);
        EXPECT_EQ(a.body->GetTransparent(), c.transparent);
        EXPECT_EQ(a.body->InMergeMode(), c.merge == 1);
        EXPECT_EQ(a.body->GetFileFrames(), c.fileFrames);
        // No case sets an interval, and every case expects 100.
        EXPECT_EQ(a.body->GetRecordInterval(), 100);
        if (c.fileFrames) {
            // With file frames, the picture range is 1 to 256 whatever first and last the record
            // holds.
            EXPECT_EQ(a.body->GetFirstPicture(), 1);
            EXPECT_EQ(a.body->GetLastPicture(), 256);
        }
    }
}

TEST(Animation, TheStemIsBoundedByTheRecordAndEndsAtAZero)
{
    // stemLength claims 200 bytes but the record holds two, and the stem stops there. A zero byte
    // ends the stem sooner, dropping the 'x'.
    Anim claimsMore({.fileFrames = 1, .stem = std::vector<uint8_t>{'f', 'r'}, .stemLength = 200});
    EXPECT_EQ(claimsMore.body->GetFileStem(), (std::vector<uint8_t>{'f', 'r'}));
    Anim withZero({.fileFrames = 1, .stem = std::vector<uint8_t>{'f', 0, 'x'}});
    EXPECT_EQ(withZero.body->GetFileStem(), (std::vector<uint8_t>{'f'}));
}

// The rectangle takes the first picture's size, its width and height added
// whole (one more than the picture), for the module-picture and JPEG types.
TEST(Animation, BuildFitsTheRectangleToTheFirstPicture)
{
    struct FitCase {
        uint8_t type;
        RecordRect rect;
        int32_t x1, y1;
    };
    // Types 4, 8, 0x10, 0x11 and 0x20 fit 20 x 10: 10 + 20 = 30 and 8 + 10 = 18. At 50,40 the fit
    // of 70,50 stops at 63,47 on the 64 x 48 screen. Types 1, 0x21 and 0x22 keep the record's
    // 11,9.
    const FitCase cases[] = {
        {4, {10, 8, 11, 9}, 30, 18},       {8, {10, 8, 11, 9}, 30, 18},
        {0x10, {10, 8, 11, 9}, 30, 18},    {0x11, {10, 8, 11, 9}, 30, 18},
        {0x20, {10, 8, 11, 9}, 30, 18},    {0x10, {50, 40, 51, 41}, 63, 47},
        {1, {10, 8, 11, 9}, 11, 9},        {0x21, {10, 8, 11, 9}, 11, 9},
        {0x22, {10, 8, 11, 9}, 11, 9},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(int(c.type));
        PictureDoc doc;
        TvrWriter w;
        w.header.width = 64;
        w.header.height = 48;
        // Sixteen zero bytes of payload; the test checks only the item's type and size.
        w.AddItem(TvrItem{c.type, 20, 10, 0, std::vector<uint8_t>(16, 0)});
        ASSERT_TRUE(doc.Open(w));
        ButtonScreen screen;
        screen.driver.SetDocument(&doc.doc());
        auto body = screen.Build<CTavi_BodyGif>(kClass, AnimationRecordFrame({.id = 150, .rect = c.rect}));
        ASSERT_TRUE(body);
        EXPECT_EQ(body->X1, c.x1);
        EXPECT_EQ(body->Y1, c.y1);
    }
}

// ---- Modes under the timer

TEST(Animation, ModeZeroCyclesFirstToLastAndReportsEverySecondWrap)
{
    // With loops 2 the report comes on the second return to item 10, at i == 7. The first return
    // (i == 3) and the third (i == 11) give none.
    Anim a({.mode = 0, .first = kFirst, .last = kLast, .loops = 2});
    EXPECT_EQ(a.Face(), Anim::Item(10));
    EXPECT_EQ(a.body->TimerPeriodMs(), 100u);
    const uint16_t shown[] = {11, 12, 13, 10, 11, 12, 13, 10, 11, 12, 13, 10};
    for (size_t i = 0; i < std::size(shown); ++i) {
        SCOPED_TRACE(i);
        BodyEvent e = a.Tick();
        EXPECT_TRUE(e.drew);
        EXPECT_EQ(a.Face(), Anim::Item(shown[i]));
        bool reports = i == 7;
        EXPECT_EQ(e.report.has_value(), reports);
        EXPECT_EQ(e.followUp, reports);
        if (reports) {
            // The payload carries the body id, 150, in its second byte. followUp comes only
            // together with the report.
            EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{0, 150, 0x12, 0, 0, 0, 0}));
        }
    }
}

TEST(Animation, LoopsZeroAnd255NeverReport)
{
    // 600 ticks are 150 full cycles of four frames, and neither loop count may report on any of
    // them.
    for (uint8_t loops : {0, 255}) {
        SCOPED_TRACE(int(loops));
        Anim a({.mode = 0, .first = kFirst, .last = kLast, .loops = loops});
        for (int i = 0; i < 600; ++i)
            ASSERT_FALSE(a.Tick().report);
    }
}

TEST(Animation, ModeOneDynamicLeavesOutTheFirstUntilStatic)
{
    // Mode 1 in state 1 cycles items 11, 12 and 13 and back to 11, leaving out item 10, which only
    // a write of 0 shows.
    Anim a({.mode = 1, .state = 1, .first = kFirst, .last = kLast});
    EXPECT_EQ(a.Face(), Anim::Item(11)) << "dynamic starts on frame 1";
    EXPECT_EQ(a.body->GetState(), 1);
    for (uint16_t item : {12, 13, 11, 12}) {
        a.Tick();
        EXPECT_EQ(a.Face(), Anim::Item(item));
    }
    a.Write(0);
    EXPECT_EQ(a.Face(), Anim::Item(10)) << "static shows the first at once";
    EXPECT_EQ(a.body->GetState(), 0);
    EXPECT_FALSE(a.Tick().drew);
    a.Write(1);
    EXPECT_EQ(a.Face(), Anim::Item(10)) << "dynamic waits for the tick";
    a.Tick();
    EXPECT_EQ(a.Face(), Anim::Item(12));

    Anim still({.mode = 1, .state = 0, .first = kFirst, .last = kLast});
    EXPECT_EQ(still.Face(), Anim::Item(10));
    EXPECT_FALSE(still.Tick().drew);
}

TEST(Animation, ModeTwoShowsTheWrittenFrameClampedToTheLast)
{
    Anim a({.mode = 2, .first = kFirst, .last = kLast});
    EXPECT_EQ(a.body->TimerPeriodMs(), 0u) << "mode 2 runs no timer";
    // 200 is past the four frames, so frame 3 (item 13) is shown and read back as the state.
    a.Write(200);
    EXPECT_EQ(a.Face(), Anim::Item(13));
    EXPECT_EQ(a.body->GetState(), 3);
    EXPECT_FALSE(a.Tick().drew);
    a.Write(1);
    EXPECT_EQ(a.Face(), Anim::Item(11));
}

TEST(Animation, ModeThreeAnimatesAt255AndStopsOnAWrittenFrame)
{
    // Mode 3 in state 1 shows frame 1 and holds it. Only the value 255 makes it animate.
    Anim a({.mode = 3, .state = 1, .first = kFirst, .last = kLast});
    EXPECT_EQ(a.Face(), Anim::Item(11));
    EXPECT_FALSE(a.Tick().drew);
    a.Write(255);
    EXPECT_EQ(a.body->GetState(), 255);
    a.Tick();
    EXPECT_EQ(a.Face(), Anim::Item(12)) << "from the current frame";
    a.Write(2);
    EXPECT_EQ(a.Face(), Anim::Item(12));
    EXPECT_EQ(a.body->GetState(), 2);
    EXPECT_FALSE(a.Tick().drew);

    // A record state of 255 starts on frame 0 and advances from the first tick.
    Anim fromRecord({.mode = 3, .state = 255, .first = kFirst, .last = kLast});
    EXPECT_EQ(fromRecord.Face(), Anim::Item(10));
    fromRecord.Tick();
    EXPECT_EQ(fromRecord.Face(), Anim::Item(11));
}

TEST(Animation, ModeZeroStateReadsAndWrites)
{
    struct StateCase {
        uint8_t recordState;
        uint8_t reads;
        bool runs;
    };
    // Record state 0 reads as 1 and runs, 1 reads as 0 and holds, and 2 reads as 1 but does not
    // run. Whatever the start, writing 0 and then 1 behaves the same.
    for (const StateCase& c : {StateCase{0, 1, true}, StateCase{1, 0, false}, StateCase{2, 1, false}}) {
        SCOPED_TRACE(int(c.recordState));
        Anim a({.mode = 0, .state = c.recordState, .first = kFirst, .last = kLast});
        EXPECT_EQ(a.body->GetState(), c.reads);
        EXPECT_EQ(a.Tick().drew, c.runs);
        a.Write(0);
        EXPECT_EQ(a.body->GetState(), 0);
        EXPECT_EQ(a.Face(), Anim::Item(10)) << "a stop shows the first picture";
        EXPECT_FALSE(a.Tick().drew);
        a.Write(1);
        EXPECT_EQ(a.body->GetState(), 1);
        EXPECT_TRUE(a.Tick().drew);
        EXPECT_EQ(a.Face(), Anim::Item(11));
    }
}

// ---- Under a pop-up

TEST(Animation, CoveredTicksAdvanceWithoutDrawingAndTheUpdateCatchesUp)
{
    Anim a({.mode = 0, .first = kFirst, .last = kLast});
    // Two covered ticks move the frame to item 12 without drawing. Update then draws it once.
    BodyEvent e = a.Tick(true);
    EXPECT_FALSE(e.drew);
    a.Tick(true);
    EXPECT_EQ(a.Face(), Anim::Item(10)) << "nothing drawn under the pop-up";
    EXPECT_EQ(a.body->Update(), kUpdateDrawn);
    EXPECT_EQ(a.Face(), Anim::Item(12));
    EXPECT_EQ(a.body->Update(), 0) << "drawn once";
}

// A cycle that ends under the pop-up is reported by the first uncovered
// tick, never by the update pass.
TEST(Animation, ACycleEndedWhileCoveredIsReportedByTheNextUncoveredTick)
{
    // With loops 1, the fourth tick closes the cycle while covered. The report waits for the next
    // uncovered tick and comes only once.
    Anim a({.mode = 0, .first = kFirst, .last = kLast, .loops = 1});
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(a.Tick(true).report);
    EXPECT_EQ(a.body->Update(), kUpdateDrawn) << "no report bit";
    EXPECT_EQ(a.Face(), Anim::Item(10));
    BodyEvent e = a.Tick();
    EXPECT_TRUE(e.report);
    EXPECT_TRUE(e.followUp);
    EXPECT_FALSE(a.Tick().report);
}

// ---- Frame range

TEST(Animation, FramesBeyondTheByteRangeAndNothingOutsideFirstToLast)
{
    // 300 frames. 260 ticks from frame 0 reach frame 260.
    Anim wide({.mode = 0, .first = 0, .last = 299});
    for (int i = 0; i < 260; ++i)
        wide.Tick();
    EXPECT_EQ(wide.body->GetFrame(), 260) << "the frame does not wrap at 256";

    // With first 12 and last 10, the body shows only item 12, both after a write (the state reads
    // 0) and on ticks.
    Anim reversed({.mode = 2, .first = 12, .last = 10});
    EXPECT_EQ(reversed.Face(), Anim::Item(12));
    reversed.Write(5);
    EXPECT_EQ(reversed.Face(), Anim::Item(12)) << "last before first: the first alone";
    EXPECT_EQ(reversed.body->GetState(), 0);
    Anim reversedRun({.mode = 0, .first = 12, .last = 10});
    for (int i = 0; i < 3; ++i) {
        reversedRun.Tick();
        EXPECT_EQ(reversedRun.Face(), Anim::Item(12));
    }
}

// ---- Picture files

TEST(Animation, FileFramesAreNumberedFromOneAndWrapAtTheFirstMissingFile)
{
    // The stem "fr" names the files fr1.bmp to fr3.bmp. With no fr4.bmp, the third tick goes back
    // to file 1 and counts a cycle, which reports because loops is 1.
    const std::vector<std::pair<std::string, uint32_t>> files = {
        {"fr1.bmp", 0xFF0000}, {"fr2.bmp", 0x00FF00}, {"fr3.bmp", 0xFFFFFF}};
    Anim a({.mode = 0, .loops = 1, .fileFrames = 1, .stem = std::vector<uint8_t>{'f', 'r'}}, files);
    EXPECT_EQ(a.Face(), (ScreenPixel{0, 0, 248})) << "frame 0 is file 1";
    // The files are 12 x 8, so x1 = x0 + 11 and y1 = y0 + 7. That is one less than the size,
    // whereas the resource-item fit adds the width and height whole.
    EXPECT_EQ(a.body->X1, kRect.x0 + 11) << "fitted to the first file";
    EXPECT_EQ(a.body->Y1, kRect.y0 + 7);
    EXPECT_EQ(a.Tick().drew, true);
    EXPECT_EQ(a.Face(), (ScreenPixel{0, 252, 0}));
    a.Tick();
    EXPECT_EQ(a.Face(), (ScreenPixel{248, 252, 248}));
    BodyEvent e = a.Tick();
    EXPECT_EQ(a.Face(), (ScreenPixel{0, 0, 248})) << "no file 4: file 1 again";
    EXPECT_TRUE(e.report) << "and a cycle counted";

    // Mode 2 picks a frame by the written value, so 1 selects the second file.
    Anim chosen({.mode = 2, .fileFrames = 1, .stem = std::vector<uint8_t>{'f', 'r'}}, files);
    chosen.Write(1);
    EXPECT_EQ(chosen.Face(), (ScreenPixel{0, 252, 0})) << "frame 1 is file 2";
    EXPECT_EQ(chosen.body->GetState(), 1);
}

TEST(Animation, MergeModeTakesThePageAgainForTheFittedRectangle)
{
    // One 12 x 8 file, so the saved page pixels for the fitted rectangle take 12 * 8 * 3 = 288
    // bytes.
    Anim a({.mode = 0, .mergeMode = 1, .fileFrames = 1, .stem = std::vector<uint8_t>{'m'}}, {{"m1.bmp", 0xFF0000}});
    EXPECT_EQ(a.body->GetSavedPixels().size(), 12u * 8 * 3);
    EXPECT_TRUE(a.body->BackgroundChanged());
    // Point 11,9 lies inside the body.
    EXPECT_EQ(a.screen.Px(11, 9, kBufferBackup), (ScreenPixel{0, 0, 248})) << "written into the page";
    a.body->ClearBackgroundChanged();
    // RestoreBackground puts the saved page back on the screen and in the backup buffer and
    // returns 1. After FreeBackground there is nothing to restore, and it returns 0.
    EXPECT_EQ(a.body->RestoreBackground(), 1);
    EXPECT_EQ(a.screen.Px(11, 9), Widened565(kPage));
    EXPECT_EQ(a.screen.Px(11, 9, kBufferBackup), Widened565(kPage));
    EXPECT_TRUE(a.body->BackgroundChanged());
    a.body->FreeBackground();
    EXPECT_EQ(a.body->RestoreBackground(), 0);
}

TEST(Animation, MergeModeWithResourceFramesPutsThePageBackUnderAPng)
{
    Anim a({.mode = 2, .first = kPngItem, .last = kOneBitItem, .mergeMode = 1});
    // Items 14 and 15 are not fitted, so the save covers the record's 20 x 10 rectangle: 600
    // bytes.
    EXPECT_EQ(a.body->GetSavedPixels().size(), 20u * 10 * 3) << "the record's rectangle: no fit for PNG";
    EXPECT_EQ(a.body->RestoreBackground(), 1);
    EXPECT_EQ(a.Face(), Widened565(kPage));
}

// ---- Value operations and the panel

TEST(Animation, ValueOperationsByMode)
{
    struct OpCase {
        uint8_t mode, state, op;
        uint32_t n;
        uint8_t after;
    };
    // Each case gives mode, starting state, operation, operand, and the state afterwards, which
    // the event also passes on. Mode 3 at 2 plus 253 gives 255. Mode 2 set 0x102 keeps the low
    // byte, 2. Mode 2 at 3 minus 9 stops at 0. Modes 0 and 1 stay between 0 and 1.
    const OpCase cases[] = {
        {0, 0, kOpReset, 0, 0},     {0, 1, kOpAdd, 5, 1},       {0, 0, kOpSubtract, 5, 0},
        {1, 0, kOpAdd, 9, 1},       {1, 1, kOpSubtract, 1, 0},  {2, 1, kOpAdd, 1, 2},
        {2, 3, kOpSubtract, 9, 0},  {2, 1, kOpSet, 0x102, 2},   {3, 2, kOpAdd, 253, 255},
        {3, 3, kOpReset, 0, 0},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " op " << int(c.op));
        // first 0 and last 255, so mode 2's clamp to the last frame leaves the results whole.
        Anim a({.mode = c.mode, .state = c.state, .first = 0, .last = 255});
        BodyEvent e = a.body->ApplyOp(c.op, BodyValue::Integer(c.n));
        EXPECT_EQ(a.body->GetState(), c.after);
        EXPECT_TRUE(e.refresh);
        ASSERT_TRUE(e.passOn);
        EXPECT_EQ(e.passOn->n, c.after);
    }
}

TEST(Animation, LineAndPanelWrites)
{
    Anim automatic({.mode = 0, .first = kFirst, .last = kLast});
    uint8_t stop = 0;
    BodyEvent e = automatic.body->WriteValue(BodyWrite{std::span(&stop, 1)});
    EXPECT_TRUE(e.refresh);
    EXPECT_FALSE(e.passOn) << "mode 0 links nothing over the line";
    // A write with no bytes is not taken.
    EXPECT_FALSE(automatic.body->WriteValue(BodyWrite{}).taken) << "no value bytes";
    const uint8_t wide[] = {0, 0, 1, 2};
    automatic.body->WriteValue(BodyWrite{wide});
    EXPECT_EQ(automatic.body->GetState(), 1) << "four bytes: a u32 whose low byte is the state";

    Anim chosen({.mode = 2, .first = kFirst, .last = kLast});
    const uint8_t two[] = {0x01, 0x02};
    // Two bytes are read big-endian as 0x0102. Mode 2 passes the state on, unlike mode 0 above,
    // and ReadValue returns the single state byte.
    e = chosen.body->WriteValue(BodyWrite{two});
    EXPECT_EQ(chosen.body->GetState(), 2) << "0x0102 truncated to its low byte";
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->n, 2u);
    EXPECT_EQ(chosen.body->ReadValue(), (std::vector<uint8_t>{2}));

    PanelWrite panel;
    // The panel value 0x101 goes out as the one byte 1.
    panel.value = 0x101;
    PanelWriteResult r = automatic.body->WritePanelValue(panel);
    EXPECT_EQ(r.packet, (std::vector<uint8_t>{1}));
    EXPECT_TRUE(r.event.passOn) << "the panel's write is handed on in every mode";
}

// ---- On a page: the timer, the read, the loop report

struct AnimationPage {
    AnimationPage()
    {
        TvrWriter w = AnimationItems();
        w.header.width = 800;
        w.header.height = 480;
        TvrPage page = FilledPage(kPage);
        // Body 120 runs mode 0 every 250 ms and reports one loop. Body 121 is a mode-2 animation
        // linked to 120, so its writes reach 120.
        page.frames.push_back(AnimationRecordFrame({.id = 120, .rect = {10, 8, 11, 9}, .mode = 0, .first = kFirst,
                                                    .last = kLast, .interval = 250, .loops = 1}));
        page.frames.push_back(AnimationRecordFrame({.id = 121, .rect = {40, 8, 41, 9}, .mode = 2, .first = kFirst,
                                                    .last = kLast, .link = 120}));
        w.AddPage(page);
        // A second page to switch to, so leaving page 0 can be checked.
        w.AddPage(FilledPage(0));
        ViewOptions options;
        options.bodyClasses = kClasses;
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
        // Clears what the initial update recorded, so each test starts from an empty host.
        rig->host.Clear();
    }
    static inline const std::array<BodyClass, 1> kClasses = {AnimationClass()};
    std::unique_ptr<ViewRig> rig;
};

TEST(AnimationOnAPage, ThePageRunsTheTimerAndTheTicksReportEachCycle)
{
    AnimationPage p;
    // Switching to page 0 starts the timers of the page's bodies.
    p.rig->view->GuiSwitch(0);
    EXPECT_EQ(p.rig->host.runningTimers.count(120), 1u);
    EXPECT_EQ(p.rig->host.runningTimers[120], 250u);
    EXPECT_EQ(p.rig->host.runningTimers.count(121), 0u) << "mode 2 runs none";
    p.rig->host.loggedPackets.clear(); // the page switch's report
    // Three ticks move from item 10 through 11 and 12 to 13. The fourth goes back to item 10, ends
    // the one counted loop and logs the report packet with id 120.
    for (int i = 0; i < 3; ++i)
        p.rig->view->OnTimer(120);
    EXPECT_EQ(p.rig->Px(11, 9), Widened(kItemColors[13]));
    EXPECT_TRUE(p.rig->host.loggedPackets.empty());
    p.rig->view->OnTimer(120);
    EXPECT_EQ(p.rig->host.loggedPackets, (std::vector<std::vector<uint8_t>>{{0xEB, 0, 120, 0x12, 0, 0, 0, 0}}));
    p.rig->view->GuiSwitch(1);
    EXPECT_EQ(p.rig->host.runningTimers.count(120), 0u) << "stopped at release";
}

TEST(AnimationOnAPage, ReadAndWriteOverTheLine)
{
    AnimationPage p;
    p.rig->host.loggedPackets.clear();
    // The last byte of the read packet is the state: 1 for a running mode 0.
    p.rig->view->ReadBodyData(120, true);
    EXPECT_EQ(p.rig->host.loggedPackets.back(), (std::vector<uint8_t>{0xE0, 0, 120, 0x12, 1}));
    // The bytes name body 121 and the value 2. Body 121 shows frame 2 (item 12) and passes the
    // value to 120.
    p.rig->view->SetBodyData(std::vector<uint8_t>{0, 121, 2}, false);
    EXPECT_EQ(p.rig->Px(41, 9), Widened(kItemColors[12]));
    p.rig->view->ReadBodyData(120, true);
    EXPECT_EQ(p.rig->host.loggedPackets.back(), (std::vector<uint8_t>{0xE0, 0, 120, 0x12, 1}))
        << "the link set mode 0 running (2 is a start)";
    // Writing 0 to 121 stops 120 through the link, and 120 draws its first picture, item 10.
    p.rig->view->SetBodyData(std::vector<uint8_t>{0, 121, 0}, false);
    p.rig->view->ReadBodyData(120, true);
    EXPECT_EQ(p.rig->host.loggedPackets.back(), (std::vector<uint8_t>{0xE0, 0, 120, 0x12, 0})) << "0 stops it";
    EXPECT_EQ(p.rig->Px(11, 9), Widened(kItemColors[10]));
}

} // namespace
} // namespace tavi::test
