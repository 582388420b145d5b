// The QR display: its record, the symbol's geometry in the rectangle (scale,
// centre, margins, clipping), value writes and reads, removal, encoder
// failures, shared displays (through a directory of controls and through the
// view), and the drawn symbol read back by libzbar.

#include "controls/qr_display/qr_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_record.h"
#include "resource/module_packet.h"
#include "tests/controls/zbar_reader.h"
#include "tests/display/driver_test_screen.h"
#include "writers/records/qr_display_record.h"
#include "tests/support/view_rig.h"

namespace tavi {
namespace {

using test::QrDisplayRecord;
using test::QrDisplayRecordFrame;
using test::Rgb;
using Bytes = std::vector<uint8_t>;

// The Rgb values are what the test screen reads back after the two 565 colours are drawn; kGrey
// matches neither, so any pixel left unpainted shows as grey.
constexpr uint16_t kWhite565 = 0xFFFF;
constexpr uint16_t kNavy565 = 0x0010;
constexpr Rgb kWhite{248, 252, 248};
constexpr Rgb kNavy{128, 0, 0};
constexpr Rgb kGrey{50, 60, 70};

Bytes Ascii(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A list of controls standing in for the view's.
class Directory : public BodyDirectory {
public:
    // A linear search by BodyID; an unknown id gives nullptr, which the shared-display tests rely
    // on for a missing source.
    CTavi_BodyGlo* FindBody(uint16_t id) override
    {
        for (auto& b : bodies)
            if (b->BodyID == id)
                return b.get();
        return nullptr;
    }
    std::span<const std::unique_ptr<CTavi_BodyGlo>> ShownPageBodies() const override { return shown; }
    std::vector<std::unique_ptr<CTavi_BodyGlo>> bodies;
    // The span owns nothing and is left empty by every test here.
    std::span<const std::unique_ptr<CTavi_BodyGlo>> shown;
};

// Builds one control from a record frame, with QrDisplayClass as the only class; an unreadable
// frame gives nullptr. The cast takes for granted that the built body is a QR display.
std::unique_ptr<CTavi_BodyQRDisCtrl> BuildQr(const Bytes& frame, CTavi_BackBMPDriver* driver = nullptr,
                                             BodyDirectory* directory = nullptr)
{
    BodyClass cls = QrDisplayClass();
    std::optional<BodyRecord> record = ReadBodyRecord(frame);
    if (!record)
        return nullptr;
    BodyContext context{driver, 0, 0, 0, nullptr, directory};
    std::unique_ptr<CTavi_BodyGlo> body = BuildBody(std::span(&cls, 1), *record, context);
    // release() hands ownership to the returned pointer; a null body comes back as a null pointer.
    return std::unique_ptr<CTavi_BodyQRDisCtrl>(static_cast<CTavi_BodyQRDisCtrl*>(body.release()));
}

// ---- Record

TEST(QrDisplayRecordTail, OwnTextAndSharedForms)
{
    auto own = BuildQr(QrDisplayRecordFrame({.id = 3, .leaveMargins = 1, .lightColor = 0x1234, .darkColor = 0x4321,
                                             .maxLength = 77, .text = Ascii("HELLO")}));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetLeaveMargins(), 1);
    EXPECT_EQ(own->GetLightColor(), 0x1234);
    EXPECT_EQ(own->GetDarkColor(), 0x4321);
    EXPECT_EQ(own->GetSharedText(), 0);
    EXPECT_EQ(own->GetMaxLength(), 77);
    EXPECT_EQ(Bytes(own->GetText().begin(), own->GetText().end()), Ascii("HELLO"));
    // The buffer holds a NUL after the five text bytes, which is where the encoder stops.
    EXPECT_EQ(own->GetTextBuffer()[5], 0);
    EXPECT_EQ(own->GetSymbolSize(), 0); // encoded when first drawn or written
    EXPECT_EQ(own->GetEncoded(), 0);
    EXPECT_EQ(own->ReportToMcu, 1);
    EXPECT_EQ(own->LinkBodyID, kNoBody);

    // A shared display is built with no text of its own, only the id of its source.
    auto shared = BuildQr(QrDisplayRecordFrame({.id = 4, .sharedText = 1, .sourceId = 3}));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->GetSharedText(), 1);
    EXPECT_EQ(shared->GetSourceID(), 3);
    EXPECT_EQ(shared->GetTextLength(), 0);
    EXPECT_TRUE(shared->GetText().empty());
}

// A record frame of any length the page data allows (LEN up to 0x7FFF).
Bytes LongRecordFrame(const Bytes& payload)
{
    // LEN counts the 0xE0 byte plus the payload, and 0x80 in its high byte marks the two-byte
    // form: a 300-byte payload gives 301 = 0x12D, sent as 0x81, 0x2D.
    size_t len = payload.size() + 1;
    Bytes frame{0x55, uint8_t(0x80 | len >> 8), uint8_t(len), 0xE0};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0); // the checksum is not checked
    frame.push_back(0xAA);
    return frame;
}

// The text is min(n, 4095, the bytes the record holds).
TEST(QrDisplayRecordTail, TextCountIsBoundedByTheRecord)
{
    struct Case {
        const char* name;
        size_t held;
        uint16_t count;
        uint16_t want;
    };
    const Case cases[] = {
        {"count as held", 10, 10, 10},
        {"count shorter", 10, 4, 4},
        {"count past the record", 10, 3000, 10},
        {"past 4095", 4200, 4200, 4095},
        {"empty", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The letters cycle A to Z, so a wrong offset in the copy shows up in the comparison.
        Bytes text(c.held);
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = uint8_t('A' + i % 26);
        // The count goes just before the text bytes; held and count differ in some cases so that
        // each bound is reached.
        Bytes payload = test::RecordPayload(0x17, 1, {0, 0, 99, 99})
                            .U8(0).U16(0xFFFF).U16(0).U8(0).U16(0).U16(5000).U16(c.count).Bytes(text)
                            .Payload();
        auto qr = BuildQr(LongRecordFrame(payload));
        ASSERT_TRUE(qr);
        ASSERT_EQ(qr->GetTextLength(), c.want);
        EXPECT_TRUE(std::equal(qr->GetText().begin(), qr->GetText().end(), text.begin()));
        // The byte after the kept text is NUL in every case, even when the count was cut.
        EXPECT_EQ(qr->GetTextBuffer()[c.want], 0);
    }
}

// ---- Geometry

class QrScreen : public ::testing::Test {
protected:
    test::TestScreen screen{160, 120};

    void SetUp() override
    {
        // Both buffers start grey, so whichever one the control restores from, a cleared area
        // reads grey.
        screen.Fill(kGrey);
        screen.Fill(kGrey, kBufferBackup);
    }

    std::unique_ptr<CTavi_BodyQRDisCtrl> Qr(QrDisplayRecord r)
    {
        // The colours are forced to the two known ones so pixel checks can compare against kWhite
        // and kNavy.
        r.lightColor = kWhite565;
        r.darkColor = kNavy565;
        return BuildQr(QrDisplayRecordFrame(r), &screen.driver);
    }

    // Every pixel of the rectangle has one of the colours; what lies around it is untouched.
    void ExpectOnly(int x0, int y0, int x1, int y1, std::vector<Rgb> colours)
    {
        // An empty rectangle such as (0, 0, -1, -1) has no inside, so the whole screen must still
        // be grey.
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x) {
                bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                Rgb p = screen.Px(x, y);
                if (!inside)
                    ASSERT_EQ(p, kGrey) << x << "," << y;
                else
                    ASSERT_NE(std::find(colours.begin(), colours.end(), p), colours.end()) << x << "," << y;
            }
    }
};

// HELLO WORLD is a version-1 symbol of 21 modules. In 100 x 80 pixels at
// (20, 10): scale 3, 63 pixels, from (20 + 18, 10 + 8).
TEST_F(QrScreen, SymbolIsScaledAndCentredWithFourMarginBands)
{
    auto qr = Qr({.rect = {20, 10, 119, 89}, .text = Ascii("HELLO WORLD")});
    qr->Draw();
    EXPECT_EQ(qr->GetSymbolSize(), 21);
    EXPECT_EQ(qr->GetVersion(), 1);
    const int ox = 38, oy = 18;
    // The upper-left finder: dark ring, light ring, dark 3 x 3 centre.
    for (int d : {0, 1, 2})
        EXPECT_EQ(screen.Px(ox + d, oy + d), kNavy);
    EXPECT_EQ(screen.Px(ox + 3, oy + 3), kWhite);
    EXPECT_EQ(screen.Px(ox + 6 * 3 + 2, oy + 6 * 3 + 2), kNavy);   // ring, row and column 6
    EXPECT_EQ(screen.Px(ox + 7 * 3, oy), kWhite);                    // separator
    EXPECT_EQ(screen.Px(ox + 20 * 3 + 2, oy), kNavy);        // upper-right finder
    EXPECT_EQ(screen.Px(ox, oy + 20 * 3 + 2), kNavy);        // lower-left finder
    EXPECT_EQ(screen.Px(ox + 8 * 3 + 1, oy + 13 * 3 + 1), kNavy); // the dark module
    // Every pixel of the rectangle outside the 63 x 63 square, columns 38 to 100 and rows 18 to
    // 80, is painted light.
    for (int y = 10; y <= 89; ++y)
        for (int x = 20; x <= 119; ++x) {
            bool margin = y < oy || y > oy + 62 || x < ox || x > ox + 62;
            if (margin) {
                ASSERT_EQ(screen.Px(x, y), kWhite) << x << "," << y;
            }
        }
    ExpectOnly(20, 10, 119, 89, {kWhite, kNavy});
}

TEST_F(QrScreen, LeftMarginsKeepWhatIsThere)
{
    // With leaveMargins set, only the 63 x 63 square is painted; the pixels just outside it, at x
    // 37 and 101 and y 17 and 81, stay grey.
    auto qr = Qr({.rect = {20, 10, 119, 89}, .leaveMargins = 1, .text = Ascii("HELLO WORLD")});
    qr->Draw();
    EXPECT_EQ(screen.Px(37, 50), kGrey);
    EXPECT_EQ(screen.Px(101, 50), kGrey);
    EXPECT_EQ(screen.Px(60, 17), kGrey);
    EXPECT_EQ(screen.Px(60, 81), kGrey);
    EXPECT_EQ(screen.Px(38, 18), kNavy);
    ExpectOnly(38, 18, 100, 80, {kWhite, kNavy});
}

// Thirty capitals need version 2 (25 modules): no scale fits 24 pixels.
TEST_F(QrScreen, ASymbolLargerThanTheControlDrawsNothing)
{
    auto qr = Qr({.rect = {10, 10, 33, 33}, .text = Bytes(30, 'A')});
    qr->Draw();
    // The symbol is still encoded at 25 modules even though nothing is drawn.
    EXPECT_EQ(qr->GetSymbolSize(), 25);
    ExpectOnly(0, 0, -1, -1, {});
}

// 42 x 42 pixels in the screen's lower-right corner: scale 2 fills them.
TEST_F(QrScreen, AnExactFitHasNoMarginsAndTouchesNothingOutside)
{
    // 21 x 2 = 42 leaves no spare pixels, so the offset is 0 and the finder corners sit on the
    // rectangle's edges, which are the screen's last column and row.
    auto qr = Qr({.rect = {118, 78, 159, 119}, .text = Ascii("HELLO WORLD")});
    qr->Draw();
    EXPECT_EQ(screen.Px(118, 78), kNavy);
    EXPECT_EQ(screen.Px(159, 78), kNavy);  // upper-right finder's corner
    EXPECT_EQ(screen.Px(118, 119), kNavy); // lower-left finder's corner
    ExpectOnly(118, 78, 159, 119, {kWhite, kNavy});
}

TEST_F(QrScreen, ARectanglePastTheScreenIsClippedToIt)
{
    auto qr = Qr({.rect = {140, 100, 239, 199}, .text = Ascii("HELLO WORLD")});
    qr->Draw();
    // 100 x 100 pixels: scale 4, the symbol from (148, 108); (159, 119) is
    // module (2, 2), in the finder's dark centre.
    ExpectOnly(140, 100, 159, 119, {kWhite, kNavy});
    EXPECT_EQ(screen.Px(147, 108), kWhite);
    EXPECT_EQ(screen.Px(148, 108), kNavy);
    EXPECT_EQ(screen.Px(159, 119), kNavy);
}

// ---- Writes, reads and removal

TEST_F(QrScreen, WritesAreBoundedByMaxLength)
{
    // With maxLength 5, TOOLONG at 7 bytes is refused outright and the text, the redraw flag and
    // the modules stay as they were; 12345 at exactly 5 bytes is taken.
    auto qr = Qr({.rect = {20, 10, 119, 89}, .maxLength = 5, .text = Ascii("AB")});
    qr->Draw();
    auto before = qr->GetModules();
    EXPECT_FALSE(qr->WriteValue(BodyWrite{Ascii("TOOLONG")}).taken);
    EXPECT_EQ(Bytes(qr->GetText().begin(), qr->GetText().end()), Ascii("AB"));
    EXPECT_EQ(qr->GetRedraw(), 0);
    EXPECT_EQ(qr->GetModules(), before);

    BodyEvent e = qr->WriteValue(BodyWrite{Ascii("12345")});
    EXPECT_TRUE(e.taken);
    EXPECT_TRUE(e.refresh);
    EXPECT_FALSE(e.passOn);
    EXPECT_EQ(qr->GetRedraw(), 1);
    // ReadValue answers with a length byte and then the text.
    EXPECT_EQ(qr->ReadValue(), (Bytes{5, '1', '2', '3', '4', '5'}));

    // A real module's answer starts with the length byte.
    EXPECT_TRUE(qr->WriteValue(BodyWrite{Bytes{2, 'X', 'Y'}, true}).taken);
    EXPECT_EQ(qr->ReadValue(), (Bytes{2, 'X', 'Y'}));
}

TEST_F(QrScreen, AnEmptyTextTakesTheSymbolAwayAtTheNextUpdate)
{
    auto qr = Qr({.rect = {20, 10, 119, 89}, .text = Ascii("HELLO WORLD")});
    qr->Draw();
    EXPECT_EQ(screen.Px(38, 18), kNavy);
    // An empty write is still taken; it clears the symbol at once but clears the screen only at
    // the next Update.
    EXPECT_TRUE(qr->WriteValue(BodyWrite{}).taken);
    EXPECT_EQ(qr->GetSymbolSize(), 0);
    EXPECT_EQ(qr->Update(), kUpdateDrawn);
    ExpectOnly(0, 0, -1, -1, {}); // the page background again
    EXPECT_EQ(qr->Update(), 0);   // drew nothing, and asks no more
    EXPECT_EQ(qr->ReadValue(), (Bytes{0}));
}

// The encoder takes the text up to its NUL; the read keeps every byte.
TEST_F(QrScreen, ANulInsideTheTextEndsTheSymbolNotTheText)
{
    auto qr = Qr({.rect = {20, 10, 119, 89}});
    Bytes text{'A', 'B', 0, 'C', 'D'};
    ASSERT_TRUE(qr->SetText(text));
    auto ab = Qr({.rect = {20, 10, 119, 89}});
    ASSERT_TRUE(ab->SetText(Ascii("AB")));
    // Equal modules show the bytes after the NUL play no part in the symbol.
    EXPECT_EQ(qr->GetModules(), ab->GetModules());
    EXPECT_EQ(qr->ReadValue(), (Bytes{5, 'A', 'B', 0, 'C', 'D'}));
}

// 2954 lower-case letters fit no version at level L.
TEST_F(QrScreen, AnEncoderFailureKeepsTheOldSymbolButTheNewText)
{
    auto qr = Qr({.rect = {20, 10, 119, 89}, .maxLength = 4000, .text = Ascii("HELLO WORLD")});
    qr->Draw();
    auto symbol = qr->GetModules();
    // One byte past the 2953 that version 40-L holds in byte mode, so encoding fails; SetText
    // still succeeds, no redraw is asked and the 21-module symbol stays.
    Bytes huge(2954, 'a');
    ASSERT_TRUE(qr->SetText(huge));
    EXPECT_EQ(qr->GetRedraw(), 0);
    EXPECT_EQ(qr->GetSymbolSize(), 21);
    EXPECT_EQ(qr->GetEncoded(), 1);
    EXPECT_EQ(qr->GetModules(), symbol);
    EXPECT_EQ(qr->GetTextLength(), 2954);
    // The read cuts the stored 2954 bytes down to 120.
    std::optional<Bytes> read = qr->ReadValue();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 121u); // the length byte and 120 bytes
    EXPECT_EQ((*read)[0], 120);
}

TEST(QrDisplayLine, WritesLongerThan4095AreIgnored)
{
    auto qr = BuildQr(QrDisplayRecordFrame({.maxLength = 0xFFFF, .text = Ascii("A")}));
    // The 4095 limit holds even though maxLength would allow more.
    EXPECT_FALSE(qr->SetText(Bytes(4096, '1')));
    EXPECT_TRUE(qr->SetText(Bytes(4095, '1')));
}

TEST(QrDisplayPanel, SendsAtMost121BytesOfThePagesText)
{
    // The page's 150 bytes are cut to 121, both in the packet and in the stored text, although
    // maxLength is 200.
    auto qr = BuildQr(QrDisplayRecordFrame({.maxLength = 200}));
    PanelWrite write;
    write.fields.text = Bytes(150, '7');
    PanelWriteResult r = qr->WritePanelValue(write);
    EXPECT_TRUE(r.event.taken);
    EXPECT_EQ(r.packet, Bytes(121, '7'));
    EXPECT_EQ(qr->GetTextLength(), 121);

    // A shared display stores no text, so the write goes out as given and its own length stays 0.
    auto shared = BuildQr(QrDisplayRecordFrame({.sharedText = 1, .sourceId = 9}));
    write.fields.text = Ascii("X");
    r = shared->WritePanelValue(write);
    EXPECT_EQ(r.packet, Ascii("X")); // the real module decides
    EXPECT_EQ(shared->GetTextLength(), 0);
}

// ---- Shared displays

TEST_F(QrScreen, ASharedDisplayShowsItsSourcesSymbol)
{
    Directory dir;
    // The source's 21 x 21 rectangle is never drawn; only the shared display draws, and it has the
    // source encoded on demand.
    dir.bodies.push_back(BuildQr(QrDisplayRecordFrame({.id = 1, .rect = {0, 0, 20, 20}, .text = Ascii("HELLO WORLD")}),
                                 &screen.driver, &dir));
    // 63 pixels hold the 21 modules at scale 3 with no margin, so the corner (30, 10) is the
    // finder's dark corner.
    auto shared = BuildQr(QrDisplayRecordFrame({.id = 2, .rect = {30, 10, 92, 72}, .lightColor = kWhite565,
                                                .darkColor = kNavy565, .sharedText = 1, .sourceId = 1}),
                          &screen.driver, &dir);
    shared->Draw();
    auto& source = static_cast<CTavi_BodyQRDisCtrl&>(*dir.bodies[0]);
    EXPECT_EQ(source.GetEncoded(), 1); // encoded for the shared display
    EXPECT_EQ(screen.Px(30, 10), kNavy);
    ExpectOnly(30, 10, 92, 72, {kWhite, kNavy});
}

TEST_F(QrScreen, ASharedDisplayWithoutAUsableSourceDrawsNothing)
{
    struct Case {
        const char* name;
        Bytes source; // the record of control 1, or none
    };
    // Control 1 is missing, of another class, shared itself or without text; in each case nothing
    // at all is drawn, not even light margins.
    test::RecordPayload notQr(0x20, 1, {0, 0, 9, 9});
    const Case cases[] = {
        {"no source", {}},
        {"not a QR display", notQr.Frame()},
        {"itself shared", QrDisplayRecordFrame({.id = 1, .sharedText = 1, .sourceId = 2})},
        {"no text", QrDisplayRecordFrame({.id = 1})},
    };
    // The 0x20 class builds a FakeBody, so the directory can hold a control that is not a QR
    // display.
    BodyClass classes[] = {QrDisplayClass(), {0x20, BuildWithTail<test::FakeBody>}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Directory dir;
        if (!c.source.empty())
            dir.bodies.push_back(BuildBody(classes, *ReadBodyRecord(c.source), BodyContext{nullptr, 0, 0, 0, nullptr, &dir}));
        auto shared = BuildQr(QrDisplayRecordFrame({.id = 2, .rect = {30, 10, 92, 72}, .sharedText = 1,
                                                    .sourceId = 1}),
                              &screen.driver, &dir);
        shared->Draw();
        ExpectOnly(0, 0, -1, -1, {});
    }
}

// Through the view: page 0 shows source 1 and shared display 2; page 1 holds
// shared display 3. A write to 1 marks 2 alone, and the update pass draws it.
TEST(QrDisplayView, AWriteMarksTheSharedDisplaysOfTheShownPage)
{
    static const BodyClass kClasses[] = {QrDisplayClass()};
    test::TvrWriter w;
    test::TvrPage page0 = test::FilledPage(0x8410);
    page0.frames.push_back(QrDisplayRecordFrame({.id = 1, .rect = {0, 0, 41, 41}, .text = Ascii("HELLO WORLD")}));
    page0.frames.push_back(QrDisplayRecordFrame({.id = 2, .rect = {100, 0, 141, 41}, .sharedText = 1, .sourceId = 1}));
    test::TvrPage page1 = test::FilledPage(0x8410);
    page1.frames.push_back(QrDisplayRecordFrame({.id = 3, .rect = {100, 0, 141, 41}, .sharedText = 1, .sourceId = 1}));
    w.AddPage(page0);
    w.AddPage(page1);
    ViewOptions options;
    options.bodyClasses = kClasses;
    test::ViewRig rig(&w, std::move(options));
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();

    auto* source = static_cast<CTavi_BodyQRDisCtrl*>(rig.view->FindBody(1));
    auto* onPage = static_cast<CTavi_BodyQRDisCtrl*>(rig.view->FindBody(2));
    auto* offPage = static_cast<CTavi_BodyQRDisCtrl*>(rig.view->FindBody(3));
    ASSERT_TRUE(source && onPage && offPage);
    // Setting the source's text marks only the shared display on the shown page; the one on page 1
    // stays unmarked.
    ASSERT_TRUE(source->SetText(Ascii("12345")));
    EXPECT_EQ(onPage->GetRedraw(), 1);
    EXPECT_EQ(offPage->GetRedraw(), 0);

    // The first two bytes carry the target id 0x0001, in the same order as 0x01, 0x05 for 0x0105
    // below; the text follows.
    Bytes write{0x00, 0x01};
    Bytes text = Ascii("HTTPS://EXAMPLE.COM");
    write.insert(write.end(), text.begin(), text.end());
    rig.view->SetBodyData(write, false);
    // SetBodyData ran the update pass, which drew the shared display and cleared its flag; both
    // rectangles are 42 x 42 at scale 2, so their pixels match one for one.
    EXPECT_EQ(onPage->GetRedraw(), 0);
    for (uint32_t y = 0; y < 42; ++y)
        for (uint32_t x = 0; x < 42; ++x)
            ASSERT_EQ(rig.Px(100 + x, y), rig.Px(x, y)) << x << "," << y;
}

// ---- Executor rows: 0xE0 and 0xE5 through the view

TEST(QrDisplayView, ReadAnswersTheTextCutTo120BytesAndWriteSetsIt)
{
    static const BodyClass kClasses[] = {QrDisplayClass()};
    test::TvrWriter w;
    test::TvrPage page = test::FilledPage(0);
    // maxLength 300 lets the 130-byte write in whole, so the 120 seen in the read comes from the
    // read's own cut.
    page.frames.push_back(QrDisplayRecordFrame({.id = 0x0105, .rect = {0, 0, 99, 99}, .maxLength = 300}));
    w.AddPage(page);
    ViewOptions options;
    options.bodyClasses = kClasses;
    test::ViewRig rig(&w, std::move(options));
    rig.view->OnInitialUpdate();

    Bytes write{0x01, 0x05};
    Bytes text(130, 'Q');
    write.insert(write.end(), text.begin(), text.end());
    rig.view->SetBodyData(write, false);
    rig.host.loggedPackets.clear();
    rig.view->ReadBodyData(0x0105, false);
    ASSERT_EQ(rig.host.loggedPackets.size(), 1u);
    // The answer carries the id bytes, 0x17 (the same code given to RecordPayload in the record
    // test), a length byte of 120 and the text cut to 120 bytes.
    Bytes want{0xE0, 0x01, 0x05, 0x17, 120};
    want.insert(want.end(), 120, 'Q');
    EXPECT_EQ(rig.host.loggedPackets[0], want);
    // 124 data bytes: the long frame form.
    Bytes frame = EncodeFrame(0xE0, std::span(want).subspan(1));
    EXPECT_EQ(frame[1] & 0x80, 0x80);
}

// ---- The drawn symbol decodes

// The screen as grey bytes inside a white border of 16 pixels.
std::optional<Bytes> DecodeScreen(test::TestScreen& screen)
{
    // The white border gives the reader light surround even where a symbol touches the screen's
    // edge.
    constexpr int kBorder = 16;
    int w = screen.width + 2 * kBorder, h = screen.height + 2 * kBorder;
    Bytes grey(size_t(w) * size_t(h), 0xFF);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            Rgb p = screen.Px(x, y);
            // Averaging the channels turns kWhite into 249 and kNavy into 42.
            grey[size_t(y + kBorder) * size_t(w) + size_t(x + kBorder)] = uint8_t((p.r + p.g + p.b) / 3);
        }
    return test::ReadQrSymbol(grey, w, h);
}

TEST(QrDisplayDecode, TheDrawnSymbolReadsBack)
{
    // Capitals with a space, a URL with lower-case bytes and a long run of digits, so each of the
    // encodings the bit-stream tests check is drawn and read back.
    const std::string texts[] = {"HELLO WORLD", "https://example.com/tavi?id=42", std::string(200, '7')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        test::TestScreen screen(200, 200);
        screen.Fill(kWhite);
        // maxLength 300 lets the 200-digit text in, and the 180-pixel square gives the symbol room
        // to be drawn.
        auto qr = BuildQr(QrDisplayRecordFrame({.rect = {10, 10, 189, 189}, .lightColor = kWhite565,
                                                .darkColor = kNavy565, .maxLength = 300}),
                          &screen.driver);
        ASSERT_TRUE(qr->SetText(Ascii(text)));
        qr->Draw();
        EXPECT_EQ(DecodeScreen(screen), Ascii(text));
    }
}

} // namespace
} // namespace tavi
