// The vector row conversions against the scalar reference, byte for byte,
// over awkward widths and starts, and the picture blits that use them against
// a plain per-pixel model over clipped boxes.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "display/blit_rows.h"
#include "display/frame_layout.h"
#include "display/picture_blit.h"

namespace tavi {
namespace {

// The vector paths under test; each is skipped at run time when RowPathAvailable reports it
// missing, so the scalar path serves only as the reference.
constexpr RowPath kVectorPaths[] = {RowPath::Sse2, RowPath::Avx2};
// The RGB565 key colour: PixelSource writes whole runs of it, and the keyed row call and keyed
// blit mode pass it, so those pixels must leave the frame bytes unchanged.
constexpr uint16_t kKey = 0xF81F;
// The frame row is written kGuard + 1 bytes in, starting at an odd byte, and has kGuard bytes
// after it; the whole buffer is compared, so a stray write on either side fails the test.
constexpr size_t kGuard = 40; // bytes around the row that no path may touch

// Used only in failure messages; any path other than the two vector ones prints as scalar.
std::string PathName(RowPath path)
{
    return path == RowPath::Avx2 ? "AVX2" : path == RowPath::Sse2 ? "SSE2" : "scalar";
}

// Pictures as they come: runs of one value (a key colour, an opaque or a
// clear alpha) between stretches of noise, so that vector blocks are whole,
// empty and mixed.
class PixelSource {
public:
    // A fixed seed draws the same pictures on every run, so a failure can be repeated.
    explicit PixelSource(uint32_t seed) : random_(seed) {}

    // Pixels come in runs of 1 to 24: kind 0 is the key, kind 1 one random colour for the whole
    // run, kind 2 fresh noise per pixel. The last run overshoots, and the resize cuts the result
    // back to exactly `pixels` values.
    std::vector<uint8_t> Rgb565(size_t pixels)
    {
        std::vector<uint8_t> out;
        while (out.size() < 2 * pixels) {
            const uint32_t run = Pick(1, 24);
            const uint32_t kind = Pick(0, 2);
            const uint16_t solid = kind == 0 ? kKey : uint16_t(Pick(0, 0xFFFF));
            for (uint32_t i = 0; i < run; ++i) {
                const uint16_t c = kind == 2 ? uint16_t(Pick(0, 0xFFFF)) : solid;
                // Low byte first, the order the row calls and the model in the clipped-blit test
                // read back.
                out.push_back(uint8_t(c));
                out.push_back(uint8_t(c >> 8));
            }
        }
        out.resize(2 * pixels);
        return out;
    }

    // Runs of 1 to 20 pixels with noise colour bytes and alpha 0 (kind 0), 255 (kind 1) or random
    // (kind 2), so the skip, copy and blend branches all appear inside one block.
    std::vector<uint8_t> Bgra(size_t pixels)
    {
        std::vector<uint8_t> out;
        while (out.size() < 4 * pixels) {
            const uint32_t run = Pick(1, 20);
            const uint32_t kind = Pick(0, 2);
            for (uint32_t i = 0; i < run; ++i) {
                const uint8_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(Pick(0, 255));
                out.insert(out.end(), {Byte(), Byte(), Byte(), alpha});
            }
        }
        out.resize(4 * pixels);
        return out;
    }

    // Plain noise, used for the three-byte swap sources and for frames, so an untouched byte is
    // not zero and a missed or stray write shows.
    std::vector<uint8_t> Bytes(size_t n)
    {
        std::vector<uint8_t> out(n);
        for (uint8_t& b : out)
            b = Byte();
        return out;
    }

private:
    // Both ends are inclusive; the distribution is built per call, and the only state carried
    // between calls is random_.
    uint32_t Pick(uint32_t low, uint32_t high) { return std::uniform_int_distribution<uint32_t>(low, high)(random_); }
    uint8_t Byte() { return uint8_t(Pick(0, 255)); }
    std::mt19937 random_;
};

using RowCall = void (*)(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count);

// Adapts the row call to the shared RowCall shape; the keyed version below fixes the key at kKey.
void Widen(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count)
{
    Widen565Row(path, src, dst, count);
}
void WidenKeyed(RowPath path, const uint8_t* src, uint8_t* dst, uint32_t count)
{
    Widen565KeyedRow(path, src, dst, count, kKey);
}

struct RowCase {
    const char* name;
    RowCall call;
    // Picks the generator in SourceFor and the byte step from the buffer start to the row's first
    // pixel.
    uint32_t sourceBytes; // per pixel
};

// Each case writes three bytes a pixel into the frame, which is how the frame row is sized in the
// test below.
const RowCase kRowCases[] = {
    {"RGB565", Widen, 2},
    {"RGB565 with key", WidenKeyed, 2},
    {"BGRA blend", BlendBgraRow, 4},
    {"RGB swap", SwapRgbRow, 3},
};

// Two bytes a pixel gets RGB565 runs, four gets BGRA runs, and anything else gets three noise
// bytes a pixel.
std::vector<uint8_t> SourceFor(PixelSource& pixels, const RowCase& c, size_t count)
{
    if (c.sourceBytes == 2)
        return pixels.Rgb565(count);
    if (c.sourceBytes == 4)
        return pixels.Bgra(count);
    return pixels.Bytes(3 * count);
}

TEST(BlitRows, EveryVectorPathWritesTheScalarBytesAndNothingAround)
{
    PixelSource pixels(45);
    for (RowPath path : kVectorPaths) {
        if (!RowPathAvailable(path))
            continue;
        for (const RowCase& c : kRowCases) {
            // Every row length from 1 to 70 is tried, each from three source starts.
            for (uint32_t count = 1; count <= 70; ++count) {
                for (uint32_t start : {0u, 1u, 3u}) {
                    // The source row begins `start` pixels into its buffer and
                    // the frame row at an odd byte, as clipped boxes do.
                    const std::vector<uint8_t> source = SourceFor(pixels, c, count + start);
                    // For example, BGRA with start 3 begins 12 bytes into the source buffer.
                    const uint8_t* src = source.data() + start * c.sourceBytes;
                    const std::vector<uint8_t> frame = pixels.Bytes(2 * kGuard + 3 * count + 1);
                    // Both copies start byte-identical, so any difference, in the row or in the
                    // guards, comes from the vector path.
                    std::vector<uint8_t> expected = frame, actual = frame;
                    // Offset kGuard + 1 = 41, an odd byte.
                    c.call(RowPath::Scalar, src, expected.data() + kGuard + 1, count);
                    c.call(path, src, actual.data() + kGuard + 1, count);
                    ASSERT_EQ(actual, expected) << c.name << " on " << PathName(path) << ", " << count
                                                << " pixels from " << start;
                }
            }
        }
    }
}

// The scalar paths themselves, on values worked out by hand.
TEST(BlitRows, ScalarReferenceValues)
{
    // Three little-endian pixels: 0xFFFF, 0xF81F (the key) and 0x8410.
    const uint8_t rgb565[] = {0xFF, 0xFF, 0x1F, 0xF8, 0x10, 0x84};
    uint8_t widened[9] = {};
    Widen565Row(RowPath::Scalar, rgb565, widened, 3);
    // 0xFFFF gives 31 << 3 = 248, 63 << 2 = 252 and 248, with no low bits filled; 0xF81F gives
    // blue and red 248 with green 0; 0x8410 is 16, 32, 16, which gives 128 in each channel.
    EXPECT_EQ(std::vector<uint8_t>(widened, widened + 9), (std::vector<uint8_t>{248, 252, 248, 248, 0, 248, 128, 128, 128}));

    // Starting from 1 to 9 makes the skipped key pixel visible as its untouched bytes 4, 5, 6.
    uint8_t keyed[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Widen565KeyedRow(RowPath::Scalar, rgb565, keyed, 3, 0xF81F);
    EXPECT_EQ(std::vector<uint8_t>(keyed, keyed + 9), (std::vector<uint8_t>{248, 252, 248, 4, 5, 6, 128, 128, 128}));

    // One colour three times, with alpha 0, 255 and 128.
    const uint8_t bgra[] = {200, 100, 50, 0, 200, 100, 50, 255, 200, 100, 50, 128};
    uint8_t blended[9] = {10, 20, 30, 10, 20, 30, 10, 20, 30};
    // Alpha 0 keeps 10, 20, 30; alpha 255 copies 200, 100, 50; for alpha 128, green is (20 x 128 +
    // 100 x 128 + 128) >> 8 = 60 and red is (30 x 128 + 50 x 128 + 128) >> 8 = 40.
    BlendBgraRow(RowPath::Scalar, bgra, blended, 3);
    // (10 x 128 + 200 x 128 + 128) >> 8 = 105, and so on.
    EXPECT_EQ(std::vector<uint8_t>(blended, blended + 9), (std::vector<uint8_t>{10, 20, 30, 200, 100, 50, 105, 60, 40}));
}

// A plain model of the blits: per pixel, straight from the formulas.
class BlitModel {
public:
    // The frame is noise of FrameBytes size with FrameStride padding, so padding bytes also take
    // part in the comparison.
    BlitModel(uint32_t width, uint32_t height, PixelSource& pixels)
        : frame(pixels.Bytes(FrameBytes(uint16_t(width), uint16_t(height)))), stride(FrameStride(uint16_t(width))),
          width_(width), height_(height)
    {
    }
    // Lets the blit run on one copy of the frame while the model writes another with the same
    // geometry.
    FrameCanvas Canvas(std::vector<uint8_t>& bytes) const { return FrameCanvas{bytes, width_, height_, stride}; }

    std::vector<uint8_t> frame;
    size_t stride;

private:
    uint32_t width_, height_;
};

// Rows are stored bottom-up: with height 9, y = 0 starts at 8 x stride, and x steps three bytes a
// pixel.
uint8_t* ModelPixel(std::vector<uint8_t>& bytes, const FrameCanvas& cv, uint32_t x, uint32_t y)
{
    return bytes.data() + (cv.height - 1 - y) * cv.stride + 3 * x;
}

TEST(BlitRows, ClippedBlitsMatchAPerPixelModel)
{
    PixelSource pixels(7);
    // The picture (71 x 12) is larger than the frame (53 x 9), so boxes can be clipped by the
    // right and bottom edges.
    constexpr uint32_t kW = 53, kH = 9, kPicW = 71, kPicH = 12;
    const std::vector<uint8_t> rgb565 = pixels.Rgb565(kPicW * kPicH);
    const std::vector<uint8_t> bgra = pixels.Bgra(kPicW * kPicH);
    struct Box {
        uint32_t x, y, w, h, sx, sy;
    };
    // Whole, offset at odd places, clipped by the right and bottom edges.
    const Box boxes[] = {{0, 0, 71, 12, 0, 0}, {1, 3, 19, 4, 5, 1}, {17, 0, 70, 9, 33, 2}, {52, 8, 5, 5, 0, 0}};
    for (const Box& b : boxes) {
        // Mode 0 is RGB565 without a key, 1 is RGB565 keyed with kKey, and 2 is the BGRA blend.
        for (int mode = 0; mode < 3; ++mode) {
            // A fresh noise frame for every box and mode.
            BlitModel model(kW, kH, pixels);
            std::vector<uint8_t> actual = model.frame, expected = model.frame;
            const FrameCanvas cv = model.Canvas(actual);
            // The model reuses this box's rows, columns and source origin, so the test checks the
            // per-pixel writes within the box, not the clipping arithmetic.
            const BlitBox box = ClipBlit(cv, b.x, b.y, b.w, b.h, b.sx, b.sy, kPicW, kPicH);
            const std::optional<uint16_t> key = mode == 1 ? std::optional<uint16_t>(kKey) : std::nullopt;
            if (mode < 2)
                Blit565(cv, PictureView{kFormatRgb565, kPicW, kPicH, rgb565}, box, key);
            else
                BlitBgra(cv, bgra, kPicW, box);
            for (uint32_t r = 0; r < box.rows; ++r) {
                for (uint32_t c = 0; c < box.columns; ++c) {
                    // Row-major index into the whole picture, offset by the clipped source origin.
                    const size_t at = size_t{box.sourceY + r} * kPicW + box.sourceX + c;
                    uint8_t* p = ModelPixel(expected, cv, box.x + c, box.y + r);
                    if (mode < 2) {
                        // Low byte first; a pixel equal to the key leaves the frame as it was.
                        const uint16_t v = uint16_t(rgb565[2 * at] | rgb565[2 * at + 1] << 8);
                        if (key && v == *key)
                            continue;
                        const Bgr w = Widen565(v);
                        p[0] = w.b, p[1] = w.g, p[2] = w.r;
                        continue;
                    }
                    const uint8_t* s = &bgra[4 * at];
                    // Alpha 0 leaves the pixel; 255 copies it; anything else uses the rounded
                    // blend worked out in ScalarReferenceValues.
                    for (int k = 0; k < 3 && s[3] != 0; ++k)
                        p[k] = s[3] == 255 ? s[k] : uint8_t((p[k] * (256 - s[3]) + s[k] * s[3] + 128) >> 8);
                }
            }
            ASSERT_EQ(actual, expected) << "box at " << b.x << "," << b.y << " mode " << mode;
        }
    }
}

} // namespace
} // namespace tavi
