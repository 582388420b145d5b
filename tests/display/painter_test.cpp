// The painter alone, on canvases over the test's own memory: it keeps no
// geometry of its own, so each call clips to the canvas it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/frame_layout.h"
#include "display/painter.h"

namespace tavi {
namespace {

constexpr uint8_t kPadding = 0xA5;

// W x H pixels in the frame layout, black, with a marker in every row's padding.
struct Memory {
    Memory(uint32_t w, uint32_t h) : width(w), height(h), stride(FrameStride(uint16_t(w))), bytes(stride * h, 0)
    {
        for (uint32_t row = 0; row < h; ++row)
            for (size_t i = w * kBytesPerPixel; i < stride; ++i)
                bytes[row * stride + i] = kPadding;
    }
    FrameCanvas Canvas() { return FrameCanvas{bytes, width, height, stride}; }
    bool PaddingIntact() const
    {
        for (uint32_t row = 0; row < height; ++row)
            for (size_t i = width * kBytesPerPixel; i < stride; ++i)
                if (bytes[row * stride + i] != kPadding)
                    return false;
        return true;
    }
    // '.' black, 'g' the green of 0x07E0, 'r' the red of 0xF800, '?' anything else.
    std::vector<std::string> Picture() const
    {
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < height; ++y) {
            std::string row;
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* p = &bytes[PixelOffset(stride, uint16_t(height), x, y)];
                const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
                const bool green = p[0] == 0 && p[1] == 252 && p[2] == 0;
                const bool red = p[0] == 0 && p[1] == 0 && p[2] == 248;
                row += black ? '.' : green ? 'g' : red ? 'r' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    uint32_t width;
    uint32_t height;
    size_t stride;
    std::vector<uint8_t> bytes;
};

using Rows = std::vector<std::string>;

TEST(PainterAlone, EachCallDrawsOnTheCanvasItGivesClippedToThatCanvas)
{
    Memory wide(5, 4);   // 15 pixel bytes and 1 of padding a row
    Memory narrow(3, 3); // 9 and 3
    Painter painter;
    painter.SetDrawMode(3, 0x07E0);
    painter.DrawLine(wide.Canvas(), 0, 1, 9, 1);             // 3 rows wide, past the right edge
    painter.FillRect565(narrow.Canvas(), 1, 1, 9, 9, 0xF800); // past both edges
    painter.DrawRectangle(narrow.Canvas(), 0, 0, 0, 0, true); // the draw colour, one pixel
    EXPECT_EQ(wide.Picture(), (Rows{"ggggg", "ggggg", "ggggg", "....."}));
    EXPECT_EQ(narrow.Picture(), (Rows{"g..", ".rr", ".rr"}));
    EXPECT_TRUE(wide.PaddingIntact());
    EXPECT_TRUE(narrow.PaddingIntact());

    painter.XorRect(narrow.Canvas(), 2, 0, 0xFFFF, 0xFFFF, 0xF800); // the last column, red XOR red
    EXPECT_EQ(narrow.Picture(), (Rows{"g.r", ".r.", ".r."}));
    EXPECT_TRUE(narrow.PaddingIntact());
    EXPECT_EQ(painter.LineWidth(), 3) << "drawing leaves the state as it was set";
    EXPECT_EQ(painter.DrawColor565(), 0x07E0);
}

} // namespace
} // namespace tavi
