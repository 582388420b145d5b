#pragma once
// The communication log: a read-only, unwrapped text field of one line per
// packet, the line-limit list and Clear. It is the log sink of the view in
// the program; lines come in on the user-interface thread. The buffer takes
// each line at once; the field catches up at most every kSyncMs, so that a
// fast serial line costs the field a bounded amount of work a second: the new
// lines are appended as blocks and the lines the limit dropped are removed
// from the top (or, when that is most of the field, it is refilled).

#include <QTimer>
#include <QWidget>

#include "app/comm_log_buffer.h"
#include "app/comm_log_line.h"
#include "app/edition_texts.h"
#include "simulator/comm_log_sink.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavi {

class CCommLogDlg : public QWidget, public CommLogSink {
    Q_OBJECT
public:
    static constexpr int kSyncMs = 20;
    static constexpr int kOpenHeight = 200;
    static constexpr int kMinimumSide = 32;

    explicit CCommLogDlg(const AppLocale& locale, QWidget* parent = nullptr);

    void LogSentPacket(uint8_t cmd, std::span<const uint8_t> data) override;
    void LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu) override;
    void LogRawBytes(std::span<const uint8_t> bytes, bool fromMcu) override;
    void LogNote(const std::string& text) override;

    // The line-limit list's entry changed (0 20 lines ... 6 200 lines).
    void OnSelChangeMsgNum(int entry);
    void OnClear();

    const CommLogBuffer& Buffer() const { return buffer_; }
    QPlainTextEdit* Field() const { return field_; }
    QComboBox* LimitList() const { return limits_; }
    QPushButton* ClearButton() const { return clear_; }
    QLabel* LimitLabel() const { return label_; }

    // Brings the field up to the buffer; runs kSyncMs after a change.
    void SyncField();
    bool SyncPending() const { return syncTimer_.isActive(); }

    // The bar opens at this height across the window; it goes down to 32.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width of the right-hand column: 70 pixels, or what its texts need.
    int ColumnWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls(const AppLocale& locale);
    void LayOut(int width, int height);
    void AddLine(std::string line);
    void ScheduleSync();
    void RemoveFirstBlocks(size_t count);
    void AppendLastLines(size_t count);
    void RefillField();

    Edition edition_;
    CommLogBuffer buffer_;
    QPlainTextEdit* field_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* label_ = nullptr;
    QComboBox* limits_ = nullptr;
    size_t fieldLines_ = 0;   // the buffer's lines the field showed at the last sync
    size_t pendingLines_ = 0; // lines added to the buffer since
    QTimer syncTimer_;
};

} // namespace tavi
