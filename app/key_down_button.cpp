#include "app/key_down_button.h"

#include <QMouseEvent>

namespace tavi {

void CKeyDownButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && separate && isEnabled()) {
        pressSent_ = true;
        emit KeyDown(keyCode);
    }
    QPushButton::mousePressEvent(event);
}

// The click, if any, is emitted inside the base handling; after it the
// press belongs to no click any more.
void CKeyDownButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        pressSent_ = false;
}

} // namespace tavi
