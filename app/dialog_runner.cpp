#include "app/dialog_runner.h"

#include <QMessageBox>
#include <QPushButton>

namespace tavi {

int ExecDialog(QDialog& dialog)
{
    return dialog.exec();
}

void ShowMessageBox(const DialogRunner& runner, QWidget* parent, const QString& title, const QString& text,
                    const QString& okCaption, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(okCaption);
    runner(box);
}

} // namespace tavi
