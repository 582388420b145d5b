/*
 * Creates OK and Cancel buttons as children of the dialog, so the dialog owns and deletes them.
 * The returned row only arranges the buttons and has no parent until the caller adds it to a
 * layout.
 */
#include "app/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace tavi {

QPushButton* AddOkButton(QDialog* dialog, const AppLocale& locale)
{
    auto* ok = new QPushButton(ResText(locale, TextId::ButtonOk), dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    // accept and reject close the dialog and set the result that exec() returns.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

QPushButton* AddCancelButton(QDialog* dialog, const AppLocale& locale)
{
    auto* cancel = new QPushButton(ResText(locale, TextId::ButtonCancel), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return cancel;
}

QHBoxLayout* AddOkCancelRow(QDialog* dialog, const AppLocale& locale)
{
    auto* ok = AddOkButton(dialog, locale);
    auto* cancel = AddCancelButton(dialog, locale);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace tavi
