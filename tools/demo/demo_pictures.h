#pragma once
// The pictures of the demo file, drawn in code: the start page's background
// and one picture per format, the spinner frames of the animations, the
// button faces and the dial's face and needles.

#include <cstdint>

#include "writers/tvr_writer.h"

namespace tavi::demo {

constexpr uint16_t kScreenWidth = 800;
constexpr uint16_t kScreenHeight = 480;

// The format pictures are kPictureW x kPictureH.
constexpr uint16_t kPictureW = 120;
constexpr uint16_t kPictureH = 80;

test::TvrItem Background();
test::TvrItem Palette256Ramp();
// The checker and the bars come kPictureSliderW wide too, as the fill and
// track of a picture slider of that length.
constexpr uint16_t kPictureSliderW = 2 * kPictureW;
test::TvrItem Rgb565Checker(uint16_t width = kPictureW);
test::TvrItem RunLengthStripes();
test::TvrItem PngBadge();
test::TvrItem Palette16Bars(uint16_t width = kPictureW);
test::TvrItem JpegPhoto();

// Frame `lit` of a spinner on a page of colour pageRgb: dots on a ring, one lit.
constexpr uint16_t kSpinnerSize = 60;
constexpr uint32_t kSpinnerFrames = 8;
test::TvrItem SpinnerFrame(uint32_t lit, uint32_t pageRgb);

// A rounded button face of kButtonW x kButtonH on a page of colour pageRgb.
constexpr uint16_t kButtonW = 120;
constexpr uint16_t kButtonH = 44;
test::TvrItem ButtonFace(uint32_t top, uint32_t bottom, uint32_t pageRgb);
// The background darkened: the pressed look of a button cut from the page.
test::TvrItem PressedBackground();

// A white ring on a face whose upper and lower halves differ a little.
constexpr uint16_t kDialFaceUpper = 0x2945;
constexpr uint16_t kDialFaceLower = 0x18C3;
constexpr uint16_t kRgb565NeedleKey = 0x2104; // between the two halves
test::TvrItem DialFace();
// Needles pointing left from their pivot (75, 4).
test::TvrItem BgraNeedle();
test::TvrItem Rgb565Needle();

} // namespace tavi::demo
