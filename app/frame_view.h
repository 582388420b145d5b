#pragma once
// The view area of the main window: the module's screen one pixel per pixel
// in a scroll area, drawn straight from the view's frame buffer.

#include <QScrollArea>

#include "app/app_view.h"

namespace tavi {

class FrameCanvas;

class FrameView : public QScrollArea {
    Q_OBJECT
public:
    explicit FrameView(QWidget* parent = nullptr);

    // The view whose frame buffer is shown; none leaves the area empty.
    void SetView(const AppView* view);
    // Shows the frame buffer's current content. Repaints are coalesced to one
    // per event-loop turn unless immediate is asked for.
    void Present(bool immediate = false);

    QWidget* Canvas() const;

private:
    FrameCanvas* canvas_;
};

} // namespace tavi
