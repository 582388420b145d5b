#pragma once
// The OK and Cancel buttons the dialogs share: the edition's captions, the
// object names "ok" and "cancel", OK as the default button, OK wired to
// accept() and Cancel to reject().

#include "app/edition_texts.h"

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace tavi {

// A new OK button of the dialog: the default button, clicking it accepts.
QPushButton* AddOkButton(QDialog* dialog, const AppLocale& locale);

// A new Cancel button of the dialog: clicking it rejects.
QPushButton* AddCancelButton(QDialog* dialog, const AppLocale& locale);

// A new OK and Cancel button, right-aligned in a row that the caller places.
QHBoxLayout* AddOkCancelRow(QDialog* dialog, const AppLocale& locale);

} // namespace tavi
