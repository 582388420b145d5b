#include "app/frame_view.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace tavi {

// Paints the bottom-up B-G-R rows as they lie in memory: the image wraps the
// buffer without copying and the painter flips it upright.
class FrameCanvas : public QWidget {
public:
    explicit FrameCanvas(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void SetView(const AppView* view) { view_ = view; }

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

    const AppView* view_ = nullptr;
};

FrameView::FrameView(QWidget* parent) : QScrollArea(parent), canvas_(new FrameCanvas(this))
{
    setWidget(canvas_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas_->FitToFrame();
}

void FrameView::SetView(const AppView* view)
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
