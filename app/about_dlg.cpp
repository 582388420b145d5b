#include "app/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_icons.h"
#include "app/dialog_buttons.h"

namespace tavi {

CAboutDlg::CAboutDlg(const AppLocale& locale, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ResText(locale, TextId::AboutTitle));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* lines = new QVBoxLayout;
    lines->addWidget(new QLabel(ResText(locale, TextId::AboutVersion), this));
    lines->addWidget(new QLabel(ResText(locale, TextId::AboutCopyright), this));
    auto* ok = AddOkButton(this, locale);

    auto* row = new QHBoxLayout(this);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(lines, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
}

} // namespace tavi
