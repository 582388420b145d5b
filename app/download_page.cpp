/*
 * Builds the programming page and keeps its buttons and texts in step with the state the view
 * pushes in. Each setter stores its value and reruns ApplyEnables, which derives every button's
 * enabled state from the port mode, the file-loaded flag and the touch mode. The summary kept by
 * ShowResourceSummary supplies the file size that both the capacity check and the write progress
 * compare against. Buttons carry object names built from their ids, and Button finds them by those
 * names. Requests go out through PanelCommands, and the U-disk dialog is made on first use with
 * the stored runner.
 */
#include "app/download_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/panel_commands.h"
#include "app/panel_texts.h"
#include "app/resource_summary_text.h"
#include "app/udisk_lock_dlg.h"

namespace tavi {
namespace {

// These are the port modes the view reports; any other value, such as the initial 0, counts as
// off-line and leaves only the open/close button enabled.
constexpr uint8_t kModeUsb = 1;
constexpr uint8_t kModeUart = 2;
constexpr uint8_t kPhaseConnecting = 1;  // the help text shows up to this phase
// Attempt 50 still shows its number; 51 and above show the time-out text.
constexpr uint8_t kMaxHandshakeAttempts = 50;
constexpr uint32_t kKibibyte = 1024;

bool Online(uint8_t mode)
{
    return mode == kModeUsb || mode == kModeUart;
}

// The fields show "\r\n" as line breaks.
QString Shown(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// ModeChanged, and any value outside the enum, ends at the fallback return after the switch.
PanelText ConnectEndText(ConnectEnd why)
{
    switch (why) {
    case ConnectEnd::PortLost: return PanelText::ConnectPortLost;
    case ConnectEnd::PortClosed: return PanelText::ConnectPortClosed;
    case ConnectEnd::PortNotOpen: return PanelText::ConnectPortNotOpen;
    case ConnectEnd::ModeChanged: break;
    }
    return PanelText::ConnectModeChanged;
}

// kBtnConnect (1017) becomes "button1017": AddButton sets this name and Button finds the child by
// it.
QString ButtonName(DownloadButton id)
{
    return QStringLiteral("button%1").arg(int(id));
}

} // namespace

CDownloadPage::CDownloadPage(const AppLocale& locale, PanelCommands& commands, DialogRunner runner, QWidget* parent)
    : QWidget(parent),
      locale_(locale),
      commands_(commands),
      runner_(std::move(runner)),
      help_(new QPlainTextEdit(this)),
      progress_(new QLineEdit(this)),
      summaryField_(new QPlainTextEdit(this))
{
    // The buttons must exist before they are connected and enabled. The default summary is shown
    // so that the field has text before any document is open.
    BuildLayout();
    ConnectButtons();
    ShowResourceSummary(summary_);
    ApplyEnables();
}

CDownloadPage::~CDownloadPage() = default;

QPushButton* CDownloadPage::AddButton(DownloadButton id, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(ButtonName(id));
    return button;
}

void CDownloadPage::BuildLayout()
{
    help_->setObjectName(QStringLiteral("help1018"));
    help_->setReadOnly(true);
    progress_->setObjectName(QStringLiteral("progress1019"));
    progress_->setReadOnly(true);
    summaryField_->setObjectName(QStringLiteral("summary1023"));
    summaryField_->setReadOnly(true);
    auto* buttons = new QGridLayout;
    buttons->addWidget(AddButton(kBtnResetGui, PanelResText(locale_, PanelText::ResetGui)), 0, 0);
    buttons->addWidget(AddButton(kBtnSyncRtc, PanelResText(locale_, PanelText::SyncRtc)), 0, 1);
    buttons->addWidget(AddButton(kBtnNumKeyOn, PanelResText(locale_, PanelText::NumKeyOn)), 1, 0);
    buttons->addWidget(AddButton(kBtnNumKeyOff, PanelResText(locale_, PanelText::NumKeyOff)), 1, 1);
    buttons->addWidget(AddButton(kBtnOpenClosePort, PanelResText(locale_, PanelText::OpenClosePort)), 2, 0);
    buttons->addWidget(AddButton(kBtnUDiskLock, PanelResText(locale_, PanelText::UDiskLock)), 2, 1);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(PanelResText(locale_, PanelText::ProgMsgLabel), this));
    progressRow->addWidget(progress_, 1);
    auto* layout = new QVBoxLayout(this);
    // Summary and help each get stretch 2, so extra height goes to them and not to the buttons or
    // the progress line.
    layout->addWidget(summaryField_, 2);
    // It starts with the USB caption; ShowModeTexts swaps it for the UART one when the view
    // reports mode 2.
    layout->addWidget(AddButton(kBtnConnect, PanelCodeText(locale_.edition, PanelText::ConnectUsb)));
    layout->addLayout(progressRow);
    layout->addWidget(help_, 2);
    layout->addLayout(buttons);
}

void CDownloadPage::ConnectButtons()
{
    connect(&Button(kBtnConnect), &QPushButton::clicked, this, &CDownloadPage::OnConnectProgram);
    connect(&Button(kBtnResetGui), &QPushButton::clicked, this, [this] { commands_.ResetGui(); });
    connect(&Button(kBtnNumKeyOn), &QPushButton::clicked, this, [this] { commands_.NumberKeys(true); });
    connect(&Button(kBtnNumKeyOff), &QPushButton::clicked, this, [this] { commands_.NumberKeys(false); });
    connect(&Button(kBtnSyncRtc), &QPushButton::clicked, this, [this] { commands_.SyncClock(); });
    connect(&Button(kBtnOpenClosePort), &QPushButton::clicked, this, [this] { commands_.OpenClosePort(); });
    connect(&Button(kBtnUDiskLock), &QPushButton::clicked, this, &CDownloadPage::OnUDiskLock);
}

// The lookup is dereferenced unchecked, so id must be one of the seven ids that BuildLayout adds.
QPushButton& CDownloadPage::Button(DownloadButton id) const
{
    return *findChild<QPushButton*>(ButtonName(id));
}

// One rule for every push: the buttons follow the file, touch and mode.
void CDownloadPage::ApplyEnables()
{
    const bool online = Online(portMode_);
    // USB needs a loaded file and UART does not: mode 1 without a file disables Connect, while
    // mode 2 always enables it.
    Button(kBtnConnect).setEnabled((portMode_ == kModeUsb && fileLoaded_) || portMode_ == kModeUart);
    Button(kBtnResetGui).setEnabled(online && fileLoaded_);
    // touch_ starts at 1, so the number-key buttons stay disabled until SetTouchMode passes 0.
    Button(kBtnNumKeyOn).setEnabled(online && touch_ == 0);
    Button(kBtnNumKeyOff).setEnabled(online && touch_ == 0);
    Button(kBtnSyncRtc).setEnabled(online);
    Button(kBtnUDiskLock).setEnabled(online);
    Button(kBtnOpenClosePort).setEnabled(true);
}

void CDownloadPage::ShowResourceSummary(const ResourceSummary& summary)
{
    summary_ = summary;
    summaryField_->setPlainText(Shown(ResourceSummaryText(summary, locale_.edition)));
}

void CDownloadPage::SetFileLoaded(bool loaded)
{
    fileLoaded_ = loaded;
    ApplyEnables();
}

void CDownloadPage::SetTouchMode(uint8_t touch, uint8_t secondFamily)
{
    (void)secondFamily;  // the view always passes 0
    touch_ = touch;
    ApplyEnables();
}

void CDownloadPage::SetPortMode(uint8_t mode, uint8_t connectPhase)
{
    portMode_ = mode;
    ApplyEnables();
    if (Online(mode))
        ShowModeTexts(connectPhase);
}

// While erasing and writing, the help field keeps the module's identification.
void CDownloadPage::ShowModeTexts(uint8_t connectPhase)
{
    const bool usb = portMode_ == kModeUsb;
    Button(kBtnConnect).setText(PanelCodeText(locale_.edition, usb ? PanelText::ConnectUsb : PanelText::ConnectUart));
    // Phase 0 or 1 replaces the help text with the connection help for the mode.
    if (connectPhase <= kPhaseConnecting)
        SetHelp(PanelCodeText(locale_.edition, usb ? PanelText::HelpUsb : PanelText::HelpUart));
}

void CDownloadPage::OnConnectProgram()
{
    SetProgress(PanelCodeText(locale_.edition, PanelText::SendConnect));
    commands_.Connect(portMode_);
}

void CDownloadPage::ShowHandshakeProgress(uint8_t attempt)
{
    if (attempt > kMaxHandshakeAttempts) {
        SetProgress(PanelCodeText(locale_.edition, PanelText::HandshakeTimeout));
        return;
    }
    // The localised text is a printf format that takes the attempt number as an int.
    SetProgress(QString::asprintf(PanelCodeText(locale_.edition, PanelText::HandshakeAttempt).toUtf8().constData(),
                                  int(attempt)));
}

uint8_t CDownloadPage::OnHandshakeAnswer(std::span<const uint8_t> data)
{
    // An answer shorter than kHandshakeAnswerSize is dropped: no help text, no stored answer, no
    // erase.
    if (data.size() < kHandshakeAnswerSize)
        return kNoErase;
    return OnHandshakeAnswer(*DecodeHandshakeAnswer(data));
}

uint8_t CDownloadPage::OnHandshakeAnswer(const HandshakeAnswer& decoded)
{
    // The answer is stored and shown before any check, so LastAnswer and the help field reflect
    // even an answer that leads to no erase.
    answer_ = decoded;
    const std::optional<HandshakeAnswer>& answer = answer_;
    SetHelp(HandshakeAnswerText(*answer, locale_.edition));
    if (!summary_.fileOpen) {
        SetProgress(PanelCodeText(locale_.edition, PanelText::NoFileOpen));
        return kNoErase;
    }
    // The checks run in order: an open file first, then capacity against the summary's file size.
    // The first failure names itself on the progress line and stops.
    if (answer->capacity < summary_.fileSize) {
        SetProgress(PanelCodeText(locale_.edition, PanelText::FileTooLarge));
        return kNoErase;
    }
    // The view refuses an answer it did not ask for, one after the UART's
    // time-out and one during a download: then nothing erases.
    const bool cSeries = answer->Series() == ModuleSeries::C;
    // The erase text appears only when PanelCommands reports the request as sent.
    if (!commands_.Erase(cSeries).sent)
        return kNoErase;
    SetProgress(PanelCodeText(locale_.edition, PanelText::EraseMemory));
    return cSeries ? 1 : 0;
}

void CDownloadPage::ShowWriteProgress(uint32_t written)
{
    // Reaching or passing the file size shows the done text instead of a count.
    if (written >= summary_.fileSize) {
        SetProgress(PanelCodeText(locale_.edition, PanelText::WriteDone));
        return;
    }
    // Bytes are shown as whole KiB, rounded down: 5000 bytes shows as 4.
    SetProgress(QString::asprintf(PanelCodeText(locale_.edition, PanelText::WriteProgress).toUtf8().constData(),
                                  unsigned(written / kKibibyte)));
}

// A download that stopped early (a failed write, the port gone, another
// mode): the page says so, with the KiB sent.
void CDownloadPage::ShowDownloadFailed(uint32_t written)
{
    SetProgress(QString::asprintf(PanelCodeText(locale_.edition, PanelText::WriteFailed).toUtf8().constData(),
                                  unsigned(written / kKibibyte)));
}

void CDownloadPage::ShowConnectEnded(ConnectEnd why)
{
    SetProgress(PanelCodeText(locale_.edition, ConnectEndText(why)));
    // Reapplied so that the buttons match the port mode the view last pushed.
    ApplyEnables();
}

// The dialog is made on the first press; each press then shows a hidden one
// centred over the main window, or hides a shown one.
void CDownloadPage::OnUDiskLock()
{
    // The dialog is owned by the top-level window rather than this page; later presses reuse the
    // same dialog.
    if (!udisk_)
        udisk_ = new CUDiskLockDlg(locale_, commands_, runner_, window());
    if (udisk_->Shown()) {
        udisk_->hide();
        return;
    }
    // The dialog is sized first so that rect() below holds its real size for the centring.
    udisk_->adjustSize();
    // The top-left is the window frame's centre less the dialog's own centre: a frame centred at
    // (800, 450) and a 200×100 dialog (centre (99, 49)) give (701, 401).
    udisk_->move(window()->frameGeometry().center() - udisk_->rect().center());
    udisk_->show();
}

void CDownloadPage::SetHelp(const QString& text)
{
    // The help field gets its text through Shown, so CRLF pairs become line breaks; the
    // single-line progress field takes text as it is.
    help_->setPlainText(Shown(text));
}

void CDownloadPage::SetProgress(const QString& text)
{
    progress_->setText(text);
}

QString CDownloadPage::HelpText() const
{
    return help_->toPlainText();
}

QString CDownloadPage::ProgressText() const
{
    return progress_->text();
}

QString CDownloadPage::SummaryText() const
{
    return summaryField_->toPlainText();
}

} // namespace tavi
