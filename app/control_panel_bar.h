#pragma once
// The control panel: the docking bar's contents, a tab control with the
// programming, control-key, number-key and control-data pages in that order.

#include <QSize>
#include <QWidget>

#include "app/dialog_runner.h"
#include "app/edition_texts.h"

class QTabWidget;

namespace tavi {

class CCtrlDataPage;
class CCtrlKeyPage;
class CDownloadPage;
class CNumKeyPage;
class PanelCommands;

// The panel's size in a main window with this client area: a quarter of the
// width, at least 300 pixels (Chinese edition) or 315 (English), and the
// height less 45, docked on any side or floating.
QSize ControlPanelSize(QSize client, Edition edition);
int ControlPanelMinWidth(Edition edition);

class CControlPanelBar : public QWidget {
    Q_OBJECT
public:
    CControlPanelBar(const AppLocale& locale, PanelCommands& commands, DialogRunner runner, QWidget* parent = nullptr);

    QTabWidget& Tabs() const { return *tabs_; }
    CDownloadPage& DownloadPage() const { return *download_; }
    CCtrlKeyPage& CtrlKeyPage() const { return *ctrlKeys_; }
    CNumKeyPage& NumKeyPage() const { return *numKeys_; }
    CCtrlDataPage& CtrlDataPage() const { return *ctrlData_; }

private:
    QTabWidget* tabs_;
    CDownloadPage* download_;
    CCtrlKeyPage* ctrlKeys_;
    CNumKeyPage* numKeys_;
    CCtrlDataPage* ctrlData_;
};

} // namespace tavi
