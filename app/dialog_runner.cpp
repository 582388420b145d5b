#include "app/dialog_runner.h"

#include <QMessageBox>

namespace tavi {

int ExecDialog(QDialog& dialog)
{
    return dialog.exec();
}

void ShowMessageBox(const DialogRunner& runner, QWidget* parent, const QString& title,
                    const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    runner(box);
}

} // namespace tavi
