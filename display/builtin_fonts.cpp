/*
 * Maps a built-in font id onto one of four fixed glyph tables and its sizes.
 */
#include "display/builtin_fonts.h"

namespace tavi {

BuiltinFont BuiltinFontFor(uint16_t fontId)
{
    // Only the low nibble counts, so 0x8011 and 0x8001 both give 8 x 16.
    switch (fontId & 0x0F) {
    case 0: return BuiltinFont{6, 10, 10, 0x8000, kBuiltinFont6x10};
    case 1: return BuiltinFont{8, 16, 16, 0x8001, kBuiltinFont8x16};
    case 2: return BuiltinFont{10, 20, 40, 0x8002, kBuiltinFont10x20};
    default: return BuiltinFont{16, 32, 64, 0x8003, kBuiltinFont16x32};
    }
}

} // namespace tavi
