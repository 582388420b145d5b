#pragma once
// The four panes of the status bar: 0 the message pane (prompts, else the idle
// text), 1 a blank pane, 2 the serial port's state, 3 the scroll-lock indicator.
// Texts go straight into the panes; the bar's temporary message is never used,
// as it would hide them.

#include <array>

#include <QString>

class QLabel;
class QStatusBar;

namespace tavi {

class StatusPanes {
public:
    static constexpr int kMessageWidth = 200;
    static constexpr int kBlankWidth = 80;
    static constexpr int kPortMinWidth = 70;

    StatusPanes(QStatusBar& bar, const QString& idleText);

    // A prompt in pane 0; an empty prompt puts the idle text back.
    void ShowPrompt(const QString& prompt);
    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    QLabel* Pane(int pane) const { return panes_.at(pane); }

private:
    QString idleText_;
    std::array<QLabel*, 4> panes_{};
};

} // namespace tavi
