#pragma once
// Tells that the resource file changed on disk; OK reloads it, Cancel ignores
// this notice.

#include <QDialog>

#include "app/edition_texts.h"

namespace tavi {

class CResUpdatePromptDlg : public QDialog {
    Q_OBJECT
public:
    explicit CResUpdatePromptDlg(const AppLocale& locale, QWidget* parent = nullptr);
};

} // namespace tavi
