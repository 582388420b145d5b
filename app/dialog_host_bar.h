#pragma once
// The bar that hosts the communication log: a dock on any side of the main
// window, or floating, with LogBarGrip as its title bar. It keeps three sizes
// while the program runs, its height docked across the window (at the top or
// the bottom), its width docked at a side and its floating size, and takes
// the one of the place it lies in: it opens 200 pixels tall across the
// window, and the user can make it as small as 32. Floated, it comes up over
// the lower part of the main window's view area (not over the control panel
// beside it, not across the screen); dragged out, it keeps to the mouse.

#include <QDockWidget>
#include <QSize>

class QMainWindow;

namespace tavi {

class LogBarGrip;

class CDialogHostBar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kOpenSize = 200;
    static constexpr int kMinimumSize = 32;

    // content: the hosted dialog, which the bar takes.
    CDialogHostBar(const QString& title, QWidget* content, QMainWindow& frame);

    int HorizontalHeight() const { return horizontalHeight_; }
    int VerticalWidth() const { return verticalWidth_; }
    LogBarGrip& Grip() const { return *grip_; }
    // Where the bar floats when it is floated without the mouse: the size it
    // had floating last (at first as wide as most of the view area and 200
    // pixels tall below its title), at the bottom left of the view area.
    QRect FloatingGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FollowSide(Qt::DockWidgetArea area);
    void OnTopLevelChanged(bool floating);
    void Settle();
    void ApplyDockedSize();
    void PlaceFloating();
    Qt::DockWidgetArea Side() const;
    int ViewAreaWidth() const;

    QMainWindow& frame_;
    LogBarGrip* grip_;
    int horizontalHeight_ = kOpenSize;
    int verticalWidth_ = kOpenSize;
    QSize floatingSize_; // none until it has floated
    bool settling_ = false; // moving between places: its sizes are not taken from it meanwhile
};

} // namespace tavi
