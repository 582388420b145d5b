#pragma once
// Runs a modal dialog and returns its result code. The program runs dialogs
// with exec(), after fitting their frame (app/dialog_frame.h); tests put in a
// runner that shows the dialog and drives it.

#include <functional>

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace tavi {

using DialogRunner = std::function<int(QDialog&)>;

int ExecDialog(QDialog& dialog);

// A message box with one button, captioned okCaption, run by the runner: the
// text as plain, selectable text (a command in it can be copied); centred on
// the parent's window while it is shown, else on the screen.
void ShowMessageBox(const DialogRunner& runner, QWidget* parent, const QString& title, const QString& text,
                    const QString& okCaption, QMessageBox::Icon icon = QMessageBox::NoIcon);

} // namespace tavi
