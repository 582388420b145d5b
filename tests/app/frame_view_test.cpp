// The view area: the bottom-up B-G-R frame buffer shown upright, one pixel per
// pixel, and repaints coalesced unless an immediate present is asked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

#include "app/frame_view.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// Event filter that counts paint events reaching the watched widget; it returns false, so the
// canvas still paints each event it counts.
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
    // Bytes are 24 = 2 rows of stride 12; each row uses 3 pixels × 3 bytes = 9 of them, and the
    // last 3 stay padding.
    SmallFrame()
    {
        SetPixel(0, 0, 0x10, 0x20, 0x30);  // bottom-left
        SetPixel(1, 2, 0x01, 0x02, 0x03);  // top-right
        SetPixel(1, 0, 0xFF, 0x00, 0x00);  // top-left, pure blue
        // The frame is data, width 3, height 2 and a stride of 12 bytes per row, so the padding is
        // skipped rather than read as a pixel.
        view.frame = {bytes.data(), 3, 2, 12};
    }
    void SetPixel(int memoryRow, int x, uint8_t b, uint8_t g, uint8_t r)
    {
        // Offset is row × stride + x × 3; for memory row 1, x 2 that is 12 + 6 = 18.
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
    // The canvas takes exactly the frame's size, with no scaling.
    ASSERT_EQ(area.Canvas()->size(), QSize(3, 2));
    const QImage shown = area.Canvas()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(3, 2));
    // Memory row 0 appears at widget row 1, the bottom; bytes 10, 20, 30 show as red 0x30, green
    // 0x20, blue 0x10, so the first byte of each pixel is blue.
    EXPECT_EQ(shown.pixel(0, 1), qRgb(0x30, 0x20, 0x10));
    EXPECT_EQ(shown.pixel(2, 0), qRgb(0x03, 0x02, 0x01));
    // A pure blue first byte in memory row 1 lands at the top-left as blue, which rules out both
    // an unflipped image and swapped red and blue.
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0x00, 0x00, 0xFF));
    // Bytes left at zero show black.
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(FrameView, FollowsTheFrameSizeAndStaysEmptyWithoutOne)
{
    EnsureQtApp();
    FrameView area;
    // With no view the canvas is 0 by 0.
    EXPECT_EQ(area.Canvas()->size(), QSize(0, 0));
    FakeView view;
    // 8 × 4 × 5 = 160 bytes; a stride of 24 is exactly 8 pixels × 3 bytes, the smallest that holds
    // a row.
    std::vector<uint8_t> bytes(8 * 4 * 5, 0);
    view.frame = {bytes.data(), 8, 5, 24};
    area.SetView(&view);
    EXPECT_EQ(area.Canvas()->size(), QSize(8, 5));
    // A stride of 23 is less than 8 × 3, so the next Present finds no valid frame and the canvas
    // shrinks to 0 by 0.
    view.frame = {bytes.data(), 8, 5, 23};  // rows shorter than the pixels: nothing to show
    area.Present();
    EXPECT_EQ(area.Canvas()->size(), QSize(0, 0));
    // Dropping the view also leaves the canvas empty.
    area.SetView(nullptr);
    EXPECT_EQ(area.Canvas()->size(), QSize(0, 0));
}

TEST(FrameView, PresentsCoalesceUnlessImmediate)
{
    EnsureQtApp();
    SmallFrame f;
    FrameView area;
    area.SetView(&f.view);
    // The window is shown and its events run before the filter goes in, so the first paint of the
    // window is not counted.
    area.show();
    QApplication::processEvents();
    PaintCounter counter;
    area.Canvas()->installEventFilter(&counter);

    // Three Presents only schedule an update: nothing paints until the event loop runs, and then
    // it paints once.
    area.Present();
    area.Present();
    area.Present();
    EXPECT_EQ(counter.paints, 0);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);

    // Present(true) paints at once, inside the call, and leaves no pending paint behind for the
    // event loop.
    area.Present(true);
    EXPECT_EQ(counter.paints, 2);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

// ---- The mouse as the module's touch screen, and the module keys

// A 200 x 150 frame in a 120 x 90 area: the canvas scrolls under the viewport.
struct ScrolledFrame {
    ScrolledFrame()
    {
        EnsureQtApp();
        // 200 pixels × 3 bytes gives the stride of 600; the 200 by 150 frame is larger than the
        // 120 by 90 area, so both scroll bars are active.
        view.frame = {bytes.data(), 200, 150, 600};
        area.resize(120, 90);
        area.SetView(&view);
        area.show();
        area.horizontalScrollBar()->setValue(50);
        area.verticalScrollBar()->setValue(20);
    }
    // Where the user's point on the viewport lies on the canvas.
    QPoint OnCanvas(QPoint viewportPoint) const
    {
        // With the scroll bars at 50 and 20, viewport point (10, 5) maps to canvas point (60, 25).
        return area.Canvas()->mapFrom(area.viewport(), viewportPoint);
    }
    std::vector<uint8_t> bytes = std::vector<uint8_t>(600 * 150, 0);
    FakeView view;
    FrameView area;
};

TEST(FrameViewInput, MouseGoesToTheViewInModulePixelsWithTheScrollOffset)
{
    ScrolledFrame f;
    QWidget* canvas = f.area.Canvas();
    const QPoint p = f.OnCanvas({10, 5});
    EXPECT_EQ(p, QPoint(60, 25)) << "the viewport point plus the scroll offset";
    QTest::mousePress(canvas, Qt::LeftButton, {}, p);
    QTest::mouseMove(canvas, f.OnCanvas({30, 5}));
    // The release comes from outside the canvas and is passed to the view as is: x stays -7 and is
    // not clamped to 0.
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(-7, 25)); // the grab delivers it off the canvas
    // A right click adds nothing to the view's log.
    QTest::mouseClick(canvas, Qt::RightButton, {}, p);
    // The move at viewport x 30 arrives as canvas x 80, again shifted by the scroll offset of 50.
    EXPECT_EQ(f.view.mouse, (std::vector<std::string>{"down 60 25", "move 80 25", "up -7 25"}))
        << "only the left button is the finger";
}

TEST(FrameViewInput, PcKeysThatStandForModuleKeysGoToTheView)
{
    ScrolledFrame f;
    QWidget* canvas = f.area.Canvas();
    // The canvas needs focus for keyClick to reach its key handler.
    canvas->setFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<uint8_t> module;
    };
    // Tab, arrows, Enter, Backspace, Delete, Clear and Escape become module key codes; digits,
    // period and minus become their ASCII codes. The keypad modifier changes nothing (keypad 7
    // gives 0x37, keypad Enter 0x5A), while letters, Ctrl with a digit and F5 send nothing.
    const Case cases[] = {
        {Qt::Key_Tab, {}, 0x0D},       {Qt::Key_Up, {}, 0x75},         {Qt::Key_Return, {}, 0x5A},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x5A},                    {Qt::Key_Left, {}, 0x6B},
        {Qt::Key_Down, {}, 0x72},      {Qt::Key_Right, {}, 0x74},      {Qt::Key_Backspace, {}, 0x66},
        {Qt::Key_Delete, {}, 0x71},    {Qt::Key_Clear, {}, 0x0C},      {Qt::Key_Escape, {}, 0x1B},
        {Qt::Key_0, {}, 0x30},         {Qt::Key_7, Qt::KeypadModifier, 0x37},
        {Qt::Key_Period, {}, 0x2E},    {Qt::Key_Minus, {}, 0x2D},      {Qt::Key_A, {}, std::nullopt},
        {Qt::Key_1, Qt::ControlModifier, std::nullopt},                {Qt::Key_F5, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Cleared for each case, so each key is checked on its own.
        f.view.moduleKeys.clear();
        QTest::keyClick(canvas, c.key, c.modifiers);
        std::vector<uint8_t> expected;
        if (c.module)
            expected.push_back(*c.module);
        EXPECT_EQ(f.view.moduleKeys, expected);
    }
    // Tab would normally move focus to the next widget; the canvas keeps it because it takes Tab
    // as a module key.
    EXPECT_EQ(f.area.window()->focusWidget(), canvas) << "TAB stays a module key";
}

} // namespace
} // namespace tavi::test
