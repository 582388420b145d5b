/*
 * Checks how body records are read and how the common control base takes them. ReadBodyRecord
 * accepts an 0xE0 command under a short or a two-byte length, refuses other commands and broken
 * frames, and reads fields past a short payload as zero. StoreCommonFields then copies a record
 * and a context into CTavi_BodyGlo and resets its state. The clipped screen rectangle also sizes
 * the pixel buffer that the back-buffer driver reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/body_glo.h"
#include "controls/body_record.h"
#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

struct RecordCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Type 0x10, id 101, rectangle (10, 20) to (200, 60); checksum 0x77.
const std::vector<RecordCase> kProgressRecords = {
    {"short length", {0x55, 0x0C, 0xE0, 0x10, 0x00, 0x65, 0x00, 0x0A, 0x00, 0x14, 0x00, 0xC8, 0x00, 0x3C, 0x77, 0xAA}},
    {"two-byte length",
     {0x55, 0x80, 0x0C, 0xE0, 0x10, 0x00, 0x65, 0x00, 0x0A, 0x00, 0x14, 0x00, 0xC8, 0x00, 0x3C, 0x77, 0xAA}},
    {"wrong checksum", {0x55, 0x0C, 0xE0, 0x10, 0x00, 0x65, 0x00, 0x0A, 0x00, 0x14, 0x00, 0xC8, 0x00, 0x3C, 0x00, 0xAA}},
};

// LEN 12 counts the command byte plus 11 payload bytes: a type byte, a two-byte id and four
// two-byte big-endian coordinates, so 0x00 0x65 reads as 101. The wrong-checksum frame is read as
// well, so the checksum byte does not decide acceptance.
TEST(BodyRecord, ReadsTheCommonFieldsOfEveryFraming)
{
    for (const RecordCase& c : kProgressRecords) {
        SCOPED_TRACE(c.name);
        auto record = ReadBodyRecord(c.bytes);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->len, 12);
        EXPECT_EQ(record->payload.size(), 11u);
        EXPECT_EQ(record->Type(), 0x10);
        EXPECT_EQ(record->Id(), 101);
        EXPECT_EQ(record->X0(), 10);
        EXPECT_EQ(record->Y0(), 20);
        EXPECT_EQ(record->X1(), 200);
        EXPECT_EQ(record->Y1(), 60);
        // Reads beyond the payload return 0, not the checksum and end bytes that follow it in the
        // frame.
        EXPECT_EQ(record->Reader().U16BeAt(kRecordTail), 0) << "the tail lies past the record";
    }
}

TEST(BodyRecord, RefusesOtherCommandsAndBrokenFrames)
{
    // Each frame fails on one point: a command other than 0xE0, an end byte other than 0xAA, fewer
    // bytes than LEN asks for, a first byte other than 0x55, or no bytes at all.
    const std::vector<RecordCase> refused = {
        {"line element", {0x55, 0x09, 0x02, 0, 1, 0, 2, 0, 3, 0, 4, 0x0D, 0xAA}},
        {"action record", {0x55, 0x08, 0xC0, 0, 1, 0, 2, 0, 3, 0, 0xC6, 0xAA}},
        {"bad end byte", {0x55, 0x0C, 0xE0, 0x10, 0x00, 0x65, 0x00, 0x0A, 0x00, 0x14, 0x00, 0xC8, 0x00, 0x3C, 0x77, 0xAB}},
        {"cut before its end", {0x55, 0x0C, 0xE0, 0x10, 0x00, 0x65, 0x00, 0x0A}},
        {"no start byte", {0x54, 0x0C, 0xE0}},
        {"empty", {}},
    };
    for (const RecordCase& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadBodyRecord(c.bytes).has_value());
    }
    WalkedFrame line{0, 13, 0x02, {}, true};
    EXPECT_FALSE(ReadBodyRecord(line).has_value());
}

TEST(BodyRecord, FieldsPastAShortRecordReadAsZero)
{
    // LEN 6: type, id and X0 only; the page ends right after the frame.
    std::vector<uint8_t> page = {0x55, 0x06, 0xE0, 0x10, 0x00, 0x65, 0x00, 0x0A, 0x00, 0xAA};
    // The payload is five bytes and ends after X0, so the checksum and end byte that follow are
    // never read as Y0.
    auto record = ReadBodyRecord(page);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Id(), 101);
    EXPECT_EQ(record->X0(), 10);
    EXPECT_EQ(record->Y0(), 0);
    EXPECT_EQ(record->X1(), 0);
    EXPECT_EQ(record->Y1(), 0);
}

TEST(BodyGlo, EveryFieldHasAValueBeforeTheFactoryStoresAny)
{
    // A default-constructed body has no id or link, is shown, has ReportToMcu on and has no
    // driver. Its touch, update and background-restore calls return their do-nothing results.
    CTavi_BodyGlo body;
    EXPECT_EQ(body.BodyID, kNoBody);
    EXPECT_EQ(body.LinkBodyID, kNoBody);
    EXPECT_EQ(body.X0, 0);
    EXPECT_EQ(body.Y1, 0);
    EXPECT_EQ(body.Type, 0);
    EXPECT_EQ(body.State, kBodyShown);
    EXPECT_EQ(body.ReportToMcu, 1);
    EXPECT_EQ(body.Updated, 0);
    EXPECT_EQ(body.OnScreen, 0);
    EXPECT_EQ(body.VectorFontSize, 0u);
    EXPECT_EQ(body.Driver, nullptr);
    TouchEvent touch{kTouchPress, 5, 5};
    EXPECT_EQ(body.OnTouch(touch), kTouchNotMine);
    EXPECT_EQ(body.Update(), 0);
    EXPECT_EQ(body.RestoreBackground(), 0);
}

TEST(BodyGlo, StoringARecordSetsTheDefaults)
{
    auto record = ReadBodyRecord(kProgressRecords[0].bytes);
    ASSERT_TRUE(record.has_value());
    CTavi_BackBMPDriver driver;
    CTavi_BodyGlo body;
    // These fields are first moved away from their defaults, so the checks below show
    // StoreCommonFields resetting state, link and update flag rather than leaving them as they
    // were.
    body.State = kBodyHidden;
    body.LinkBodyID = 7;
    body.Updated = 1;
    StoreCommonFields(body, *record, BodyContext{&driver, 3, 1, 0x5A});
    EXPECT_EQ(body.Type, 0x10);
    EXPECT_EQ(body.BodyID, 101);
    EXPECT_EQ(body.State, kBodyShown);
    EXPECT_EQ(body.ReportToMcu, 1);
    EXPECT_EQ(body.Page, 3);
    EXPECT_EQ(body.ResMode, 1);
    EXPECT_EQ(body.TouchEnabled, 1) << "any nonzero touch flag is stored as 1";
    EXPECT_EQ(body.LinkBodyID, kNoBody);
    EXPECT_EQ(body.Updated, 0);
    EXPECT_EQ(body.OnScreen, 0);
    EXPECT_EQ(body.Driver, &driver);
}

TEST(BodyGlo, ClippedRectangleSizes)
{
    struct Case {
        const char* name;
        int64_t x0, y0, x1, y1;
        uint32_t width, height;
        uint16_t x2, y2;
    };
    // Edges are inclusive and are clipped to the 320 x 240 screen. For example, 10..200 gives
    // width 191, and 300..500 by 200..400 clips to 300..319 by 200..239, which is 20 by 40. A
    // reversed range, or a start off the screen, gives an empty rectangle.
    const Case cases[] = {
        {"inside", 10, 20, 200, 60, 191, 41, 200, 60},
        {"single pixel", 5, 5, 5, 5, 1, 1, 5, 5},
        {"reaching past the right and bottom", 300, 200, 500, 400, 20, 40, 319, 239},
        {"reversed columns", 50, 10, 40, 20, 0, 0, 0, 0},
        {"reversed rows", 10, 50, 20, 40, 0, 0, 0, 0},
        {"starting right of the screen", 320, 0, 330, 10, 0, 0, 0, 0},
        {"starting below the screen", 0, 240, 10, 250, 0, 0, 0, 0},
        {"largest record values", 65535, 65535, 65535, 65535, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClippedRect r = ClipToScreen(c.x0, c.y0, c.x1, c.y1, 320, 240);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.PixelBytes(), uint64_t(c.width) * c.height * 3);
        // x2 and y2 are checked only for a nonempty rectangle, because the cases do not pin down
        // an empty one's corners.
        if (!r.empty()) {
            EXPECT_EQ(r.x2, c.x2);
            EXPECT_EQ(r.y2, c.y2);
        }
    }
}

TEST(BodyGlo, SavedPixelsSizedFromTheClippedRectangleAreWhatTheDriverReads)
{
    std::vector<uint8_t> screen(FrameBytes(320, 240), 0x11);
    CTavi_BackBMPDriver driver;
    ASSERT_TRUE(driver.AttachScreen(320, 240, screen));
    CTavi_BodyGlo body;
    body.Driver = &driver;
    // 300..400 by 230..300 clips to 300..319 by 230..239, which is 20 by 10 pixels, so the
    // 600-byte buffer matches what ReadPixels fills.
    body.X0 = 300, body.Y0 = 230, body.X1 = 400, body.Y1 = 300;
    ClippedRect r = body.ScreenRect();
    ASSERT_EQ(r.width, 20u);
    ASSERT_EQ(r.height, 10u);
    std::vector<uint8_t> saved(r.PixelBytes());
    EXPECT_TRUE(driver.ReadPixels(r.x1, r.y1, r.x2, r.y2, saved));
    EXPECT_EQ(saved.front(), 0x11);
    EXPECT_EQ(saved.back(), 0x11);
}

} // namespace
} // namespace tavi
