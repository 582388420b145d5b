#include "app/udisk_lock_dlg.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/panel_commands.h"
#include "app/panel_texts.h"
#include "platform/text_codec.h"

namespace tavi {
namespace {

constexpr int kPasswordBytes = int(std::tuple_size_v<UDiskPassword>);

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
    : QDialog(parent), locale_(locale), commands_(commands), runner_(std::move(runner)), entry_(new QLineEdit(this))
{
    setModal(false);
    setWindowTitle(PanelResText(locale_, PanelText::UDiskTitle));
    entry_->setObjectName(QStringLiteral("password"));
    entry_->setEchoMode(QLineEdit::Password);
    entry_->setMaxLength(kPasswordBytes);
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

// The password lives only for the hand-over, then its bytes are wiped.
void CUDiskLockDlg::SendRequest(bool lock)
{
    UDiskPassword password{};
    if (TakePassword(password))
        commands_.UDisk(lock, password);
    std::fill(password.begin(), password.end(), uint8_t(0));
}

// setText, unlike clear, also drops the entry's undo history.
void CUDiskLockDlg::hideEvent(QHideEvent* event)
{
    entry_->setText(QString());
    QDialog::hideEvent(event);
}

// The module counts the password in GBK bytes: 8 ASCII characters or 4
// double-byte ones. A character GBK cannot hold is refused like a wrong length.
bool CUDiskLockDlg::TakePassword(UDiskPassword& password)
{
    std::optional<std::vector<uint8_t>> bytes = Utf8ToGbk(entry_->text().toStdString());
    const bool fits = bytes && bytes->size() == password.size();
    if (fits)
        std::copy(bytes->begin(), bytes->end(), password.begin());
    if (bytes)
        std::fill(bytes->begin(), bytes->end(), uint8_t(0));
    if (!fits)
        ShowMessageBox(runner_, this, DocumentField(locale_, kDocTitle),
                       PanelCodeText(locale_.edition, PanelText::UDiskNeed8Bytes), ResText(locale_, TextId::ButtonOk));
    return fits;
}

} // namespace tavi
