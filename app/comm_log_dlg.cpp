#include "app/comm_log_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace tavi {
namespace {

// The log's own controls follow the resource language, as a dialog does.
struct LogTexts {
    const char* clear;
    const char* limitLabel;
    const char* lines; // "%1" the number
};

constexpr LogTexts kChineseTexts = {"清除", "信息数量", "%1条"};
constexpr LogTexts kEnglishTexts = {"Clear", "Msg Num", "%1 lines"};
constexpr int kLimitEntries = 7;
constexpr int kColumnWidth = 70;
constexpr int kMargin = 5;
constexpr int kListTop = 25;
constexpr int kOpenWidth = 640;

const LogTexts& TextsOf(const AppLocale& locale)
{
    return locale.resources == UiLanguage::Chinese ? kChineseTexts : kEnglishTexts;
}

QString LineText(const std::string& line)
{
    size_t length = line.size() >= 2 ? line.size() - 2 : line.size(); // without "\r\n"
    return QString::fromUtf8(line.data(), qsizetype(length));
}

} // namespace

CCommLogDlg::CCommLogDlg(const AppLocale& locale, QWidget* parent) : QWidget(parent), edition_(locale.edition)
{
    BuildControls(locale);
    setMinimumSize(kMinimumSide, kMinimumSide);
    syncTimer_.setSingleShot(true);
    syncTimer_.setInterval(kSyncMs);
    connect(&syncTimer_, &QTimer::timeout, this, &CCommLogDlg::SyncField);
}

void CCommLogDlg::BuildControls(const AppLocale& locale)
{
    const LogTexts& texts = TextsOf(locale);
    field_ = new QPlainTextEdit(this);
    field_->setReadOnly(true);
    field_->setLineWrapMode(QPlainTextEdit::NoWrap);
    field_->setUndoRedoEnabled(false);
    field_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    label_ = new QLabel(QString::fromUtf8(texts.limitLabel), this);
    limits_ = new QComboBox(this);
    for (int entry = 0; entry < kLimitEntries; ++entry)
        limits_->addItem(QString::fromUtf8(texts.lines).arg(CommLogBuffer::LimitOfEntry(entry)));
    limits_->setCurrentIndex(CommLogBuffer::kDefaultEntry);
    clear_ = new QPushButton(QString::fromUtf8(texts.clear), this);

    connect(limits_, &QComboBox::currentIndexChanged, this, &CCommLogDlg::OnSelChangeMsgNum);
    connect(clear_, &QPushButton::clicked, this, &CCommLogDlg::OnClear);
}

QSize CCommLogDlg::sizeHint() const
{
    return {kOpenWidth, kOpenHeight};
}

QSize CCommLogDlg::minimumSizeHint() const
{
    return {kMinimumSide, kMinimumSide};
}

int CCommLogDlg::ColumnWidth() const
{
    return std::max({kColumnWidth, label_->sizeHint().width(), limits_->sizeHint().width(),
                     clear_->sizeHint().width()});
}

void CCommLogDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut(width(), height());
}

// The field fills the left; the label and the list stand at the top of the
// column on the right, Clear at its bottom. Squeezed below their heights the
// controls overlap rather than push the bar open.
void CCommLogDlg::LayOut(int width, int height)
{
    const int column = ColumnWidth();
    const int left = width - kMargin - column;
    field_->setGeometry(kMargin, kMargin, std::max(0, left - 2 * kMargin), std::max(0, height - 2 * kMargin));
    label_->setGeometry(left, kMargin, column, label_->sizeHint().height());
    const int listTop = std::max(kListTop, label_->geometry().bottom() + 3);
    limits_->setGeometry(left, listTop, column, limits_->sizeHint().height());
    const int clearHeight = clear_->sizeHint().height();
    clear_->setGeometry(left, height - kMargin - clearHeight, column, clearHeight);
}

void CCommLogDlg::LogSentPacket(uint8_t cmd, std::span<const uint8_t> data)
{
    AddLine(FormatPacketLine(edition_, LogDirection::FromModule, cmd, data));
}

void CCommLogDlg::LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu)
{
    AddLine(FormatPacketLine(edition_, fromMcu ? LogDirection::FromMcu : LogDirection::ToModule, cmd, data));
}

void CCommLogDlg::LogRawBytes(std::span<const uint8_t> bytes, bool fromMcu)
{
    AddLine(FormatRawLine(edition_, fromMcu ? LogDirection::FromMcu : LogDirection::FromModule, bytes));
}

// An empty line would make no block of its own in the field.
void CCommLogDlg::LogNote(const std::string& text)
{
    if (!text.empty())
        AddLine(FormatNoteLine(text));
}

void CCommLogDlg::OnSelChangeMsgNum(int entry)
{
    if (buffer_.SetLimit(CommLogBuffer::LimitOfEntry(entry)) != 0)
        ScheduleSync();
}

void CCommLogDlg::OnClear()
{
    buffer_.Clear();
    field_->clear();
    fieldLines_ = 0;
    pendingLines_ = 0;
    syncTimer_.stop();
}

void CCommLogDlg::AddLine(std::string line)
{
    buffer_.Append(std::move(line));
    ++pendingLines_;
    ScheduleSync();
}

void CCommLogDlg::ScheduleSync()
{
    if (!syncTimer_.isActive())
        syncTimer_.start();
}

// What the field showed is the front of the buffer's lines less what the
// limit dropped since; the newest pendingLines_ (as many as are left) are new.
// Removing a block costs a few times what appending one does: past a quarter
// of the field the field is refilled instead. The caret goes to the end so
// that the newest line is in view.
void CCommLogDlg::SyncField()
{
    syncTimer_.stop();
    size_t lines = buffer_.Lines().size();
    size_t fresh = std::min(pendingLines_, lines);
    size_t gone = fieldLines_ - (lines - fresh);
    if (gone != 0 && (gone == fieldLines_ || gone * 4 > lines)) {
        RefillField();
    } else {
        RemoveFirstBlocks(gone);
        AppendLastLines(fresh);
    }
    fieldLines_ = lines;
    pendingLines_ = 0;
    field_->moveCursor(QTextCursor::End);
}

void CCommLogDlg::RefillField()
{
    field_->clear();
    AppendLastLines(buffer_.Lines().size());
}

void CCommLogDlg::RemoveFirstBlocks(size_t count)
{
    if (count == 0)
        return;
    QTextCursor cursor(field_->document()->firstBlock());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, int(count));
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

// One paragraph per line: appending text with line breaks makes one block each.
void CCommLogDlg::AppendLastLines(size_t count)
{
    if (count == 0)
        return;
    const std::deque<std::string>& lines = buffer_.Lines();
    const size_t first = lines.size() - count;
    QString text = LineText(lines[first]);
    for (size_t k = first + 1; k < lines.size(); ++k) {
        text += QLatin1Char('\n');
        text += LineText(lines[k]);
    }
    field_->appendPlainText(text);
}

} // namespace tavi
