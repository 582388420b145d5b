#include "app/res_update_prompt_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavi {

CResUpdatePromptDlg::CResUpdatePromptDlg(const AppLocale& locale, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ResText(locale, TextId::UpdatePromptTitle));
    auto* ok = new QPushButton(ResText(locale, TextId::ButtonOk), this);
    auto* cancel = new QPushButton(ResText(locale, TextId::ButtonCancel), this);
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(ResText(locale, TextId::UpdatePromptLine1), this));
    column->addWidget(new QLabel(ResText(locale, TextId::UpdatePromptLine2), this));
    column->addLayout(buttons);
}

} // namespace tavi
