/*
 * Builds the control panel's tab control and works out the panel's size from the main window's
 * client area. The four pages go in as tabs in a fixed order, so tab index 0 is always the
 * programming page, and that page is the one shown first. Tab captions come from the edition's
 * panel texts.
 */
#include "app/control_panel_bar.h"

#include <algorithm>

#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ctrl_data_page.h"
#include "app/download_page.h"
#include "app/key_pages.h"
#include "app/panel_texts.h"

namespace tavi {
namespace {

constexpr int kMinWidthChinese = 300;
constexpr int kMinWidthEnglish = 315;
constexpr int kHeightMargin = 45;

} // namespace

int ControlPanelMinWidth(Edition edition)
{
    return edition == Edition::Chinese ? kMinWidthChinese : kMinWidthEnglish;
}

QSize ControlPanelSize(QSize client, Edition edition)
{
    // For example, a client 1000 pixels wide gives max(250, 300) = 300 in the Chinese edition,
    // while a client 1600 wide gives 400; the height is the client's less 45.
    return QSize(std::max(client.width() / 4, ControlPanelMinWidth(edition)), client.height() - kHeightMargin);
}

CControlPanelBar::CControlPanelBar(const AppLocale& locale, PanelCommands& commands, DialogRunner runner,
                                   QWidget* parent)
    : QWidget(parent),
      tabs_(new QTabWidget(this)),
      download_(new CDownloadPage(locale, commands, runner)),
      ctrlKeys_(new CCtrlKeyPage(locale, commands)),
      numKeys_(new CNumKeyPage(locale, commands)),
      ctrlData_(new CCtrlDataPage(locale, runner))
{
    const Edition edition = locale.edition;
    tabs_->addTab(download_, PanelCodeText(edition, PanelText::TabProg));
    tabs_->addTab(ctrlKeys_, PanelCodeText(edition, PanelText::TabCtrlKey));
    tabs_->addTab(numKeys_, PanelCodeText(edition, PanelText::TabNumKey));
    tabs_->addTab(ctrlData_, PanelCodeText(edition, PanelText::TabCtrlData));
    tabs_->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    // Only the right and bottom get a 5-pixel margin; the tabs meet the bar's top and left edges.
    layout->setContentsMargins(0, 0, 5, 5);
    layout->addWidget(tabs_);
}

} // namespace tavi
