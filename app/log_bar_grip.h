#pragma once
// The title bar of the log bar. Docked across the window (at the top or the
// bottom) it is a narrow grip down the bar's left side: the close box, the
// dock/float toggle below it and the gripper's two raised lines. Docked at a
// side it runs along the top, the buttons on the right; floating, it is the
// title bar with the bar's title. Its length asks for nothing, so the docked
// bar goes down to its own minimum. Presses it does not take go to the bar,
// which drags it, and a double click toggles docking.

#include <QWidget>

class QDockWidget;
class QToolButton;

namespace tavi {

class LogBarGrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 20;

    explicit LogBarGrip(QDockWidget& bar);

    QToolButton* CloseBox() const { return close_; }
    QToolButton* ToggleButton() const { return toggle_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool RunsDown() const;
    int Thickness() const;
    void PlaceButtons();

    QDockWidget& bar_;
    QToolButton* close_;
    QToolButton* toggle_;
};

} // namespace tavi
