#pragma once
// The control panel's tab pages, in their fixed order: programming, control
// keys, number keys, control data. A page not built yet is an empty tab.

#include <QTabWidget>

#include "app/dialog_runner.h"
#include "app/edition_texts.h"

namespace tavi {

class CCtrlDataPage;

enum class PanelTab : int { Download = 0, CtrlKey = 1, NumKey = 2, CtrlData = 3 };

class CControlPanelBar : public QTabWidget {
public:
    CControlPanelBar(const AppLocale& locale, const DialogRunner& runner, QWidget* parent = nullptr);

    CCtrlDataPage& CtrlDataPage() const { return *ctrlData_; }

private:
    CCtrlDataPage* ctrlData_ = nullptr;
};

} // namespace tavi
