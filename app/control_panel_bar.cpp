#include "app/control_panel_bar.h"

#include "app/ctrl_data_page.h"
#include "app/ctrl_data_texts.h"

namespace tavi {
namespace {

constexpr EditionText kTabCaptions[] = {
    {"下载资源", "Prog"},
    {"控制按键", "Contral key"},
    {"数字按键", "Number key"},
    ctrl_data_text::kTab,
};

QString TabCaption(const AppLocale& locale, PanelTab tab)
{
    return QString::fromUtf8(Pick(locale.edition, kTabCaptions[int(tab)]));
}

} // namespace

CControlPanelBar::CControlPanelBar(const AppLocale& locale, const DialogRunner& runner, QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("controlPanelTabs"));
    addTab(new QWidget(this), TabCaption(locale, PanelTab::Download));
    addTab(new QWidget(this), TabCaption(locale, PanelTab::CtrlKey));
    addTab(new QWidget(this), TabCaption(locale, PanelTab::NumKey));
    addTab(ctrlData_ = new CCtrlDataPage(locale, runner, this), TabCaption(locale, PanelTab::CtrlData));
    setCurrentIndex(int(PanelTab::Download));
}

} // namespace tavi
