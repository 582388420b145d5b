// The view area: the bottom-up B-G-R frame buffer shown upright, one pixel per
// pixel, and repaints coalesced unless an immediate present is asked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "app/frame_view.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// 3 by 2 pixels, rows of 9 bytes padded to 12; memory row 0 is the bottom row.
struct SmallFrame {
    SmallFrame()
    {
        SetPixel(0, 0, 0x10, 0x20, 0x30);  // bottom-left
        SetPixel(1, 2, 0x01, 0x02, 0x03);  // top-right
        SetPixel(1, 0, 0xFF, 0x00, 0x00);  // top-left, pure blue
        view.frame = {bytes.data(), 3, 2, 12};
    }
    void SetPixel(int memoryRow, int x, uint8_t b, uint8_t g, uint8_t r)
    {
        uint8_t* p = bytes.data() + memoryRow * 12 + x * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    std::vector<uint8_t> bytes = std::vector<uint8_t>(24, 0);
    FakeView view;
};

TEST(FrameView, ShowsTheBufferUprightOnePixelPerPixel)
{
    EnsureQtApp();
    SmallFrame f;
    FrameView area;
    area.SetView(&f.view);
    ASSERT_EQ(area.Canvas()->size(), QSize(3, 2));
    const QImage shown = area.Canvas()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(3, 2));
    EXPECT_EQ(shown.pixel(0, 1), qRgb(0x30, 0x20, 0x10));
    EXPECT_EQ(shown.pixel(2, 0), qRgb(0x03, 0x02, 0x01));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0x00, 0x00, 0xFF));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(FrameView, FollowsTheFrameSizeAndStaysEmptyWithoutOne)
{
    EnsureQtApp();
    FrameView area;
    EXPECT_EQ(area.Canvas()->size(), QSize(0, 0));
    FakeView view;
    std::vector<uint8_t> bytes(8 * 4 * 5, 0);
    view.frame = {bytes.data(), 8, 5, 24};
    area.SetView(&view);
    EXPECT_EQ(area.Canvas()->size(), QSize(8, 5));
    view.frame = {bytes.data(), 8, 5, 23};  // rows shorter than the pixels: nothing to show
    area.Present();
    EXPECT_EQ(area.Canvas()->size(), QSize(0, 0));
    area.SetView(nullptr);
    EXPECT_EQ(area.Canvas()->size(), QSize(0, 0));
}

TEST(FrameView, PresentsCoalesceUnlessImmediate)
{
    EnsureQtApp();
    SmallFrame f;
    FrameView area;
    area.SetView(&f.view);
    area.show();
    QApplication::processEvents();
    PaintCounter counter;
    area.Canvas()->installEventFilter(&counter);

    area.Present();
    area.Present();
    area.Present();
    EXPECT_EQ(counter.paints, 0);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);

    area.Present(true);
    EXPECT_EQ(counter.paints, 2);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

} // namespace
} // namespace tavi::test
