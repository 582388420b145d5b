#include "app/mem_cache_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavi {

CMemCacheDlg::CMemCacheDlg(const AppLocale& locale, QWidget* parent)
    : QDialog(parent), notUse_(new QRadioButton(ResText(locale, TextId::MemCacheNotUse), this)),
      use_(new QRadioButton(ResText(locale, TextId::MemCacheUse), this))
{
    setWindowTitle(ResText(locale, TextId::MemCacheTitle));
    notUse_->setObjectName(QStringLiteral("notUse"));
    use_->setObjectName(QStringLiteral("use"));
    notUse_->setChecked(true);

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
    column->addWidget(notUse_);
    column->addWidget(use_);
    column->addLayout(buttons);
}

void CMemCacheDlg::accept()
{
    choice_ = use_->isChecked() ? 1 : 0;
    QDialog::accept();
}

} // namespace tavi
