#pragma once
// Asks whether a large resource data area is to be kept in memory.

#include <QDialog>

#include "app/edition_texts.h"

class QRadioButton;

namespace tavi {

class CMemCacheDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMemCacheDlg(const AppLocale& locale, QWidget* parent = nullptr);

    // 0 not to use the memory cache, 1 to use it; read after OK.
    int Choice() const { return choice_; }

    void accept() override;  // OnOK

private:
    int choice_ = 0;
    QRadioButton* notUse_;
    QRadioButton* use_;
};

} // namespace tavi
