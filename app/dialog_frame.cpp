#include "app/dialog_frame.h"

#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace tavi {
namespace {

// The window icon, the close button and the frame's edges and paddings.
constexpr int kTitleBarRoom = 96;

constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A message box sets its own fixed size when it is shown, from its layout:
// a spacer across the layout's columns holds it to the width.
void HoldMessageBoxWidth(QMessageBox& box, int width)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

int DialogTitleWidth(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

void FitDialogFrame(QDialog& dialog)
{
    dialog.setWindowFlags(kDialogFrame);
    const int width = DialogTitleWidth(dialog.windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        HoldMessageBoxWidth(*box, width);
        return;
    }
    const int layoutWidth = dialog.layout() ? dialog.layout()->totalMinimumSize().width() : 0;
    dialog.setMinimumWidth(std::max({width, layoutWidth, dialog.minimumWidth()}));
}

QWidget* DialogParent(QWidget* window)
{
    return window && window->window()->isVisible() ? window : nullptr;
}

} // namespace tavi
