// Writes the PNG benchmark corpus into a folder: pictures drawn by code of the
// kinds module resource files hold. UI art: touch-panel pages with gradient
// backgrounds, shaded buttons, anti-aliased text drawn with FreeType, a photo
// inset and a noise patch. Photos: a fractal texture with lighting and sensor
// noise. Both at 320x240 to 1024x600 in RGB, RGBA, palette and grey, some
// interlaced. File names: <category>_<kind>_<width>x<height>.png, where the
// category is ui, photo or interlaced.
//
// usage: make_png_corpus FOLDER FONT.ttf

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "writers/png_writer.h"

namespace {

using tavi::test::PngPixels;

// Channels are doubles with no clamping, so shading, lighting and grain may leave 0..255 until
// Byte clamps them; the default alpha of 255 makes a fresh canvas opaque black.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 255;
};

Rgba Mix(const Rgba& p, const Rgba& q, double t)
{
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Row-major w*h pixel buffer; At does no bounds check, so only Blend may be handed coordinates
// outside the canvas.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) {}
    int W() const { return w_; }
    int H() const { return h_; }
    Rgba& At(int x, int y) { return px_[size_t(y) * w_ + x]; }
    const Rgba& At(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    // Pixels outside the canvas and non-positive coverage are ignored, and coverage above 1 counts
    // as 1; the pixel's alpha is mixed too.
    void Blend(int x, int y, const Rgba& c, double coverage)
    {
        if (x >= 0 && y >= 0 && x < w_ && y < h_ && coverage > 0)
            At(x, y) = Mix(At(x, y), c, std::min(1.0, coverage));
    }

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// Smooth random field in [0, 1]: value noise over a few octaves.
class Texture {
public:
    // The seed alone fixes the lattice values, so equal seeds give equal textures.
    explicit Texture(uint32_t seed) : lattice_(257 * 257)
    {
        std::mt19937 rng(seed);
        for (double& v : lattice_)
            v = std::uniform_real_distribution<double>(0, 1)(rng);
    }
    // Five octaves, each at 2.03 times the previous frequency and half the amplitude; dividing by
    // the amplitude sum 1.9375 keeps the result in [0, 1].
    double At(double x, double y) const
    {
        double sum = 0, weight = 0, amplitude = 1;
        for (int octave = 0; octave < 5; octave++, x *= 2.03, y *= 2.03, amplitude *= 0.5) {
            sum += amplitude * Smooth(x, y);
            weight += amplitude;
        }
        return sum / weight;
    }

private:
    // Masking with 255 wraps every coordinate, negative ones included (-1 & 255 = 255), so the
    // field repeats every 256 units.
    double Lattice(int x, int y) const { return lattice_[size_t(y & 255) * 257 + (x & 255)]; }
    // Bilinear interpolation of the four surrounding lattice values with smoothstep weights 3f² -
    // 2f³, e.g. f = 0.25 becomes 0.15625.
    double Smooth(double x, double y) const
    {
        int ix = int(std::floor(x)), iy = int(std::floor(y));
        double fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        double top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * fx;
        double bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * fx;
        return top + (bottom - top) * fy;
    }
    std::vector<double> lattice_;
};

// A landscape-like photo: sky gradient, textured ground, lighting, grain.
void PaintPhoto(Canvas& c, int x0, int y0, int w, int h, uint32_t seed)
{
    // Two textures with different seeds give a coarse field t at 90-pixel scale and a fine one d
    // at 12 pixels.
    Texture tex(seed), detail(seed + 1);
    std::mt19937 rng(seed + 2);
    std::normal_distribution<double> grain(0, 1.6);
    // The horizon sits at 35, 45 or 55 % of the height, chosen by seed % 3.
    double horizon = h * (0.35 + 0.1 * (seed % 3));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double t = tex.At(x / 90.0, y / 90.0), d = detail.At(x / 12.0, y / 12.0);
            Rgba sky = Mix({70, 120, 200}, {200, 215, 235}, y / horizon);
            // Clouds start where t exceeds 0.55 and reach full white at about t = 0.88.
            sky = Mix(sky, {245, 245, 250}, std::clamp((t - 0.55) * 3, 0.0, 1.0));
            Rgba ground = Mix({60, 90, 40}, {150, 120, 70}, t);
            ground = Mix(ground, {30, 40, 25}, d * 0.5);
            // The texture sampled along a fixed row makes the sky/ground border wave by up to 12.5
            // pixels around the horizon.
            double edge = horizon + 25 * (tex.At(x / 40.0, 3.5) - 0.5);
            Rgba p = y < edge ? sky : ground;
            // A diagonal light band scaling colours between 0.45 and 1.15.
            double light = 0.8 + 0.35 * std::sin((x + 0.5 * y) / double(w) * 3.1);
            // One grain value is added to all three channels, so the noise is colourless.
            double n = grain(rng);
            // No clipping here: the caller must keep the rectangle inside the canvas.
            c.At(x0 + x, y0 + y) = {p.r * light + n, p.g * light + n, p.b * light + n, 255};
        }
}

// Clipped to the canvas, but the blend fraction is measured from y0, so a clipped rectangle keeps
// its colours; max(1, h - 1) avoids division by zero when h is 1 and lets the last row reach
// bottom exactly.
void FillGradient(Canvas& c, int x0, int y0, int w, int h, const Rgba& top, const Rgba& bottom)
{
    for (int y = std::max(0, y0); y < std::min(c.H(), y0 + h); y++)
        for (int x = std::max(0, x0); x < std::min(c.W(), x0 + w); x++)
            c.At(x, y) = Mix(top, bottom, double(y - y0) / std::max(1, h - 1));
}

// A rounded button: anti-aliased edge, vertical shading, darker rim.
void Button(Canvas& c, int x0, int y0, int w, int h, const Rgba& face)
{
    // Corner radius is a quarter of the shorter side.
    double radius = std::min(w, h) * 0.25;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            // dx and dy are how far the pixel centre lies beyond the straight parts of the
            // outline, so inside is its signed distance from the rounded edge.
            double dx = std::max({x0 + radius - (x + 0.5), x + 0.5 - (x0 + w - radius), 0.0});
            double dy = std::max({y0 + radius - (y + 0.5), y + 0.5 - (y0 + h - radius), 0.0});
            double inside = radius - std::hypot(dx, dy);
            // Brightness runs from 1.15 at the top to 0.8 at the bottom.
            double shade = 1.15 - 0.35 * (y - y0) / double(h);
            Rgba fill{face.r * shade, face.g * shade, face.b * shade, 255};
            Rgba rim = Mix(face, {20, 20, 30}, 0.6);
            // Pixels within 1.5 px of the edge take the rim colour; coverage inside + 0.5 gives a
            // one-pixel anti-aliased border, e.g. a centre exactly on the outline gets 0.5.
            c.Blend(x, y, inside < 1.5 ? rim : fill, std::clamp(inside + 0.5, 0.0, 1.0));
        }
}

// Borrows the face; main frees it.
class TextPen {
public:
    TextPen(FT_Face face) : face_(face) {}
    void Draw(Canvas& c, int x, int baseline, unsigned pixels, const std::string& text, const Rgba& colour)
    {
        // The size is set on every call, because callers switch sizes between strings.
        FT_Set_Pixel_Sizes(face_, 0, pixels);
        for (char ch : text) {
            // Casting through uint8_t keeps bytes above 127 positive; glyphs that fail to load are
            // skipped without advancing the pen.
            if (FT_Load_Char(face_, FT_ULong(uint8_t(ch)), FT_LOAD_RENDER) != 0)
                continue;
            const FT_Bitmap& bm = face_->glyph->bitmap;
            // bitmap_top is the height above the baseline, hence the subtraction; glyph grey
            // values serve as blend coverage.
            int left = x + face_->glyph->bitmap_left, top = baseline - face_->glyph->bitmap_top;
            for (unsigned row = 0; row < bm.rows; row++)
                for (unsigned col = 0; col < bm.width; col++)
                    c.Blend(left + int(col), top + int(row), colour, bm.buffer[row * bm.pitch + col] / 255.0);
            // Advances are in 26.6 fixed point; shifting by 6 gives whole pixels.
            x += int(face_->glyph->advance.x >> 6);
        }
    }

private:
    FT_Face face_;
};

// Ten labels, always indexed modulo 10.
const char* const kLabels[] = {"Temperature 23.5 C", "Pump ON", "Speed 1450 rpm", "Alarm log", "Settings",
                               "Level 78 %",          "Start", "Stop",           "Menu",      "Pressure 2.4 bar"};

// A touch-panel page: title bar, gradient background, buttons with labels,
// a photo inset, a noise patch and lines of small text.
void PaintUi(Canvas& c, TextPen& pen, uint32_t seed)
{
    // Later drawing covers earlier drawing, so background comes first and the title bar, inset,
    // patch, buttons and text follow.
    int w = c.W(), h = c.H();
    FillGradient(c, 0, 0, w, h, {225, 232, 240}, {170, 185, 205});
    FillGradient(c, 0, 0, w, h / 9, {30, 60, 120}, {15, 35, 80});
    // At 480 rows the bar is 53 px tall, the baseline 40 and the text 26 px.
    pen.Draw(c, 10, h / 9 - h / 36, std::max(12, h / 18), "Tavi control panel", {255, 255, 255});
    // Inset spans 5/8 to 23/24 of the width, so it stays inside the canvas as PaintPhoto requires.
    PaintPhoto(c, w * 5 / 8, h / 6, w / 3, h / 3, seed);
    std::mt19937 rng(seed);
    // Uniformly random bytes give a patch that barely compresses.
    for (int y = h * 3 / 4; y < h * 3 / 4 + h / 10; y++)
        for (int x = w * 5 / 8; x < w * 5 / 8 + w / 12; x++)
            c.At(x, y) = {double(rng() & 255), double(rng() & 255), double(rng() & 255), 255};
    const Rgba faces[] = {{60, 140, 220}, {90, 180, 90}, {220, 120, 50}, {150, 150, 160}};
    // Six buttons in two columns and three rows; at 800x480 each is 200x60 and button 3 lands at
    // (224, 152).
    int bw = w / 4, bh = h / 8;
    for (int i = 0; i < 6; i++) {
        int bx = 12 + (i % 2) * (bw + 12), by = h / 6 + (i / 2) * (bh + 12);
        // Faces and labels rotate with the seed, so pages differ.
        Button(c, bx, by, bw, bh, faces[(i + seed) % 4]);
        pen.Draw(c, bx + 8, by + bh * 2 / 3, std::max(10, bh / 3), kLabels[(i + seed) % 10], {255, 255, 255});
    }
    // Small text is at least 9 px, lines small + 3 apart; text past the bottom edge is clipped by
    // Blend.
    unsigned small = std::max(9, h / 40);
    for (int line = 0; line < 6; line++)
        pen.Draw(c, 14, h * 3 / 4 + line * int(small + 3), small, kLabels[(line * 3 + seed) % 10], {30, 30, 40});
}

// Clamps, then rounds to nearest: 300 → 255, -4 → 0, 127.5 → 128.
uint8_t Byte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// The 6 x 7 x 6 colour cube of the palette pictures.
std::vector<uint8_t> CubePalette()
{
    // 6 * 7 * 6 = 252 entries, red outermost and blue innermost, matching CubeIndex; green levels
    // are 0, 42, 85, 127, 170, 212, 255.
    std::vector<uint8_t> plte;
    for (int r = 0; r < 6; r++)
        for (int g = 0; g < 7; g++)
            for (int b = 0; b < 6; b++)
                plte.insert(plte.end(), {uint8_t(r * 51), uint8_t(g * 255 / 6), uint8_t(b * 51)});
    return plte;
}

uint8_t CubeIndex(const Rgba& p)
{
    // Nearest level per channel; e.g. (255, 128, 0) gives r 5, g 3, b 0 and index (35 + 3) * 6 =
    // 228, at most 251.
    int r = std::lround(std::clamp(p.r, 0.0, 255.0) / 51), g = std::lround(std::clamp(p.g, 0.0, 255.0) * 6 / 255),
        b = std::lround(std::clamp(p.b, 0.0, 255.0) / 51);
    return uint8_t((r * 7 + g) * 6 + b);
}

// Alpha of the RGBA pictures: opaque, fading out towards the rounded corners.
double CornerAlpha(int x, int y, int w, int h)
{
    // dx and dy measure how far the pixel lies outside the central 80 % box; alpha falls to 0 over
    // h * 0.1 beyond it, so at 800x480 the corner pixel is at 93 px against 48 and fully
    // transparent.
    double dx = std::max(0.0, std::abs(x - w / 2.0) - w * 0.4), dy = std::max(0.0, std::abs(y - h / 2.0) - h * 0.4);
    return 255 * std::clamp(1.0 - std::hypot(dx, dy) / (h * 0.1), 0.0, 1.0);
}

// Colour types follow PNG: 0 grey, 3 palette index, 6 RGBA, anything else packed 0xRRGGBB; the
// canvas alpha is not written, as RGBA alpha comes from CornerAlpha.
PngPixels ToPixels(const Canvas& c, uint8_t colourType)
{
    PngPixels p(uint32_t(c.W()), uint32_t(c.H()), colourType, 8);
    for (int y = 0; y < c.H(); y++)
        for (int x = 0; x < c.W(); x++) {
            const Rgba& q = c.At(x, y);
            uint64_t rgb = uint64_t(Byte(q.r)) << 16 | uint64_t(Byte(q.g)) << 8 | Byte(q.b);
            if (colourType == 0)
                p.SetPixel(uint32_t(x), uint32_t(y), Byte(0.299 * q.r + 0.587 * q.g + 0.114 * q.b));
            else if (colourType == 3)
                p.SetPixel(uint32_t(x), uint32_t(y), CubeIndex(q));
            else if (colourType == 6)
                p.SetPixel(uint32_t(x), uint32_t(y), rgb << 8 | Byte(CornerAlpha(x, y, c.W(), c.H())));
            else
                p.SetPixel(uint32_t(x), uint32_t(y), rgb);
        }
    return p;
}

struct Picture {
    const char* category;
    bool photo;
    uint8_t colourType;
    int w, h;
};

// 24 pictures, each with the next seed in order, so reordering entries changes their content;
// every resulting file name is distinct.
const Picture kCorpus[] = {
    {"ui", false, 2, 320, 240},        {"ui", false, 2, 480, 272},        {"ui", false, 2, 800, 480},
    {"ui", false, 2, 1024, 600},       {"ui", false, 6, 480, 272},        {"ui", false, 6, 800, 480},
    {"ui", false, 6, 1024, 600},       {"ui", false, 3, 320, 240},        {"ui", false, 3, 800, 480},
    {"ui", false, 3, 1024, 600},       {"ui", false, 0, 800, 480},        {"photo", true, 2, 320, 240},
    {"photo", true, 2, 480, 272},      {"photo", true, 2, 800, 480},      {"photo", true, 2, 1024, 600},
    {"photo", true, 6, 480, 272},      {"photo", true, 6, 1024, 600},     {"photo", true, 0, 800, 480},
    {"interlaced", true, 2, 800, 480}, {"interlaced", true, 2, 1024, 600}, {"interlaced", true, 6, 1024, 600},
    {"interlaced", false, 6, 480, 272}, {"interlaced", false, 2, 800, 480}, {"interlaced", false, 3, 800, 480},
};

const char* KindName(const Picture& p)
{
    static const char* const kKinds[] = {"grey", "", "rgb", "palette", "", "", "rgba"};
    // Only colour types 0, 2, 3 and 6 have kind names.
    return kKinds[p.colourType];
}

bool WritePicture(const std::string& folder, const Picture& pic, TextPen& pen, uint32_t seed)
{
    Canvas canvas(pic.w, pic.h);
    if (pic.photo)
        PaintPhoto(canvas, 0, 0, pic.w, pic.h, seed);
    else
        PaintUi(canvas, pen, seed);
    tavi::test::PngEncodeOptions options;
    options.interlaced = std::string(pic.category) == "interlaced";
    // Palette pictures use filter 0 only; the rest use the writer's adaptive filter setting.
    options.filters = {pic.colourType == 3 ? uint8_t(0) : tavi::test::kPngAdaptiveFilter};
    if (pic.colourType == 3)
        options.palette = CubePalette();
    std::vector<uint8_t> file = tavi::test::EncodePng(ToPixels(canvas, pic.colourType), options);
    // Interlaced files get photo_ or art_, so interlaced_photo_rgb_800x480.png and
    // interlaced_art_rgb_800x480.png do not collide.
    std::string source = options.interlaced ? (pic.photo ? "photo_" : "art_") : "";
    std::string name = folder + "/" + pic.category + "_" + source + KindName(pic) + "_" +
                       std::to_string(pic.w) + "x" + std::to_string(pic.h) + ".png";
    // The folder must already exist; nothing creates it.
    FILE* f = std::fopen(name.c_str(), "wb");
    // Failure to open, a short write or a failed close all make the result false, and the file is
    // closed whenever it was opened.
    bool ok = f && std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (f)
        ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 for wrong usage, 1 for font or write failures.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_png_corpus FOLDER FONT.ttf\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    // Short-circuiting skips FT_New_Face when the library fails to initialise.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[2], 0, &face) != 0) {
        std::fprintf(stderr, "make_png_corpus: cannot load the font %s\n", argv[2]);
        return 1;
    }
    TextPen pen(face);
    // Seeds 1, 2, 3… follow corpus order, so every run writes identical files.
    uint32_t seed = 1;
    for (const Picture& pic : kCorpus) {
        // The first failed picture stops the run.
        if (!WritePicture(argv[1], pic, pen, seed++)) {
            std::fprintf(stderr, "make_png_corpus: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
