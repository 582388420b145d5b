#pragma once
// The demo resource file: an 800 x 480 module whose pages show what the page
// engine draws and one page per control class, worked by touch, or the same
// pages on a module without touch, worked by keys.

#include <optional>
#include <string>

#include "writers/tvr_writer.h"
#include "tools/demo/demo_pages.h"

namespace tavi::demo {

struct DemoFonts {
    std::string bitmapFont; // the GB2312 glyphs: a bitmap font file of 16-pixel glyphs
    std::string labelFont;  // the keypad's and the keyboard's labels: a vector font with CJK
};

// None when a font file does not open.
std::optional<test::TvrWriter> DemoFile(DemoInput input, const DemoFonts& fonts);

} // namespace tavi::demo
