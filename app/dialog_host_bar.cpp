#include "app/dialog_host_bar.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "app/log_bar_grip.h"

namespace tavi {
namespace {

constexpr int kFloatingMargin = 16;
constexpr int kFloatingMaxWidth = 960;

bool Across(Qt::DockWidgetArea area)
{
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

} // namespace

CDialogHostBar::CDialogHostBar(const QString& title, QWidget* content, QMainWindow& frame)
    : QDockWidget(title, &frame), frame_(frame), grip_(new LogBarGrip(*this))
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setTitleBarWidget(grip_);
    setWidget(content);
    connect(this, &QDockWidget::dockLocationChanged, this, &CDialogHostBar::FollowSide);
    connect(this, &QDockWidget::topLevelChanged, this, &CDialogHostBar::OnTopLevelChanged);
}

Qt::DockWidgetArea CDialogHostBar::Side() const
{
    return isFloating() ? Qt::NoDockWidgetArea : frame_.dockWidgetArea(const_cast<CDialogHostBar*>(this));
}

// Across the window the grip runs down the left side, leaving the log its
// height; the bar then takes the size it keeps for that place.
void CDialogHostBar::FollowSide(Qt::DockWidgetArea area)
{
    QDockWidget::DockWidgetFeatures features = this->features();
    features.setFlag(DockWidgetVerticalTitleBar, Across(area));
    setFeatures(features);
    Settle();
}

void CDialogHostBar::OnTopLevelChanged(bool floating)
{
    if (!floating)
        FollowSide(Side());
    else
        Settle();
}

// The docking layout or the drag finishes first; then the bar takes its size.
void CDialogHostBar::Settle()
{
    settling_ = true;
    QTimer::singleShot(0, this, [this] {
        if (isFloating())
            PlaceFloating();
        else
            ApplyDockedSize();
        settling_ = false;
    });
}

void CDialogHostBar::ApplyDockedSize()
{
    const Qt::DockWidgetArea area = Side();
    if (area == Qt::NoDockWidgetArea || isHidden())
        return;
    if (Across(area))
        frame_.resizeDocks({this}, {horizontalHeight_}, Qt::Vertical);
    else
        frame_.resizeDocks({this}, {verticalWidth_}, Qt::Horizontal);
}

// The window's width less the bars docked at its sides: while the bar is
// dragged the view area itself may be narrowed by a gap the docking opens.
int CDialogHostBar::ViewAreaWidth() const
{
    int left = 0;
    int right = 0;
    for (const QDockWidget* dock : frame_.findChildren<QDockWidget*>()) {
        if (dock == this || dock->isHidden() || dock->isFloating())
            continue;
        const Qt::DockWidgetArea area = frame_.dockWidgetArea(const_cast<QDockWidget*>(dock));
        if (area == Qt::LeftDockWidgetArea)
            left = std::max(left, dock->width());
        if (area == Qt::RightDockWidgetArea)
            right = std::max(right, dock->width());
    }
    return frame_.width() - left - right;
}

QRect CDialogHostBar::FloatingGeometry() const
{
    const QWidget* view = frame_.centralWidget();
    const QRect area = view ? QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) : frame_.geometry();
    QSize size = floatingSize_;
    if (!size.isValid()) {
        const int width = std::clamp(ViewAreaWidth() - 2 * kFloatingMargin, kOpenSize, kFloatingMaxWidth);
        size = QSize(width, kOpenSize + grip_->sizeHint().height());
    }
    QRect placed(QPoint(area.left() + kFloatingMargin, area.bottom() - kFloatingMargin - size.height()), size);
    if (const QScreen* screen = frame_.screen()) {
        const QRect screenArea = screen->availableGeometry();
        const QPoint last(std::max(screenArea.left(), screenArea.right() - size.width()),
                          std::max(screenArea.top(), screenArea.bottom() - size.height()));
        placed.moveTopLeft(QPoint(std::clamp(placed.left(), screenArea.left(), last.x()),
                                  std::clamp(placed.top(), screenArea.top(), last.y())));
    }
    return placed;
}

// Dragged out, the bar stays under the mouse that holds it and only takes its
// size; floated by its button or a double click it goes to its place.
void CDialogHostBar::PlaceFloating()
{
    const QRect placed = FloatingGeometry();
    floatingSize_ = placed.size();
    if (QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
        resize(placed.size());
    else
        setGeometry(placed);
}

// Floating, the bar has no frame of the window manager's: a dark edge keeps
// it apart from the window under it.
void CDialogHostBar::paintEvent(QPaintEvent* event)
{
    QDockWidget::paintEvent(event);
    if (!isFloating())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Shown again floating it stays where it is, with its floating size (at the
// end of a drag the docking layout gives it a size of its own).
void CDialogHostBar::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    if (!isFloating())
        FollowSide(Side());
    else if (floatingSize_.isValid() && size() != floatingSize_)
        resize(floatingSize_);
}

// The user's own sizing, kept for the place the bar lies in.
void CDialogHostBar::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    if (settling_ || !isVisible())
        return;
    const Qt::DockWidgetArea area = Side();
    if (isFloating())
        floatingSize_ = event->size();
    else if (Across(area))
        horizontalHeight_ = event->size().height();
    else if (area != Qt::NoDockWidgetArea)
        verticalWidth_ = event->size().width();
}

} // namespace tavi
