#pragma once
// A question with OK and Cancel and, when asked for, a third button. OK and the
// third button both close with Accepted; Result() tells them apart (0 OK, 1 the
// third button).

#include <QDialog>

#include "app/edition_texts.h"

class QLabel;
class QPushButton;

namespace tavi {

class CMsgDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMsgDlg(const AppLocale& locale, QWidget* parent = nullptr);

    void SetPrompt(const QString& text);
    // Shows and enables the third button with this caption.
    void ShowThirdButton(const QString& caption);
    // Puts the edition's OK caption, or the one given, on the OK button.
    void UseOkCaption(const QString& caption = QString());

    int Result() const { return result_; }

    void accept() override;  // OnOK

private:
    void OnButton3();

    Edition edition_;
    int result_ = 0;
    QLabel* prompt_;
    QPushButton* ok_;
    QPushButton* third_;
};

} // namespace tavi
