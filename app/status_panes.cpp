/*
 * Builds the status bar's four panes as plain-text labels parented to the bar, sizes them, adds
 * them left to right and sets their starting texts. Afterwards, callers write or read a pane by
 * its index.
 */
#include "app/status_panes.h"

#include <QLabel>
#include <QStatusBar>

namespace tavi {
namespace {

QLabel* MakePane(QStatusBar& bar, QFrame::Shadow shadow)
{
    auto* pane = new QLabel(&bar);
    // The frame is a panel whose shadow the caller picks: raised for panes 0 and 1, sunken for 2
    // and 3.
    pane->setFrameStyle(QFrame::Panel | shadow);
    // Texts are shown literally, never read as rich text.
    pane->setTextFormat(Qt::PlainText);
    return pane;
}

} // namespace

StatusPanes::StatusPanes(QStatusBar& bar, const QString& idleText) : idleText_(idleText)
{
    panes_[0] = MakePane(bar, QFrame::Raised);
    panes_[0]->setFixedWidth(kMessageWidth);
    panes_[1] = MakePane(bar, QFrame::Raised);
    panes_[1]->setFixedWidth(kBlankWidth);
    panes_[2] = MakePane(bar, QFrame::Sunken);
    panes_[2]->setMinimumWidth(kPortMinWidth);
    // Scroll lock cannot be read portably here, so the indicator stays blank
    // at the width of its name.
    panes_[3] = MakePane(bar, QFrame::Sunken);
    panes_[3]->setMinimumWidth(panes_[3]->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);

    bar.addWidget(panes_[0]);
    bar.addWidget(panes_[1]);
    // Stretch 1 makes the port pane take the bar's spare width, so the other panes keep their set
    // widths.
    bar.addWidget(panes_[2], 1);
    bar.addWidget(panes_[3]);
    // An empty prompt makes pane 0 show the idle text.
    ShowPrompt(QString());
    panes_[1]->setText(QStringLiteral(" "));
    panes_[2]->setText(QStringLiteral(" "));
}

void StatusPanes::ShowPrompt(const QString& prompt)
{
    panes_[0]->setText(prompt.isEmpty() ? idleText_ : prompt);
}

void StatusPanes::SetPaneText(int pane, const QString& text)
{
    // at() throws std::out_of_range for any index outside 0 to 3.
    panes_.at(pane)->setText(text);
}

QString StatusPanes::PaneText(int pane) const
{
    return panes_.at(pane)->text();
}

} // namespace tavi
