#pragma once
// The modeless U-disk dialog of the programming page: an 8-byte password
// entry (masked) and the lock and unlock requests. Exit and the close box
// only hide it; hiding wipes the entry, every show gives it the focus, and
// the password is held only while a request is handed on, in buffers that
// are wiped when it has gone.

#include <QDialog>

#include "app/dialog_runner.h"
#include "app/edition_texts.h"
#include "simulator/online/online_protocol.h"

namespace tavi {

class PanelCommands;
class PasswordEntry;

class CUDiskLockDlg : public QDialog {
    Q_OBJECT
public:
    CUDiskLockDlg(const AppLocale& locale, PanelCommands& commands, DialogRunner runner, QWidget* parent);

    // Whether the dialog is on the screen, however it was last hidden.
    bool Shown() const { return isVisible(); }
    PasswordEntry& Entry() const { return *entry_; }

    void OnLockUDisk();
    void OnUnlockUDisk();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SendRequest(bool lock);
    bool TakePassword(UDiskPassword& password);

    AppLocale locale_;
    PanelCommands& commands_;
    DialogRunner runner_;
    PasswordEntry* entry_;
};

} // namespace tavi
