#pragma once
// The programming page of the control panel: the summary of the open
// resource file, connect and program with the texts that follow the
// connection, erase and download of a real module, and the buttons of the
// on-line debug requests. The view pushes its state in; the buttons send
// their requests through PanelCommands.

#include <cstdint>
#include <optional>
#include <span>

#include <QWidget>

#include "app/dialog_runner.h"
#include "app/edition_texts.h"
#include "app/handshake_answer.h"
#include "resource/resource_format.h"
#include "simulator/panel_sink.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavi {

class CUDiskLockDlg;
class PanelCommands;

// The page's buttons by their dialog ids.
enum DownloadButton : int {
    kBtnConnect = 1017,
    kBtnResetGui = 1020,
    kBtnNumKeyOn = 1021,
    kBtnNumKeyOff = 1022,
    kBtnSyncRtc = 1024,
    kBtnOpenClosePort = 1036,
    kBtnUDiskLock = 1039,
};

// OnHandshakeAnswer's answer when nothing follows: short answer, file too large, no file.
inline constexpr uint8_t kNoErase = 255;

class CDownloadPage : public QWidget {
    Q_OBJECT
public:
    CDownloadPage(const AppLocale& locale, PanelCommands& commands, DialogRunner runner, QWidget* parent = nullptr);
    ~CDownloadPage() override;

    // The document's summary; its file-open flag and length are the ones the
    // capacity check and the write progress go by.
    void ShowResourceSummary(const ResourceSummary& summary);
    void SetFileLoaded(bool loaded);
    void SetTouchMode(uint8_t touch, uint8_t secondFamily);
    void SetPortMode(uint8_t mode, uint8_t connectPhase);
    // The module's identification; asks for the erase when the open file
    // fits, and when the view sent it shows the erase and returns 1 (C
    // series) or 0, else kNoErase.
    uint8_t OnHandshakeAnswer(std::span<const uint8_t> data);
    uint8_t OnHandshakeAnswer(const HandshakeAnswer& answer);
    // Attempt 1-50 of the identification request; above 50 the time-out.
    void ShowHandshakeProgress(uint8_t attempt);
    void ShowWriteProgress(uint32_t written);
    void ShowDownloadFailed(uint32_t written);
    // The connect ended before the module answered, or found the port
    // closed; the buttons are as without a connect.
    void ShowConnectEnded(ConnectEnd why);

    QString HelpText() const;
    QString ProgressText() const;
    QString SummaryText() const;
    QPushButton& Button(DownloadButton id) const;
    // None until the U-disk button is first pressed.
    CUDiskLockDlg* UDiskDlg() const { return udisk_; }
    const std::optional<HandshakeAnswer>& LastAnswer() const { return answer_; }

    void OnConnectProgram();
    void OnUDiskLock();

private:
    QPushButton* AddButton(DownloadButton id, const QString& caption);
    void BuildLayout();
    void ConnectButtons();
    void ApplyEnables();
    void ShowModeTexts(uint8_t connectPhase);
    void SetHelp(const QString& text);
    void SetProgress(const QString& text);

    AppLocale locale_;
    PanelCommands& commands_;
    DialogRunner runner_;
    uint8_t touch_ = 1;
    bool fileLoaded_ = false;
    uint8_t portMode_ = 0;
    std::optional<HandshakeAnswer> answer_;
    ResourceSummary summary_;
    CUDiskLockDlg* udisk_ = nullptr;
    QPlainTextEdit* help_;
    QLineEdit* progress_;
    QPlainTextEdit* summaryField_;
};

} // namespace tavi
