#pragma once
// The view area of the main window: the module's screen one pixel per pixel
// in a scroll area, drawn straight from the view's frame buffer. The left
// mouse button on it is the module's touch screen, and while it has the
// keyboard focus the PC keys that stand for module keys go to the view.

#include <QScrollArea>

#include "app/app_view.h"

namespace tavi {

class FrameViewCanvas;

class FrameView : public QScrollArea {
    Q_OBJECT
public:
    explicit FrameView(QWidget* parent = nullptr);

    // The view whose frame buffer is shown; none leaves the area empty.
    void SetView(AppView* view);
    // Shows the frame buffer's current content. Repaints are coalesced to one
    // per event-loop turn unless immediate is asked for.
    void Present(bool immediate = false);

    QWidget* Canvas() const;

private:
    FrameViewCanvas* canvas_;
};

} // namespace tavi
