#include "app/udisk_lock_dlg.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/panel_commands.h"
#include "app/panel_texts.h"
#include "app/password_entry.h"
#include "platform/secure_wipe.h"
#include "platform/text_codec.h"

namespace tavi {
namespace {

// A double-byte character takes two bytes in GBK.
using GbkPassword = SecretBytes<2 * PasswordEntry::kMaxUnits>;

QPushButton* AddButton(QHBoxLayout& row, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

} // namespace

CUDiskLockDlg::CUDiskLockDlg(const AppLocale& locale, PanelCommands& commands, DialogRunner runner, QWidget* parent)
    : QDialog(parent), locale_(locale), commands_(commands), runner_(std::move(runner)),
      entry_(new PasswordEntry(this))
{
    setModal(false);
    setWindowTitle(PanelResText(locale_, PanelText::UDiskTitle));
    entry_->setObjectName(QStringLiteral("password"));
    auto* buttons = new QHBoxLayout;
    QPushButton* lock = AddButton(*buttons, PanelResText(locale_, PanelText::UDiskLockButton), "lock");
    QPushButton* unlock = AddButton(*buttons, PanelResText(locale_, PanelText::UDiskUnlockButton), "unlock");
    QPushButton* exit = AddButton(*buttons, PanelResText(locale_, PanelText::UDiskExit), "exit");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(PanelResText(locale_, PanelText::UDiskLabel)));
    layout->addWidget(entry_);
    layout->addLayout(buttons);
    connect(lock, &QPushButton::clicked, this, &CUDiskLockDlg::OnLockUDisk);
    connect(unlock, &QPushButton::clicked, this, &CUDiskLockDlg::OnUnlockUDisk);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void CUDiskLockDlg::OnLockUDisk()
{
    SendRequest(true);
}

void CUDiskLockDlg::OnUnlockUDisk()
{
    SendRequest(false);
}

// The password lives only for the hand-over; it wipes itself when it goes.
void CUDiskLockDlg::SendRequest(bool lock)
{
    UDiskPassword password{};
    if (TakePassword(password))
        commands_.UDisk(lock, password);
}

// Typing goes to the entry at every show, whatever had the focus before.
void CUDiskLockDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    entry_->setFocus(Qt::OtherFocusReason);
}

void CUDiskLockDlg::hideEvent(QHideEvent* event)
{
    entry_->Clear();
    QDialog::hideEvent(event);
}

// The module counts the password in GBK bytes: 8 ASCII characters or 4
// double-byte ones. A character GBK cannot hold is refused like a wrong length.
// The bytes go from the entry's buffer to wiped ones, with no copy between.
bool CUDiskLockDlg::TakePassword(UDiskPassword& password)
{
    GbkPassword bytes{};
    const std::optional<size_t> size = Utf16ToGbkInto(entry_->Text(), bytes);
    const bool fits = size == password.size();
    if (fits)
        std::copy_n(bytes.begin(), password.size(), password.begin());
    if (!fits)
        ShowMessageBox(runner_, this, DocumentField(locale_, kDocTitle),
                       PanelCodeText(locale_.edition, PanelText::UDiskNeed8Bytes), ResText(locale_, TextId::ButtonOk));
    return fits;
}

} // namespace tavi
