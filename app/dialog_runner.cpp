/*
 * Runs dialogs: ExecDialog fits the frame and then calls exec(), and ShowMessageBox builds a
 * one-button box and passes it to the caller's runner.
 */
#include "app/dialog_runner.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/dialog_frame.h"

namespace tavi {

int ExecDialog(QDialog& dialog)
{
    FitDialogFrame(dialog);
    return dialog.exec();
}

void ShowMessageBox(const DialogRunner& runner, QWidget* parent, const QString& title, const QString& text,
                    const QString& okCaption, QMessageBox::Icon icon)
{
    // The box is a local, so the runner must be done with it when it returns.
    QMessageBox box(icon, title, text, QMessageBox::Ok, DialogParent(parent));
    box.setTextFormat(Qt::PlainText); // paths and device names are shown as they are
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.button(QMessageBox::Ok)->setText(okCaption);
    runner(box);
}

} // namespace tavi
