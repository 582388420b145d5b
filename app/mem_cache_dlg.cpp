/*
 * Offers two radio choices with OK and Cancel, and records the checked choice only when OK accepts
 * the dialog. Choice stays 0 after Cancel.
 */
#include "app/mem_cache_dlg.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"

namespace tavi {

CMemCacheDlg::CMemCacheDlg(const AppLocale& locale, QWidget* parent)
    : QDialog(parent), notUse_(new QRadioButton(ResText(locale, TextId::MemCacheNotUse), this)),
      use_(new QRadioButton(ResText(locale, TextId::MemCacheUse), this))
{
    setWindowTitle(ResText(locale, TextId::MemCacheTitle));
    notUse_->setObjectName(QStringLiteral("notUse"));
    use_->setObjectName(QStringLiteral("use"));
    // Not using the cache is preselected.
    notUse_->setChecked(true);

    auto* buttons = AddOkCancelRow(this, locale);
    auto* column = new QVBoxLayout(this);
    column->addWidget(notUse_);
    column->addWidget(use_);
    column->addLayout(buttons);
}

void CMemCacheDlg::accept()
{
    // Read only at OK, so a cancelled dialog leaves the earlier value.
    choice_ = use_->isChecked() ? 1 : 0;
    QDialog::accept();
}

} // namespace tavi
