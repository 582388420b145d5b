/*
 * Holds a width×height grid of 0xRRGGBB pixels in row order, and every drawing call ends in Blend,
 * which drops points off the canvas and mixes each channel by an alpha of 0 to 255. Face derives
 * each pixel's coverage from its distance to a rounded outline. Label places glyphs along a pen
 * line first, then centres the run and blends each glyph's coverage. Rgb565 packs the finished
 * picture.
 */
#include "tools/demo/demo_canvas.h"

#include <algorithm>
#include <cmath>

namespace tavi::demo {
namespace {

uint32_t Channel(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

// Mixes each channel linearly with t out of of, so t = 0 gives a and t = of gives b; a channel of
// 200 against 100 with t = 1 and of = 4 gives (600 + 100) / 4 = 175.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t t, uint32_t of)
{
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= ((Channel(a, shift) * (of - t) + Channel(b, shift) * t) / of) << shift;
    return out;
}

// A glyph placed on the pen line.
struct PlacedGlyph {
    RenderedGlyph glyph;
    int x = 0;
};

} // namespace

// Clamping to 255 lets num > den brighten a channel without spilling into the next one: 250 * 6 /
// 5 = 300 becomes 255.
uint32_t Shade(uint32_t rgb, uint32_t num, uint32_t den)
{
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= std::min<uint32_t>(255, Channel(rgb, shift) * num / den) << shift;
    return out;
}

Canvas::Canvas(uint16_t width, uint16_t height, uint32_t rgb)
    : width_(width), height_(height), px_(size_t(width) * height, rgb)
{
}

uint32_t Canvas::At(int x, int y) const { return px_[size_t(y) * width_ + size_t(x)]; }

void Canvas::Blend(int x, int y, uint32_t rgb, uint32_t alpha)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint32_t& p = px_[size_t(y) * width_ + size_t(x)];
    p = Mix(p, rgb, alpha, 255);
}

void Canvas::Fill(const Rect& r, uint32_t rgb)
{
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            Blend(x, y, rgb, 255);
}

void Canvas::Face(const Rect& r, uint32_t top, uint32_t bottom, double radius)
{
    const int w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measures how far the pixel centre lies past the straight edge into a corner's
            // radius, and is zero along the middle; with radius 4, x = 0 gives 3.5.
            double dx = std::max({radius - x - 0.5, x + 0.5 - (w - radius), 0.0});
            double dy = std::max({radius - y - 0.5, y + 0.5 - (h - radius), 0.0});
            double edge = radius - std::sqrt(dx * dx + dy * dy);
            // Edge is how far the centre lies inside the outline, so coverage fades across one
            // pixel: an edge of -0.2 gives 0.3, which is alpha 76.
            uint32_t cover = uint32_t(std::clamp(edge + 0.5, 0.0, 1.0) * 255);
            bool rim = edge < 1.5 || y == 0 || x == 0 || x == w - 1 || y == h - 1;
            // Row 0 takes top and the last row takes bottom; taking the max with 1 keeps a one-row
            // face from dividing by zero.
            uint32_t c = Mix(top, bottom, uint32_t(y), uint32_t(std::max(h - 1, 1)));
            if (rim)
                c = Shade(c, 3, 5);
            else if (y == 1)
                c = Shade(c, 6, 5); // a light top edge
            Blend(r.x0 + x, r.y0 + y, c, cover);
        }
}

void Canvas::Label(const LabelFaces& faces, uint16_t pixelSize, const std::u16string& text, const Rect& r,
                   uint32_t rgb)
{
    GlyphEngine& face = faces.face;
    if (!face.SetPixelSize(pixelSize, pixelSize))
        return;
    if (faces.fallback)
        faces.fallback->SetPixelSize(faces.fallbackSize, faces.fallbackSize);
    const GlyphSizeMetrics line = face.SizeMetrics();
    const int gap = std::max(1, pixelSize / 12);
    std::vector<PlacedGlyph> run;
    int pen = 0;
    for (char16_t c : text) {
        if (c == u' ') {
            pen += pixelSize / 3;
            continue;
        }
        PlacedGlyph g;
        // A zero-width glyph counts as missing, so it is tried in the fallback face; if neither
        // face draws it, the pen does not move.
        bool drawn = face.RenderChar(c, g.glyph) && g.glyph.width > 0;
        if (!drawn && faces.fallback)
            drawn = faces.fallback->RenderChar(c, g.glyph) && g.glyph.width > 0;
        if (!drawn)
            continue;
        g.x = pen + std::max(g.glyph.left, 0);
        pen = g.x + int(g.glyph.width) + gap;
        run.push_back(std::move(g));
    }
    if (run.empty())
        return;
    const int inkWidth = pen - gap;
    const int left = (r.x0 + r.x1 + 1 - inkWidth) / 2;
    const int ascent = line.ascender / 64, descent = -line.descender / 64;
    // Centres the face's ascent plus descent rather than the ink, so labels share a baseline: rect
    // rows 0-39 with ascent 18 and descent 6 give (40 - 24) / 2 + 18 = 26.
    const int baseline = (r.y0 + r.y1 + 1 - (ascent + descent)) / 2 + ascent;
    for (const PlacedGlyph& g : run)
        for (uint32_t y = 0; y < g.glyph.rows; ++y)
            for (uint32_t x = 0; x < g.glyph.width; ++x)
                Blend(left + g.x + int(x), baseline - g.glyph.top + int(y), rgb,
                      g.glyph.coverage[y * g.glyph.width + x]);
}

// Keeps the top 5, 6 and 5 bits of each channel: 0xFF8040 packs to 0xFC08.
std::vector<uint16_t> Canvas::Rgb565() const
{
    std::vector<uint16_t> out;
    out.reserve(px_.size());
    for (uint32_t p : px_)
        out.push_back(uint16_t((Channel(p, 16) >> 3) << 11 | (Channel(p, 8) >> 2) << 5 | Channel(p, 0) >> 3));
    return out;
}

} // namespace tavi::demo
