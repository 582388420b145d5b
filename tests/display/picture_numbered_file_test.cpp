/*
 * Checks DrawNumberedPictureFile, which builds a file name from a stem and a frame number and
 * tries .bmp, .jpg and .png in turn. The fixture writes files into the scratch folder, and Draw
 * fills the screen black before each call, so First shows whether anything was drawn. The cases
 * cover the order of the tries, frame numbering, stems that would leave the folder, backslashes,
 * letter case and GBK names, and passing sizes and restore through.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/display/picture_fixture.h"
#include "writers/bmp_writer.h"
#include "writers/jpeg_writer.h"
#include "writers/png_writer.h"

namespace tavi::test {
namespace {

std::vector<uint8_t> RedBmp()
{
    return EncodeBmp(BmpImage{1, 1, 24, 0, 0, {}, {}, Bgr24Rows(1, {0xFF0000})});
}

std::vector<uint8_t> BlueJpeg()
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 64; ++i)
        rgb.insert(rgb.end(), {0, 0, 255});
    return EncodeJpeg(8, 8, 3, rgb, 100);
}

std::vector<uint8_t> GreenPng()
{
    // Colour type 2 is 8-bit RGB with no alpha.
    PngPixels p(1, 1, 2, 8);
    p.SetPixel(0, 0, 0x00FF00);
    return EncodePng(p);
}

std::vector<uint8_t> Bytes(std::string_view s)
{
    // Bytes are kept as they stand, zero bytes included.
    return std::vector<uint8_t>(s.begin(), s.end());
}

class NumberedFiles : public ::testing::Test {
protected:
    void SetUp() override { s.Load({}); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(s.file.WriteFile(name, bytes));
    }
    void Remove(const std::string& name) { std::filesystem::remove(s.file.folder() + name); }
    uint8_t Draw(std::string_view stem, uint16_t frame = 0)
    {
        s.Fill(kBlack);
        return s.driver.DrawNumberedPictureFile(0, 0, frame, Bytes(stem), 0, nullptr, nullptr);
    }
    Rgb First() { return s.Px(0, 0); }

    PictureScreen s{4, 4};
};

TEST_F(NumberedFiles, TriesBmpThenJpgThenPng)
{
    Write("anim1.bmp", RedBmp());
    Write("anim1.jpg", BlueJpeg());
    Write("anim1.png", GreenPng());
    EXPECT_EQ(Draw("anim"), 0);
    EXPECT_EQ(First(), kRed);
    // A 16-bit .bmp is refused and falls through to the .jpg.
    Write("anim1.bmp", EncodeBmp(BmpImage{1, 1, 16, 0, 0, {}, {}, {{0, 0}}}));
    // The 16-bit .bmp is refused, so the .jpg is drawn and blue fills the first pixel.
    EXPECT_EQ(Draw("anim"), 0);
    EXPECT_GT(First().b, 240);
    Remove("anim1.jpg");
    EXPECT_EQ(Draw("anim"), 0);
    EXPECT_EQ(First(), (Rgb{0, 255, 0}));
    Remove("anim1.png");
    // With only the refused .bmp left, the result is the code of the last, missing .png.
    EXPECT_EQ(Draw("anim"), kPngNotDrawn);
}

TEST_F(NumberedFiles, FrameNumberIsOneMoreInSixteenBits)
{
    Write("f3.png", GreenPng());
    Write("f0.bmp", RedBmp());
    // Frame 2 reads file 3; frame 65535 wraps in 16 bits to file 0.
    EXPECT_EQ(Draw("f", 2), 0);
    EXPECT_EQ(First(), (Rgb{0, 255, 0}));
    EXPECT_EQ(Draw("f", 65535), 0);
    EXPECT_EQ(First(), kRed);
}

TEST_F(NumberedFiles, StemsThatLeaveTheFolderAreRefused)
{
    const std::string folder = s.file.folder();
    // The folder string ends with a separator, which is stripped to get the folder's own name.
    const std::string name = std::filesystem::path(folder.substr(0, folder.size() - 1)).filename().string();
    Write("x1.bmp", RedBmp());
    // Each stem is refused even where it would name the same x1.bmp inside the folder.
    for (const std::string& stem : {"../" + name + "/x", "..\\" + name + "\\x", folder + "x", std::string("C:x"),
                                    std::string("sub/../x")}) {
        EXPECT_EQ(Draw(stem), kPngNotDrawn) << stem;
        EXPECT_EQ(First(), kBlack) << stem;
    }
    EXPECT_EQ(Draw("x"), 0);
    EXPECT_EQ(First(), kRed);
}

TEST_F(NumberedFiles, BackslashesCaseAndGbkNames)
{
    std::filesystem::create_directory(s.file.folder() + "sub");
    Write("sub/a1.png", GreenPng());
    // A backslash in the stem works as a folder separator.
    EXPECT_EQ(Draw("sub\\a"), 0);
    EXPECT_EQ(First(), (Rgb{0, 255, 0}));
    Write("PIC1.BMP", RedBmp());
    // "pic" finds PIC1.BMP: the match ignores letter case.
    EXPECT_EQ(Draw("pic"), 0);
    EXPECT_EQ(First(), kRed);
    Write("\xE4\xB8\xAD" "1.png", GreenPng()); // GBK D6 D0 is U+4E2D
    EXPECT_EQ(Draw("\xD6\xD0"), 0);
    EXPECT_EQ(First(), (Rgb{0, 255, 0}));
    EXPECT_EQ(Draw(std::string_view("pic\0zzz", 7)), 0); // the stem ends at its zero byte
    EXPECT_EQ(First(), kRed);
    // 0xFF 0xFF is not a GBK character, so no name is built.
    EXPECT_EQ(Draw("\xFF\xFF"), kPngNotDrawn);           // not GBK
}

TEST_F(NumberedFiles, PassesSizesAndRestoreToTheFileOperations)
{
    Write("r1.png", GreenPng());
    s.Fill(kBlue, kBufferBackup);
    uint16_t w = 2, h = 1;
    // The in values w 2 and h 1 act as inclusive edges, so (0, 0) to (2, 1) is restored to blue
    // before the 1 x 1 picture is drawn; on return w and h give the drawn size.
    EXPECT_EQ(s.driver.DrawNumberedPictureFile(0, 0, 0, Bytes("r"), 0, &w, &h), 0);
    EXPECT_EQ(s.Px(0, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(s.Px(2, 1), kBlue);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

} // namespace
} // namespace tavi::test
