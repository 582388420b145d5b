// Samplers and row drawing of a rotated picture. Interior points read four
// pixels without bounds tests (the one-pixel margin keeps them inside);
// border points average the neighbours that lie inside the picture.

#include <array>

#include "display/picture_rotation.h"

namespace tavi {
namespace {

struct Weights {
    uint32_t w00, w10, w01, w11;
};

Weights BilinearWeights(int64_t sx, int64_t sy)
{
    const uint32_t fx = static_cast<uint32_t>((sx >> 5) & 31);
    const uint32_t fy = static_cast<uint32_t>((sy >> 5) & 31);
    const uint32_t w11 = (fx * fy) >> 5;
    const uint32_t w01 = fy - w11;
    const uint32_t w10 = fx - w11;
    return Weights{32 - w10 - w01 - w11, w10, w01, w11};
}

uint32_t Field(uint32_t color, uint32_t shift, uint32_t mask)
{
    return (color >> shift) & mask;
}

// Blends each field (shift, mask) of four colours by the weights.
uint32_t MixFields(const std::array<uint32_t, 4>& c, const Weights& w, std::span<const std::array<uint32_t, 2>> fields)
{
    uint32_t out = 0;
    for (const auto& [shift, mask] : fields) {
        const uint32_t sum = Field(c[0], shift, mask) * w.w00 + Field(c[1], shift, mask) * w.w10 +
                             Field(c[2], shift, mask) * w.w01 + Field(c[3], shift, mask) * w.w11;
        out |= ((sum >> 5) & mask) << shift;
    }
    return out;
}

constexpr std::array<std::array<uint32_t, 2>, 3> kFields565{{{11, 31}, {5, 63}, {0, 31}}};
constexpr std::array<std::array<uint32_t, 2>, 4> kFieldsArgb{{{24, 255}, {16, 255}, {8, 255}, {0, 255}}};

// 0xAARRGGBB to the driver's colour with alpha: red in byte 0, alpha in byte 3.
uint32_t ToBlendColor(uint32_t argb)
{
    return (argb & 0xFF000000u) | (argb >> 16 & 0xFFu) | (argb & 0xFF00u) | (argb & 0xFFu) << 16;
}

} // namespace

namespace {

uint32_t Pixel565(const RotationState& r, int64_t ix, int64_t iy)
{
    const uint8_t* p = r.pixels.data() + 2 * (iy * r.width + ix);
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}

uint32_t PixelArgb(const RotationState& r, int64_t ix, int64_t iy)
{
    const uint8_t* p = r.pixels.data() + 4 * (iy * r.width + ix);
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

bool InPicture(const RotationState& r, int64_t ix, int64_t iy)
{
    return ix >= 0 && ix < r.width && iy >= 0 && iy < r.height;
}

// Sums the fields of the in-picture pixels among the offsets and divides by their number.
template <size_t N, size_t F, typename Read>
uint32_t MeanOf(const RotationState& r, int64_t ix, int64_t iy, const std::array<std::array<int, 2>, N>& offsets,
                const std::array<std::array<uint32_t, 2>, F>& fields, Read read)
{
    std::array<uint32_t, F> sums{};
    uint32_t count = 0;
    for (const auto& [dx, dy] : offsets) {
        if (!InPicture(r, ix + dx, iy + dy))
            continue;
        const uint32_t c = read(r, ix + dx, iy + dy);
        for (size_t f = 0; f < F; ++f)
            sums[f] += Field(c, fields[f][0], fields[f][1]);
        ++count;
    }
    uint32_t out = 0;
    for (size_t f = 0; count && f < F; ++f)
        out |= (sums[f] / count) << fields[f][0];
    return out;
}

// Walks one row of the current span from its first column, stepping the source
// point by (cos, sin), and hands each column's screen position, whether it is
// interior, and its source point to plot. The row lies on the screen (DrawRow
// sees to it); a column left of the screen counts as beyond its right edge and
// ends the row.
template <typename Plot> void WalkRotatedRow(const RotationState& r, int64_t row, int64_t width, Plot plot)
{
    const int64_t screenRow = r.screenY + row - r.pivotY;
    int64_t sx = r.sourceX;
    int64_t sy = r.sourceY;
    for (int64_t column = r.spanStart; column < r.spanEnd; ++column, sx += r.cos, sy += r.sin) {
        const int64_t screenColumn = r.screenX + column - r.pivotX;
        if (screenColumn < 0 || screenColumn >= width)
            return;
        plot(screenColumn, screenRow, column >= r.interiorStart && column < r.interiorEnd, sx, sy);
    }
}

constexpr std::array<std::array<int, 2>, 5> kCross{{{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
constexpr std::array<std::array<int, 2>, 9> kSquare{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

} // namespace

uint16_t PictureRotation::SampleBilinear565(int64_t sx, int64_t sy) const
{
    const int64_t ix = sx >> 10;
    const int64_t iy = sy >> 10;
    const std::array<uint32_t, 4> c{Pixel565(rot_, ix, iy), Pixel565(rot_, ix + 1, iy), Pixel565(rot_, ix, iy + 1),
                                    Pixel565(rot_, ix + 1, iy + 1)};
    return static_cast<uint16_t>(MixFields(c, BilinearWeights(sx, sy), kFields565));
}

uint32_t PictureRotation::SampleBilinearArgb(int64_t sx, int64_t sy) const
{
    const int64_t ix = sx >> 10;
    const int64_t iy = sy >> 10;
    const std::array<uint32_t, 4> c{PixelArgb(rot_, ix, iy), PixelArgb(rot_, ix + 1, iy), PixelArgb(rot_, ix, iy + 1),
                                    PixelArgb(rot_, ix + 1, iy + 1)};
    return ToBlendColor(MixFields(c, BilinearWeights(sx, sy), kFieldsArgb));
}

uint16_t PictureRotation::SampleEdge565(int64_t sx, int64_t sy) const
{
    return static_cast<uint16_t>(MeanOf(rot_, sx >> 10, sy >> 10, kCross, kFields565, Pixel565));
}

uint32_t PictureRotation::SampleEdgeArgb(int64_t sx, int64_t sy) const
{
    return ToBlendColor(MeanOf(rot_, sx >> 10, sy >> 10, kSquare, kFieldsArgb, PixelArgb));
}

void PictureRotation::DrawRotatedRow565(const FrameCanvas& cv, int64_t row)
{
    WalkRotatedRow(rot_, row, cv.width,
                   [&](int64_t screenColumn, int64_t screenRow, bool interior, int64_t sx, int64_t sy) {
                       const uint16_t color = interior ? SampleBilinear565(sx, sy) : SampleEdge565(sx, sy);
                       if (color != rot_.keyColor)
                           StoreBgr(cv.At(static_cast<uint32_t>(screenColumn), static_cast<uint32_t>(screenRow)),
                                    Widen565(color));
                   });
}

void PictureRotation::DrawRotatedRowArgb(const FrameCanvas& cv, int64_t row)
{
    WalkRotatedRow(rot_, row, cv.width,
                   [&](int64_t screenColumn, int64_t screenRow, bool interior, int64_t sx, int64_t sy) {
                       cv.BlendClamped(screenColumn, screenRow,
                                       interior ? SampleBilinearArgb(sx, sy) : SampleEdgeArgb(sx, sy));
                   });
}

} // namespace tavi
