#include "app/dialog_host_bar.h"

#include <QGuiApplication>
#include <QMainWindow>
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

QRect CDialogHostBar::FloatingGeometry() const
{
    const QWidget* view = frame_.centralWidget();
    const QRect area = view ? QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) : frame_.geometry();
    QSize size = floatingSize_;
    if (!size.isValid()) {
        const int width = std::min(area.width() - 2 * kFloatingMargin, kFloatingMaxWidth);
        size = QSize(std::max(width, kOpenSize), horizontalHeight_ + grip_->sizeHint().height());
    }
    QRect placed(QPoint(area.left() + kFloatingMargin, area.bottom() - kFloatingMargin - size.height()), size);
    if (const QScreen* screen = frame_.screen()) {
        const QRect screenArea = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), screenArea.left(), std::max(screenArea.left(), screenArea.right() - size.width())));
        placed.moveTop(std::clamp(placed.top(), screenArea.top(), std::max(screenArea.top(), screenArea.bottom() - size.height())));
    }
    return placed;
}

// Dragged out, the bar stays under the mouse that holds it and only takes its
// size; floated by its button or a double click it goes to its place.
void CDialogHostBar::PlaceFloating()
{
    const QRect placed = FloatingGeometry();
    if (QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
        resize(placed.size());
    else
        setGeometry(placed);
}

void CDialogHostBar::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    if (isFloating())
        Settle();
    else
        FollowSide(Side());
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
