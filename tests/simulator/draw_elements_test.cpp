/*
 * Tests how the simulate view draws a page's elements: each test builds a resource with TvrWriter,
 * puts encoded element frames on its pages, opens it in a ViewRig and runs the initial update.
 * Pixels are then read back from the screen, sometimes after a page switch, a return or a replay
 * of one element. The checks also cover the message box and present counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "resource/module_packet.h"
#include "simulator/simulate_view.h"
#include "writers/png_writer.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{0, 0, 255};  // a PNG's own 8-bit red
constexpr Pixel kRed565{0, 0, 248};

// High byte first, so 799 (0x031F) becomes 0x03 then 0x1F.
void PutU16Be(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// A 0x09 element carries six data bytes: x, y and the item number, each a big-endian u16.
std::vector<uint8_t> PictureElement(uint16_t x, uint16_t y, uint16_t item)
{
    std::vector<uint8_t> data;
    for (uint16_t v : {x, y, item})
        PutU16Be(data, v);
    return EncodeFrame(0x09, data);
}

// Colour type 2 with bit depth 8 is 8-bit RGB in the PNG standard, and every pixel is pure red.
TvrItem RedPngItem(uint16_t w, uint16_t h)
{
    PngPixels pixels(w, h, 2, 8);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            pixels.SetPixel(x, y, 0xFF0000);
    TvrItem item;
    item.type = 0x21;
    item.width = w;
    item.height = h;
    item.data = EncodePng(pixels);
    return item;
}

TEST(DrawElements, PngPictureDrawsOnShowBackAndReplay)
{
    TvrWriter w;
    w.header.startPage = 0;
    w.AddItem(SolidItem565(1, 1, 0));
    w.AddItem(RedPngItem(6, 4));
    TvrPage page = FilledPage(0x0000);
    // The 6 x 4 picture at (50, 60) covers x 50 to 55 and y 60 to 63, so (55, 63) is its last
    // pixel and (56, 63) lies outside it.
    page.frames.push_back(PictureElement(50, 60, 1)); // element 2
    w.AddPage(page);
    w.AddPage(FilledPage(0x0000));
    ViewRig rig(&w, FakeViewOptions());
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    EXPECT_EQ(rig.Px(50, 60), kRed);
    EXPECT_EQ(rig.Px(55, 63), kRed);
    EXPECT_EQ(rig.Px(56, 63), kBlack);
    rig.view->GuiSwitch(1);
    EXPECT_EQ(rig.Px(50, 60), kBlack);
    rig.view->GuiBack();
    EXPECT_EQ(rig.Px(52, 61), kRed);
    // The area is blacked out first, so red after the replay can only come from the replay itself.
    rig.view->Driver().FillRect565(0, 0, 100, 100, 0);
    rig.view->ReplayDrawElement(2);
    EXPECT_EQ(rig.Px(52, 61), kRed);
}

// A picture that cannot be decoded says so in the view's message box, once
// for each time it is loaded; the rest of the page is drawn.
TEST(DrawElements, ABrokenPngSaysSoOncePerLoad)
{
    TvrWriter w;
    w.header.startPage = 0;
    w.AddItem(SolidItem565(1, 1, 0));
    TvrItem broken = RedPngItem(6, 4);
    broken.data.resize(broken.data.size() / 2); // cut in the middle of its image data
    w.AddItem(broken);
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(PictureElement(50, 60, 1));
    w.AddPage(page);
    ViewRig rig(&w, FakeViewOptions());
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    // The first load reports once, and the picture's area stays black.
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].rfind("Error: couldn't ", 0), 0u) << rig.host.messages[0];
    EXPECT_EQ(rig.Px(50, 60), kBlack);

    // A replay loads the picture again, which adds a second message.
    rig.view->ReplayDrawElement(2);
    EXPECT_EQ(rig.host.messages.size(), 2u);
}

TEST(DrawElements, PictureElementsByItemType)
{
    TvrWriter w;
    w.AddItem(SolidItem565(1, 1, 0));
    // Item 1 is a 3 x 3 block of 0xF800, so a picture at (10, 10) covers up to (12, 12).
    w.AddItem(SolidItem565(3, 3, 0xF800));
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(PictureElement(10, 10, 1));
    page.frames.push_back(PictureElement(20, 20, 2));      // past the item count: nothing
    // On the 800 x 480 screen only the picture's top-left pixel, (799, 479), is visible.
    page.frames.push_back(PictureElement(799, 479, 1));    // clipped at the corner
    w.AddPage(page);
    ViewRig rig(&w, FakeViewOptions());
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    EXPECT_EQ(rig.Px(12, 12), kRed565);
    EXPECT_EQ(rig.Px(21, 21), kBlack);
    EXPECT_EQ(rig.Px(799, 479), kRed565);
}

// The text of a 0x0C element ends with the element, whatever its max byte says.
TEST(DrawElements, TextIsLimitedToWhatTheElementHolds)
{
    std::vector<uint8_t> data;
    for (uint16_t v : {uint16_t(10), uint16_t(10), uint16_t(200), uint16_t(40)})
        PutU16Be(data, v);
    data.push_back(255); // max bytes
    data.push_back(0);   // align
    data.push_back('H');
    data.push_back('I');
    TvrWriter w;
    TvrPage page = FilledPage(0x0000);
    // This selects the same font and colours that the reference driver gets from SetFont(0x8002,
    // 0xFFFF).
    page.frames.push_back(EncodeFrame(0x81, std::vector<uint8_t>{0x80, 0x02, 0xFF, 0xFF}));
    page.frames.push_back(EncodeFrame(0x0C, data));
    // Bytes that would continue the text if it ran past the element.
    page.frames.push_back(EncodeFrame(0x00, std::vector<uint8_t>{'X', 'X', 'X', 'X'}));
    w.AddPage(page);
    ViewRig rig(&w, FakeViewOptions());
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();

    // The same two characters drawn straight with the driver on a black screen.
    std::vector<uint8_t> reference(FrameBytes(800, 480), 0);
    CTavi_BackBMPDriver driver;
    driver.SetDocument(&rig.doc);
    ASSERT_TRUE(driver.AttachScreen(800, 480, reference));
    driver.SetCharMode(0x10, 0);
    ASSERT_EQ(driver.SetFont(0x8002, 0xFFFF), 1);
    const uint8_t text[] = {'H', 'I'};
    driver.DrawTextInBox(10, 10, 200, 40, 255, text, 0);
    std::span<const uint8_t> shown = rig.view->FrameBits();
    ASSERT_EQ(shown.size(), reference.size());
    // Checking inked as well as differing stops the test from passing when both screens are simply
    // all black.
    size_t differing = 0, inked = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        differing += shown[i] != reference[i];
        inked += reference[i] != 0;
    }
    EXPECT_GT(inked, 0u);
    EXPECT_EQ(differing, 0u);
}

TEST(DrawElements, UnknownElementsCountButDrawNothing)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(EncodeFrame(0x33, std::vector<uint8_t>{1, 2, 3}));                  // 2
    page.frames.push_back(EncodeFrame(0x70, std::vector<uint8_t>{0, 9}));                     // 3
    w.AddPage(page);
    ViewRig rig(&w, FakeViewOptions());
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    // The keyboard element is the 0x70 frame at index 3, so the unknown 0x33 frame still took
    // index 2.
    EXPECT_EQ(rig.view->KeyboardElementIndex(), 3);
    // The 0x70 data {0, 9} read as a big-endian u16 gives item 9.
    EXPECT_EQ(rig.view->PageKeyboard()->item, 9);
    EXPECT_EQ(rig.view->PageKeyboard()->editSize, 0);
}

TEST(DrawElements, PrintAreaIsClearedInScreenPrintMode)
{
    // The same page is drawn with the header's print flag set and cleared.
    for (uint8_t printFlag : {1, 0}) {
        SCOPED_TRACE(int(printFlag));
        std::vector<uint8_t> data;
        // This is a rectangle from (100, 100) to (199, 149) with 0xF800, followed by a 0xFFFF,
        // 0x8002, 0xFFFF font triple.
        for (uint16_t v : {uint16_t(100), uint16_t(100), uint16_t(199), uint16_t(149), uint16_t(0xF800),
                           uint16_t(0xFFFF), uint16_t(0x8002), uint16_t(0xFFFF)})
            PutU16Be(data, v);
        TvrWriter w;
        w.header.printFlag = printFlag;
        TvrPage page = FilledPage(0x0000);
        page.frames.push_back(EncodeFrame(0x96, data));
        w.AddPage(page);
        ViewRig rig(&w, FakeViewOptions());
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        // (150, 120) lies inside the rectangle and (200, 120) just right of it; only print mode
        // fills the inside red.
        EXPECT_EQ(rig.Px(150, 120), printFlag ? kRed565 : kBlack);
        EXPECT_EQ(rig.Px(200, 120), kBlack);
        EXPECT_EQ(rig.view->Driver().PrintArea().x, 100);
        EXPECT_EQ(rig.view->Driver().PrintArea().y, 100);
        // Print mode costs one extra present on top of the page's own.
        EXPECT_EQ(rig.host.presents, printFlag ? 2 : 1);
    }
}

} // namespace
} // namespace tavi::test
