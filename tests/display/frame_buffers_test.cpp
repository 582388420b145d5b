/*
 * Checks a software frame-buffer driver that draws 24-bit pixels into memory handed to it, laid
 * out as a bottom-up bitmap whose rows are padded to four bytes. Most tests draw through a
 * TestScreen's driver and read the bytes back through the screen's accessors or its main vector.
 * SelectBuffer picks the buffer that later drawing targets, and SaveToBackup and the restore calls
 * move pixels between the main and backup buffers. Other tests confirm that missing buffers,
 * unknown buffer ids and far-off coordinates neither write anything nor fail to finish.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/display/driver_test_screen.h"

namespace tavi::test {
namespace {

TEST(FrameLayout, StrideRoundsRowsUpToFourBytes)
{
    // 3 bytes a pixel: 3 -> 4, 9 -> 12, 15 -> 16, 24 stays.
    EXPECT_EQ(FrameStride(1), 4u);
    EXPECT_EQ(FrameStride(3), 12u);
    EXPECT_EQ(FrameStride(5), 16u);
    EXPECT_EQ(FrameStride(8), 24u);
    // Five pixels give a 16-byte stride, so seven rows take 16 * 7 = 112 bytes.
    EXPECT_EQ(FrameBytes(5, 7), 112u);
    // 65535 pixels take 196605 bytes, which pads to 196608; multiplied by 65535 rows the product
    // passes 2^32, so it must be computed in 64 bits.
    EXPECT_EQ(FrameBytes(0xFFFF, 0xFFFF), 196608ull * 0xFFFF); // no 32-bit wrap
}

TEST(FrameLayout, BitmapHeaderDescribesBottomUp24BitFrame)
{
    const BitmapInfoHeader h = MakeBitmapInfoHeader(5, 3);
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 5);
    EXPECT_EQ(h.height, 3); // positive: bottom-up
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bitCount, 24);
    EXPECT_EQ(h.compression, 0u);
    // The image size is stride times rows: a width of 5 gives a stride of 16, and 16 * 3 = 48.
    EXPECT_EQ(h.sizeImage, 48u);
    EXPECT_EQ(h.xPelsPerMeter, 3780);
    EXPECT_EQ(h.yPelsPerMeter, 3780);
}

TEST(FrameBuffers, PixelsAreBgrRowsBottomUp)
{
    TestScreen s(3, 2);
    // In RGB565, 0xF800 holds only red at its maximum of 31; widened to eight bits that reads 248,
    // as the checks below expect.
    s.driver.PutPixel565(0, 0, 0xF800); // top-left, red
    s.driver.PutPixel565(2, 1, 0x001F); // bottom-right, blue
    // Row 1 (bottom) is first in memory: blue at x = 2, bytes 6-8.
    EXPECT_EQ(s.main[6], 248);
    EXPECT_EQ(s.main[7], 0);
    EXPECT_EQ(s.main[8], 0);
    // Row 0 (top) starts after the 12-byte stride: red is byte 2 of its first pixel.
    EXPECT_EQ(s.main[12], 0);
    EXPECT_EQ(s.main[13], 0);
    EXPECT_EQ(s.main[14], 248);
}

TEST(FrameBuffers, AttachRefusesShortMemoryAndEmptySize)
{
    CTavi_BackBMPDriver driver;
    // FrameBytes(5, 4) is 16 * 4 = 64, so this memory is one byte short.
    std::vector<uint8_t> memory(FrameBytes(5, 4) - 1);
    EXPECT_FALSE(driver.AttachScreen(5, 4, memory));
    EXPECT_FALSE(driver.AttachScreen(0, 4, memory));
    // A refused attach leaves no main buffer behind.
    EXPECT_TRUE(driver.BufferPixels(kBufferMain).empty());
    memory.resize(FrameBytes(5, 4));
    EXPECT_TRUE(driver.AttachScreen(5, 4, memory));
    EXPECT_EQ(driver.Stride(), 16u);
    EXPECT_EQ(driver.BitmapHeader().sizeImage, 64u);
}

// Every operation is a no-op while its buffer is missing: run them all on a
// driver without a screen, and on one that has only the main buffer.
void RunEveryOperation(CTavi_BackBMPDriver& d)
{
    std::array<uint8_t, 300> bytes{};
    d.SelectBuffer(kBufferBackup);
    d.PutPixel(1, 1);
    d.PutPixel565(1, 1, 0xFFFF);
    d.SelectBuffer(kBufferMain);
    d.CopyBuffer(kBufferNewPage, kBufferMain);
    d.CopyBufferRect(kBufferMain, kBufferOldPage, 0, 0, 3, 3);
    EXPECT_FALSE(d.ReadBufferRect(bytes, kBufferTextBack, 0, 0, 3, 3));
    d.SaveToBackup();
    d.RestoreRectFromBackup(0, 0, 3, 3);
    d.RestorePixelFromBackup(1, 1);
    d.XorBackupRect(0, 0, 3, 3, 0xFFFF);
    d.SetPixel24(1, 1, 0xFFFFFF, {});
    d.BlendPixel(1, 1, 0x80FFFFFF, {});
    EXPECT_EQ(d.GetPixel24(1, 1, {}), 0u);
    d.DrawLine(0, 0, 3, 3);
    d.DrawRectangle(0, 0, 3, 3, false);
    d.DrawSelectFrame(1, 1, 2, 2, 1);
    d.DrawRoundRect(0, 0, 9, 9, 2, 0, true);
    d.FillTranslucent(0, 0, 3, 3, 0xFFFF, 50);
    d.DrawBevelFrame(0, 0, 3, 3, 2, 0, 0x8410);
    d.MoveTextCursor(1, 1);
    d.ToggleTextCursor();
    d.FadeBegin();
    // Each animation is stepped until it reports it is done; if a step kept returning true without
    // buffers, the test would hang rather than fail.
    while (d.FadeStep()) {
    }
    d.VBlindsBegin(2);
    while (d.VBlindsStep()) {
    }
    d.DissolveBegin(10);
    while (d.DissolveStep()) {
    }
}

TEST(FrameBuffers, OperationsOnMissingBuffersDoNothing)
{
    CTavi_BackBMPDriver bare;
    RunEveryOperation(bare);

    // The 0x33 fill lets the final check prove that nothing was written into memory the driver had
    // already forgotten.
    std::vector<uint8_t> memory(FrameBytes(4, 4), 0x33);
    CTavi_BackBMPDriver mainOnly;
    ASSERT_TRUE(mainOnly.AttachScreen(4, 4, memory));
    mainOnly.ResetForDocument(); // forgets the main buffer again
    RunEveryOperation(mainOnly);
    EXPECT_EQ(memory, std::vector<uint8_t>(FrameBytes(4, 4), 0x33));
}

// Coordinates on, at and far beyond the edges, in every combination: the
// shapes stay inside the buffer (ASan watches) and finish.
TEST(FrameBuffers, ExtremeCoordinatesStayInsideTheBuffer)
{
    TestScreen s(7, 5);
    // The values sit on the last column (6) and last row (4) of the 7 by 5 screen, just past them,
    // and at the top of the 16-bit range, where adding one wraps to zero.
    const uint16_t values[] = {0, 1, 4, 6, 7, 300, 0x7FFF, 0xFFFE, 0xFFFF};
    std::vector<uint8_t> mask(64, 255);
    for (uint16_t a : values)
        for (uint16_t b : values) {
            // (a + b) % 10 walks the mode value through 0 to 9, so each shape is drawn under
            // several modes.
            s.driver.SetDrawMode(static_cast<uint8_t>((a + b) % 10), 0x1234);
            s.driver.DrawThinLine(a, b, b, a);
            s.driver.DrawLine(a, b, b, a);
            s.driver.DrawLine(a, a, b, a);
            s.driver.DrawRectangle(a, b, b, a, false);
            // 0xFFFF as the far corner, with the fill flag taken from the low bit of a, covers
            // both outlined and filled rectangles.
            s.driver.DrawRectangle(b, 0, a, 0xFFFF, (a & 1) != 0);
            s.driver.XorRect(a, b, a, b, 0xFFFF);
            s.driver.DrawSelectFrame(a, b, a, b, static_cast<uint8_t>(b % 9));
            s.driver.DrawBevelFrame(a, b, b, a, 12, a & 1, 0x8410);
            s.driver.FillTranslucent(a, b, b, a, 0x07E0, 40);
            s.driver.BlendAlphaMask(a, b, 8, 8, static_cast<uint8_t>(a % 3), 0x123456, 50, mask);
            s.driver.PutPixel(a, b);
            s.driver.RestorePixelFromBackup(a, b);
            s.driver.CopyBufferRect(kBufferMain, kBufferNewPage, a, b, b, a);
            s.driver.MoveTextCursor(a, b);
            s.driver.ToggleTextCursor();
        }
}

TEST(FrameBuffers, SelectBufferMapsUnknownIdsToMain)
{
    TestScreen s(4, 3);
    // Ids 1, 2, 4 and 255 name buffers of their own and are kept; 3, 5 and 254 fall back to the
    // main buffer, id 0.
    for (const auto& [id, expected] : std::vector<std::pair<int, int>>{
             {1, 1}, {2, 2}, {3, 0}, {4, 4}, {5, 0}, {254, 0}, {255, 255}, {0, 0}}) {
        s.driver.SelectBuffer(static_cast<FrameBufferId>(id));
        EXPECT_EQ(s.driver.CurrentBuffer(), expected) << "id " << id;
    }
    s.driver.SelectBuffer(kBufferNewPage);
    s.driver.PutPixel565(1, 1, 0xFFFF);
    // 0xFFFF widens to 248, 252, 248 because red and blue have five bits and green has six.
    EXPECT_EQ(s.Px(1, 1, kBufferNewPage), (Rgb{248, 252, 248}));
    EXPECT_EQ(s.Px(1, 1), (Rgb{0, 0, 0}));
    s.driver.AllocLayerBuffers(); // makes the main buffer the target again
    EXPECT_EQ(s.driver.CurrentBuffer(), kBufferMain);
}

TEST(FrameBuffers, CopyBufferCopiesEveryByte)
{
    TestScreen s(5, 3);
    s.Scramble(kBufferOldPage);
    // The destination comes first, so the scrambled old page is copied over the main buffer.
    s.driver.CopyBuffer(3, kBufferOldPage); // 3 is no buffer of its own: the main one
    EXPECT_TRUE(std::ranges::equal(s.main, s.Bytes(kBufferOldPage)));
}

TEST(FrameBuffers, RectanglesReadPackedTopRowFirst)
{
    TestScreen s(4, 3);
    s.Scramble();
    std::vector<uint8_t> out(2 * 2 * 3);
    // Corners given swapped read the same rectangle.
    ASSERT_TRUE(s.driver.ReadBufferRect(out, kBufferCurrent, 2, 2, 1, 1));
    // The output is packed with no row padding, three bytes a pixel in the buffer's own byte
    // order, top row first.
    const std::vector<Rgb> expected{s.Px(1, 1), s.Px(2, 1), s.Px(1, 2), s.Px(2, 2)};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ((Rgb{out[3 * i], out[3 * i + 1], out[3 * i + 2]}), expected[i]) << i;

    // A 2 by 2 rectangle needs 12 bytes, so 11 is refused by reads and writes alike.
    std::vector<uint8_t> small(11);
    EXPECT_FALSE(s.driver.ReadBufferRect(small, kBufferMain, 1, 1, 2, 2));
    EXPECT_FALSE(s.driver.WritePixels(1, 1, 2, 2, small));
}

TEST(FrameBuffers, WritePixelsThenReadPixelsRoundTrips)
{
    TestScreen s(4, 3);
    std::vector<uint8_t> data(3 * 2 * 3);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(10 + i);
    // x 1..9 is cut at the last column: 3 columns, 2 rows.
    ASSERT_TRUE(s.driver.WritePixels(1, 1, 9, 2, data));
    EXPECT_EQ(s.Px(1, 1), (Rgb{10, 11, 12}));
    // The last pixel of the data, bytes 15 to 17, lands at column 3 of row 2.
    EXPECT_EQ(s.Px(3, 2), (Rgb{25, 26, 27}));
    // Column 0 lies left of the written rectangle and stays black.
    EXPECT_EQ(s.Px(0, 1), (Rgb{0, 0, 0}));
    std::vector<uint8_t> back(data.size());
    ASSERT_TRUE(s.driver.ReadPixels(1, 1, 3, 2, back));
    EXPECT_EQ(back, data);
}

TEST(FrameBuffers, BackupSavesAndRestores)
{
    TestScreen s(4, 3);
    s.Scramble();
    const std::vector<uint8_t> original = s.main;
    s.driver.SaveToBackup();
    // Corners are inclusive, so (0, 0) to (3, 2) whitens the whole 4 by 3 screen.
    s.driver.FillRect565(0, 0, 3, 2, 0xFFFF);
    s.driver.RestoreRectFromBackup(1, 0, 2, 1);
    s.driver.RestorePixelFromBackup(3, 2);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The restored pixels are the inclusive rectangle from (1, 0) to (2, 1) plus the
            // single pixel (3, 2); every other pixel keeps the white fill.
            const bool restored = (x >= 1 && x <= 2 && y <= 1) || (x == 3 && y == 2);
            const size_t o = s.Offset(x, y);
            const Rgb before{original[o], original[o + 1], original[o + 2]};
            EXPECT_EQ(s.Px(x, y), restored ? before : (Rgb{248, 252, 248})) << x << "," << y;
        }
}

TEST(FrameBuffers, CopyBufferRectAcceptsTheCurrentTarget)
{
    TestScreen s(4, 3);
    s.Fill(Rgb{1, 2, 3}, kBufferTextBack);
    s.driver.SelectBuffer(kBufferOldPage);
    // The destination is the current target, the old page; the rectangle (0, 0) to (0, 0) copies
    // exactly one pixel from the text back buffer.
    s.driver.CopyBufferRect(kBufferCurrent, kBufferTextBack, 0, 0, 0, 0);
    EXPECT_EQ(s.Px(0, 0, kBufferOldPage), (Rgb{1, 2, 3}));
    EXPECT_EQ(s.Px(1, 0, kBufferOldPage), (Rgb{0, 0, 0}));
    EXPECT_EQ(s.Px(0, 0), (Rgb{0, 0, 0}));
}

TEST(FrameBuffers, XorBackupRectLeavesTheTargetAlone)
{
    TestScreen s(4, 3);
    // The backup starts black, so XOR with 0xFFFF turns that pixel white.
    s.driver.XorBackupRect(1, 1, 1, 1, 0xFFFF);
    EXPECT_EQ(s.Px(1, 1, kBufferBackup), (Rgb{248, 252, 248}));
    EXPECT_EQ(s.Px(1, 1), (Rgb{0, 0, 0}));
}

TEST(FrameBuffers, ResetForgetsBuffersAndResetsState)
{
    TestScreen s(4, 3);
    s.driver.SetDrawMode(5, 0x07E0);
    s.driver.MoveTextCursor(1, 1);
    s.driver.SelectBuffer(kBufferBackup);
    s.driver.ResetForDocument();
    EXPECT_TRUE(s.driver.BufferPixels(kBufferMain).empty());
    EXPECT_TRUE(s.driver.BufferPixels(kBufferBackup).empty());
    EXPECT_TRUE(s.driver.BufferPixels(kBufferNewPage).empty());
    EXPECT_EQ(s.driver.CurrentBuffer(), kBufferMain);
    EXPECT_EQ(s.driver.LineWidth(), 1);
    EXPECT_EQ(s.driver.DrawColor32(), 0x00FF0000u);
    EXPECT_EQ(s.driver.DrawColor565(), 0x07E0); // the RGB565 form is kept
    EXPECT_FALSE(s.driver.ToggleTextCursor()); // disabled
}

TEST(Pixels, SetGetAndBlendOnCallerMemory)
{
    TestScreen s(4, 3);
    auto pixels = s.driver.TargetPixels();
    s.Set(2, 1, Rgb{100, 50, 200});
    EXPECT_EQ(s.driver.GetPixel24(2, 1, pixels), 0x0064'32C8u); // blue << 16 | green << 8 | red

    // Colour 0x00BBGGRR: blue 20, green 220, red 10.
    s.driver.BlendPixel(2, 1, 0x8014DC0A, pixels); // alpha 128
    // Colour bits 16 to 23 meet memory byte 0, and alpha 128 moves each byte halfway: 100 + (20 -
    // 100) / 2 = 60, 50 + (220 - 50) / 2 = 135, and 200 + (10 - 200) / 2 = 105.
    EXPECT_EQ(s.Px(2, 1), (Rgb{60, 135, 105}));
    s.driver.BlendPixel(2, 1, 0x0014DC0A, pixels); // alpha 0 leaves it
    EXPECT_EQ(s.Px(2, 1), (Rgb{60, 135, 105}));
    s.driver.BlendPixel(2, 1, 0xFF14DC0A, pixels);
    // Alpha 255 replaces the pixel with the colour's bytes outright.
    EXPECT_EQ(s.Px(2, 1), (Rgb{20, 220, 10}));
    s.driver.SetPixel24(9, 9, 0x00030201, pixels); // clamped to the last column and row
    EXPECT_EQ(s.Px(3, 2), (Rgb{3, 2, 1}));

    std::vector<uint8_t> tooShort(pixels.size() - 1, 0);
    // Memory shorter than the frame is refused without any write.
    s.driver.SetPixel24(0, 0, 0xFFFFFF, tooShort);
    EXPECT_EQ(tooShort, std::vector<uint8_t>(pixels.size() - 1, 0));
}

} // namespace
} // namespace tavi::test
