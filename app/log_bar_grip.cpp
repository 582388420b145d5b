/*
 * Lays out and paints the log bar's title grip and keeps it in step with its dock widget. A change
 * of the bar's features or floating state re-places the two tool buttons and repaints. RunsDown
 * and Thickness decide the orientation and the size across, and sizeHint, PlaceButtons and
 * paintEvent all read them, so size, button places and drawing agree.
 */
#include "app/log_bar_grip.h"

#include <QDockWidget>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace tavi {
namespace {

// Pixel sizes: the button side, the gap between buttons, the margin at the grip's ends and the
// distance between the two raised lines.
constexpr int kButtonSide = 14;
constexpr int kButtonGap = 2;
constexpr int kEdge = 3;
constexpr int kLineGap = 4;

QToolButton* MakeButton(QWidget* parent, QStyle::StandardPixmap icon, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(parent->style()->standardIcon(icon, nullptr, parent));
    // The icon is inset two pixels on each side, so it is 10 by 10 in a 14-pixel button.
    button->setIconSize(QSize(kButtonSide - 4, kButtonSide - 4));
    button->setFixedSize(kButtonSide, kButtonSide);
    return button;
}

// A raised line of the gripper: light, and dark two pixels further.
void DrawRaisedLine(QPainter& painter, const QPalette& palette, QPoint from, QPoint to)
{
    // A vertical line gets its dark partner two pixels to the right, any other line two pixels
    // below.
    const QPoint step = from.x() == to.x() ? QPoint(1, 0) : QPoint(0, 1);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(from, to);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(from + 2 * step, to + 2 * step);
}

} // namespace

LogBarGrip::LogBarGrip(QDockWidget& bar)
    : QWidget(&bar), bar_(bar), close_(MakeButton(this, QStyle::SP_TitleBarCloseButton, "closeBox")),
      toggle_(MakeButton(this, QStyle::SP_TitleBarNormalButton, "toggleDocking"))
{
    connect(close_, &QToolButton::clicked, &bar_, &QDockWidget::close);
    // Flipping the floating state makes the dock widget emit topLevelChanged, which re-places the
    // buttons.
    connect(toggle_, &QToolButton::clicked, &bar_, [this] { bar_.setFloating(!bar_.isFloating()); });
    connect(&bar_, &QDockWidget::featuresChanged, this, [this] {
        // A feature change can switch the grip between running down and across, so the size hint
        // changes as well as the button places.
        updateGeometry();
        PlaceButtons();
        update();
    });
    connect(&bar_, &QDockWidget::topLevelChanged, this, [this] {
        PlaceButtons();
        update();
    });
}

bool LogBarGrip::RunsDown() const
{
    // The vertical title counts only while docked; floating, the grip runs across the top.
    return bar_.features().testFlag(QDockWidget::DockWidgetVerticalTitleBar) && !bar_.isFloating();
}

// Floating, the title needs its text's height.
int LogBarGrip::Thickness() const
{
    // With a font 16 pixels high, floating gives max(20, 16 + 6) = 22.
    return bar_.isFloating() ? std::max(kThickness, fontMetrics().height() + 2 * kEdge) : kThickness;
}

// The thickness across the bar's title side, and no length of its own.
QSize LogBarGrip::sizeHint() const
{
    // Two buttons and three gaps: 2 * 14 + 3 * 2 = 34 pixels along the grip.
    const int length = 2 * kButtonSide + 3 * kButtonGap;
    return RunsDown() ? QSize(Thickness(), length) : QSize(length, Thickness());
}

QSize LogBarGrip::minimumSizeHint() const
{
    // No length is asked for, so the docked bar can shrink below the buttons' length.
    return RunsDown() ? QSize(Thickness(), 0) : QSize(0, Thickness());
}

void LogBarGrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceButtons();
}

// Down the side: the close box on top, the toggle below it. Along the top:
// the close box at the right end, the toggle to its left.
void LogBarGrip::PlaceButtons()
{
    // Centres the buttons across the grip: with thickness 20 the offset is (20 - 14) / 2 = 3.
    const int across = (Thickness() - kButtonSide) / 2;
    if (RunsDown()) {
        close_->move(across, kEdge);
        toggle_->move(across, kEdge + kButtonSide + kButtonGap);
        return;
    }
    // The close box sits at width - 17 and the toggle at width - 33.
    close_->move(width() - kEdge - kButtonSide, across);
    toggle_->move(width() - kEdge - 2 * kButtonSide - kButtonGap, across);
}

void LogBarGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    // The buttons take 3 + 28 + 4 = 35 pixels from their end of the grip.
    const int buttons = kEdge + 2 * kButtonSide + 2 * kButtonGap;
    if (bar_.isFloating()) {
        painter.fillRect(rect(), colours.color(QPalette::Mid));
        // The title starts 6 pixels in and is elided on the right to fit the space left of the
        // buttons.
        const QRect text(2 * kEdge, 0, width() - buttons - 3 * kEdge, height());
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(bar_.windowTitle(), Qt::ElideRight, text.width()));
        return;
    }
    // With thickness 20 the light lines sit at 7 and 11 across, and their dark partners at 9 and
    // 13.
    const int middle = Thickness() / 2 - kLineGap / 2 - 1;
    if (RunsDown()) {
        // Lines are drawn only when there is room past the buttons; a short grip shows just the
        // buttons.
        if (height() - kEdge > buttons + kEdge)
            for (int x : {middle, middle + kLineGap})
                DrawRaisedLine(painter, colours, QPoint(x, buttons + kEdge), QPoint(x, height() - kEdge - 1));
        return;
    }
    if (width() - buttons > 2 * kEdge)
        for (int y : {middle, middle + kLineGap})
            DrawRaisedLine(painter, colours, QPoint(kEdge, y), QPoint(width() - buttons - kEdge, y));
}

} // namespace tavi
