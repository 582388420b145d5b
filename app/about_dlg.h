#pragma once
// The about box: the program's icon, name and version.

#include <QDialog>

#include "app/edition_texts.h"

namespace tavi {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(const AppLocale& locale, QWidget* parent = nullptr);
};

} // namespace tavi
