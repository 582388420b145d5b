#pragma once
// A picture drawn in code for the demo file's keypad and keyboard: 24-bit
// pixels, rounded key faces with shaded rims and anti-aliased corners, and
// labels in a vector font, turned into RGB565 at the end.

#include <cstdint>
#include <string>
#include <vector>

#include "display/glyph_engine.h"

namespace tavi::demo {

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // corners included
};

// The label font, and a font with more characters that stands in for it.
struct LabelFaces {
    GlyphEngine& face;
    GlyphEngine* fallback = nullptr;
    uint16_t fallbackSize = 0;
};

class Canvas {
public:
    Canvas(uint16_t width, uint16_t height, uint32_t rgb);

    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    uint32_t At(int x, int y) const;

    void Fill(const Rect& r, uint32_t rgb);
    // A key face: a vertical gradient from top to bottom, a darker rim, the
    // corners rounded by radius and blended into what lies under them.
    void Face(const Rect& r, uint32_t top, uint32_t bottom, double radius);
    // Text centred in the rectangle: across by its ink, down by the face's
    // line (so that labels share a baseline). A character the face lacks is
    // taken from the fallback face at its own size, when there is one.
    void Label(const LabelFaces& faces, uint16_t pixelSize, const std::u16string& text, const Rect& r, uint32_t rgb);

    std::vector<uint16_t> Rgb565() const;

private:
    void Blend(int x, int y, uint32_t rgb, uint32_t alpha);

    uint16_t width_;
    uint16_t height_;
    std::vector<uint32_t> px_;
};

// A colour with each channel scaled by num / den.
uint32_t Shade(uint32_t rgb, uint32_t num, uint32_t den);

} // namespace tavi::demo
