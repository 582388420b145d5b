#pragma once
// The modeless U-disk dialog of the programming page: an 8-byte password
// entry (masked) and the lock and unlock requests. Exit and the close box
// only hide it.

#include <array>
#include <cstdint>

#include <QDialog>

#include "app/dialog_runner.h"
#include "app/edition_texts.h"

class QLineEdit;

namespace tavi {

class PanelCommands;

class CUDiskLockDlg : public QDialog {
    Q_OBJECT
public:
    CUDiskLockDlg(const AppLocale& locale, PanelCommands& commands, DialogRunner runner, QWidget* parent);

    // Whether the dialog is on the screen, however it was last hidden.
    bool Shown() const { return isVisible(); }
    // The 8 bytes last confirmed (GBK), then a 0.
    const std::array<uint8_t, 9>& Password() const { return password_; }
    QLineEdit& Entry() const { return *entry_; }

    void OnLockUDisk();
    void OnUnlockUDisk();

private:
    void SendRequest(bool lock);
    bool TakePassword();

    AppLocale locale_;
    PanelCommands& commands_;
    DialogRunner runner_;
    QLineEdit* entry_;
    std::array<uint8_t, 9> password_{};
};

} // namespace tavi
