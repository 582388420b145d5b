#pragma once
// The demo file's Chinese font: a GB2312 bitmap font item (type 0xF0) of
// 16 x 16 glyphs, made at build time from a bitmap font file that the font
// engine reads (WenQuanYi Bitmap Song 16 px from Debian's xfonts-wqy).

#include <optional>
#include <string>

#include "writers/tvr_writer.h"

namespace tavi::demo {

constexpr uint16_t kGb2312GlyphSize = 16;

// Every GB2312 code 0xA1A1-0xFEFE in the item's 94 x 94 order; a code that the
// face lacks, or that is no character, stays blank. None when the face does
// not open at that size.
std::optional<test::TvrItem> Gb2312FontItem(const std::string& fontPath);

} // namespace tavi::demo
