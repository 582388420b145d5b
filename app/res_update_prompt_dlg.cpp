/*
 * Builds the resource-update prompt: a title and two lines of text from the locale's texts,
 * stacked in one column above the OK/Cancel row.
 */
#include "app/res_update_prompt_dlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"

namespace tavi {

CResUpdatePromptDlg::CResUpdatePromptDlg(const AppLocale& locale, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ResText(locale, TextId::UpdatePromptTitle));
    // The button row is made before the column is set on the dialog and is added last, so it sits
    // below both lines.
    auto* buttons = AddOkCancelRow(this, locale);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(ResText(locale, TextId::UpdatePromptLine1), this));
    column->addWidget(new QLabel(ResText(locale, TextId::UpdatePromptLine2), this));
    column->addLayout(buttons);
}

} // namespace tavi
