/*
 * Checks DrawJpeg and CTavi_JpegDecoder on pictures made by EncodeJpeg. The cases cover drawing a
 * colour picture with clipping and the reported size, grey pictures that report a size but draw
 * nothing, the code for each refusal and broken picture, input read from a file or in progressive
 * form, and the decoder's own size and buffer checks. JPEG is lossy, so colours are compared
 * within a tolerance, and black is checked exactly only where the picture must not reach.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/jpeg_decoder.h"
#include "tests/display/picture_fixture.h"
#include "writers/jpeg_writer.h"

namespace tavi::test {
namespace {

// 16 x 8: a red and a blue 8 x 8 block, which JPEG keeps close to exact.
std::vector<uint8_t> Blocks()
{
    // RGB bytes row by row, three per pixel: the left 8 columns are (220, 30, 40) and the right 8
    // are (20, 60, 200). Each block fills a whole 8 x 8 JPEG block.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), x < 8 ? std::initializer_list<uint8_t>{220, 30, 40}
                                        : std::initializer_list<uint8_t>{20, 60, 200});
    return rgb;
}

void ExpectNear(const Rgb& got, const Rgb& want, int tolerance = 8)
{
    // Each channel may differ by up to the tolerance, 8 by default.
    EXPECT_LE(std::abs(got.b - want.b), tolerance) << got << " vs " << want;
    EXPECT_LE(std::abs(got.g - want.g), tolerance) << got << " vs " << want;
    EXPECT_LE(std::abs(got.r - want.r), tolerance) << got << " vs " << want;
}

// The file with its end marker replaced by a second frame header: the rows
// decode, then finishing fails.
std::vector<uint8_t> WithDuplicateFrame(std::vector<uint8_t> jpeg)
{
    size_t sof = 0;
    // 0xFF 0xC0 marks a baseline frame header.
    while (sof + 1 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0))
        ++sof;
    // The big-endian length after the marker counts itself and the header body but not the marker,
    // so the header spans 2 + length bytes.
    const size_t length = size_t(jpeg[sof + 2]) << 8 | jpeg[sof + 3];
    std::vector<uint8_t> frame(jpeg.begin() + long(sof), jpeg.begin() + long(sof + 2 + length));
    // This drops the two-byte end marker, which EncodeJpeg output ends with.
    jpeg.resize(jpeg.size() - 2);
    jpeg.insert(jpeg.end(), frame.begin(), frame.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

TEST(DrawJpeg, DrawsColourPicturesClippedAndReportsTheSize)
{
    PictureScreen s(20, 6);
    s.Load({JpegItem(16, 8, EncodeJpeg(16, 8, 3, Blocks(), 100))});
    uint16_t w = 0, h = 0;
    // At (2, 1) on a 20 x 6 screen the 16 x 8 picture fills columns 2 to 17 and rows 1 to 5 only.
    // The reported h of 5 is the drawn height, not the picture's 8.
    EXPECT_EQ(s.driver.DrawJpeg(2, 1, 0, {}, &w, &h), 0);
    // Rgb lists blue first, so this is the red left block.
    ExpectNear(s.Px(2, 1), Rgb{40, 30, 220});
    ExpectNear(s.Px(9, 5), Rgb{40, 30, 220});
    ExpectNear(s.Px(17, 5), Rgb{200, 60, 20});
    EXPECT_EQ(s.Px(1, 1), kBlack);
    EXPECT_EQ(s.Px(18, 1), kBlack);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 5);
}

TEST(DrawJpeg, GreyPicturesReportTheirSizeButDrawNothing)
{
    PictureScreen s(8, 8);
    // One component: a grey picture.
    s.Load({JpegItem(4, 4, EncodeJpeg(4, 4, 1, std::vector<uint8_t>(16, 200)))});
    uint16_t w = 0, h = 0;
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 0, {}, &w, &h), 0);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0));
}

TEST(DrawJpeg, RefusalsAndBrokenPicturesDrawNothing)
{
    const auto good = EncodeJpeg(16, 8, 3, Blocks());
    auto huge = good; // frame header claiming 65000 x 65000
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // At offsets 5 to 8 from the marker the header holds height and width; each becomes
            // 0xFDE8 = 65000.
            huge[i + 5] = huge[i + 7] = 0xFD;
            huge[i + 6] = huge[i + 8] = 0xE8;
            break;
        }
    PictureScreen s(20, 8);
    s.Load({JpegItem(16, 8, good), PngItem(1, 1, good), JpegItem(1, 1, {0xFF, 0xD8, 1, 2, 3}),
            JpegItem(16, 8, WithDuplicateFrame(good)), JpegItem(1, 1, huge), JpegItem(1, 1, {})});
    uint16_t w = 7, h = 7;
    // Neither off-screen call touches w or h.
    EXPECT_EQ(s.driver.DrawJpeg(20, 0, 0, {}, &w, &h), kJpegOffScreen);
    EXPECT_EQ(s.driver.DrawJpeg(0, 8, 0, {}, &w, &h), kJpegOffScreen);
    // Index 6 is one past the six items.
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 6, {}, &w, &h), kJpegNoSource);
    // Item 1 holds JPEG bytes but is a PNG item.
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 1, {}, &w, &h), kJpegWrongType);
    // With index 0 and a path, the path is read and its absence reports kJpegNoSource.
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 0, s.file.folder() + "none.jpg", &w, &h), kJpegNoSource);
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 2, {}, &w, &h), kJpegNotDecoded);
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 3, {}, &w, &h), kJpegNotDecoded);
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 4, {}, &w, &h), kJpegNotDecoded);
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 5, {}, &w, &h), kJpegNotDecoded);
    // No failing call wrote w or h.
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0));
}

TEST(DrawJpeg, ReadsFilesAndProgressivePictures)
{
    PictureScreen s(16, 8);
    s.Load({});
    // The last argument asks EncodeJpeg for a progressive picture.
    ASSERT_TRUE(s.file.WriteFile("p.jpg", EncodeJpeg(16, 8, 3, Blocks(), 100, true)));
    EXPECT_EQ(s.driver.DrawJpeg(0, 0, 0, s.file.folder() + "p.jpg", nullptr, nullptr), 0);
    ExpectNear(s.Px(12, 4), Rgb{200, 60, 20});
}

TEST(JpegDecoder, SizeAndDecodeChecks)
{
    const auto jpeg = EncodeJpeg(16, 8, 3, Blocks());
    CTavi_JpegDecoder decoder;
    // GetSize returns 1 once the header gives width, height and component count.
    ASSERT_EQ(decoder.GetSize(jpeg), 1);
    EXPECT_EQ(decoder.width, 16u);
    EXPECT_EQ(decoder.height, 8u);
    EXPECT_EQ(decoder.components, 3);
    // One byte less than OutputBytes makes Decode refuse with 0.
    std::vector<uint8_t> out(decoder.OutputBytes() - 1);
    EXPECT_EQ(decoder.Decode(jpeg, out), 0); // one byte short
    out.resize(decoder.OutputBytes());
    EXPECT_EQ(decoder.Decode(jpeg, out), 1);
    CTavi_JpegDecoder broken;
    EXPECT_EQ(broken.GetSize(std::span(jpeg).first(20)), 0);
    EXPECT_EQ(broken.GetSize({}), 0);
}

} // namespace
} // namespace tavi::test
