#include "app/frame_view.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/module_key_map.h"

namespace tavi {

// Paints the bottom-up B-G-R rows as they lie in memory: the image wraps the
// buffer without copying and the painter flips it upright.
class FrameViewCanvas : public QWidget {
public:
    explicit FrameViewCanvas(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

    void SetView(AppView* view) { view_ = view; }

    void FitToFrame()
    {
        const QSize size = FrameSize();
        if (size != this->size()) {
            setFixedSize(size);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const FrameBufferRef frame = view_ ? view_->Frame() : FrameBufferRef{};
        if (!IsPaintable(frame)) {
            painter.fillRect(event->rect(), palette().window());
            return;
        }
        const QImage image(frame.bits, frame.width, frame.height, static_cast<qsizetype>(frame.stride),
                           QImage::Format_BGR888);
        painter.setClipRect(event->rect());
        painter.translate(0, frame.height);
        painter.scale(1, -1);
        painter.drawImage(0, 0, image);
    }

    // The canvas lies at the scrolled content's origin: its points are the
    // module's pixels. While the button is down the canvas keeps the mouse,
    // so moves and the release may come from off the screen.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && view_) {
            const QPoint p = event->position().toPoint();
            view_->OnLButtonDown(p.x(), p.y());
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (view_) {
            const QPoint p = event->position().toPoint();
            view_->OnMouseMove(p.x(), p.y());
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && view_) {
            const QPoint p = event->position().toPoint();
            view_->OnLButtonUp(p.x(), p.y());
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const std::optional<uint8_t> key = ModuleKeyFor(event->key(), event->modifiers());
        if (!key || !view_) {
            QWidget::keyPressEvent(event);
            return;
        }
        view_->OnModuleKey(*key);
        event->accept();
    }

    // TAB is the module's key here, not a move to the next widget.
    bool focusNextPrevChild(bool next) override
    {
        (void)next;
        return false;
    }

private:
    static bool IsPaintable(const FrameBufferRef& frame)
    {
        return !frame.empty() && frame.stride >= int64_t{frame.width} * 3;
    }

    QSize FrameSize() const
    {
        const FrameBufferRef frame = view_ ? view_->Frame() : FrameBufferRef{};
        return IsPaintable(frame) ? QSize(frame.width, frame.height) : QSize(0, 0);
    }

    AppView* view_ = nullptr;
};

FrameView::FrameView(QWidget* parent) : QScrollArea(parent), canvas_(new FrameViewCanvas(this))
{
    setWidget(canvas_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas_->FitToFrame();
}

void FrameView::SetView(AppView* view)
{
    canvas_->SetView(view);
    Present();
}

void FrameView::Present(bool immediate)
{
    canvas_->FitToFrame();
    if (immediate) {
        canvas_->repaint();
    } else {
        canvas_->update();
    }
}

QWidget* FrameView::Canvas() const
{
    return canvas_;
}

} // namespace tavi
