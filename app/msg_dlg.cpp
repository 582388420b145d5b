/*
 * A message dialog with a prompt, OK and Cancel, and a third button that ShowThirdButton reveals.
 * Both OK and the third button close the dialog as accepted, and result_ records which one did: 0
 * for OK, 1 for the third.
 */
#include "app/msg_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"

namespace tavi {

CMsgDlg::CMsgDlg(const AppLocale& locale, QWidget* parent)
    : QDialog(parent), edition_(locale.edition), prompt_(new QLabel(this)),
      ok_(AddOkButton(this, locale)), third_(new QPushButton(this))
{
    setWindowTitle(ResText(locale, TextId::MsgDlgTitle));
    prompt_->setWordWrap(true);
    auto* cancel = AddCancelButton(this, locale);
    third_->setObjectName(QStringLiteral("button3"));
    // The third button stays hidden and disabled until ShowThirdButton gives it a caption.
    third_->hide();
    third_->setEnabled(false);
    connect(third_, &QPushButton::clicked, this, &CMsgDlg::OnButton3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The third button sits left of OK, and the stretch pushes the whole row to the right.
    buttons->addWidget(third_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(prompt_);
    column->addLayout(buttons);
}

void CMsgDlg::SetPrompt(const QString& text)
{
    prompt_->setText(text);
}

void CMsgDlg::ShowThirdButton(const QString& caption)
{
    third_->setText(caption);
    third_->setEnabled(true);
    third_->show();
}

void CMsgDlg::UseOkCaption(const QString& caption)
{
    // An empty caption gives the edition's OK text, not the one from the shown resource set.
    ok_->setText(caption.isEmpty() ? CodeText(edition_, TextId::MsgOkCaption) : caption);
}

void CMsgDlg::accept()
{
    result_ = 0;
    QDialog::accept();
}

void CMsgDlg::OnButton3()
{
    result_ = 1;
    QDialog::accept();
}

} // namespace tavi
