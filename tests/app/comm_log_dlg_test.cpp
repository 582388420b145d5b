// The log panel: its controls in both resource languages, the field that
// follows the buffer block by block, the limit list, Clear, and the host's
// log calls reaching it. The last test measures lines per second with the
// log shown (a figure for the record, not a check on time).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <cstdio>
#include <vector>

#include "app/app_main_frame.h"
#include "app/comm_log_dlg.h"
#include "app/qt_view_host.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The field's text as the buffer holds it: one "\r\n" ended line per block.
// The field catches up when its sync runs (a timer in the program).
std::string FieldText(CCommLogDlg& log)
{
    log.SyncField();
    std::string text;
    for (QTextBlock block = log.Field()->document()->firstBlock(); block.isValid(); block = block.next())
        if (log.Field()->document()->blockCount() > 1 || !block.text().isEmpty())
            text += block.text().toStdString() + "\r\n";
    return text;
}

void ReadPackets(CCommLogDlg& log, int first, int last)
{
    for (int id = first; id <= last; ++id)
        log.LogReceivedPacket(0xE0, Bytes{uint8_t(id >> 8), uint8_t(id)}, true);
}

TEST(CommLogDlg, ControlsInBothResourceLanguages)
{
    EnsureQtApp();
    struct Case {
        AppLocale locale;
        const char* clear;
        const char* label;
        QStringList entries;
    };
    const Case cases[] = {
        {{Edition::Chinese, UiLanguage::Chinese}, "清除", "信息数量",
         {"20条", "40条", "60条", "80条", "100条", "150条", "200条"}},
        {{Edition::English, UiLanguage::English}, "Clear", "Msg Num",
         {"20 lines", "40 lines", "60 lines", "80 lines", "100 lines", "150 lines", "200 lines"}},
    };
    for (const Case& c : cases) {
        CCommLogDlg log(c.locale);
        EXPECT_EQ(log.ClearButton()->text(), QString::fromUtf8(c.clear));
        EXPECT_EQ(log.LimitLabel()->text(), QString::fromUtf8(c.label));
        QStringList entries;
        for (int k = 0; k < log.LimitList()->count(); ++k)
            entries << log.LimitList()->itemText(k);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(log.LimitList()->currentIndex(), 4) << "100 lines at start";
        EXPECT_TRUE(log.Field()->isReadOnly());
        EXPECT_EQ(log.Field()->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
}

// The right-hand column is as wide as its widest text needs ("100 lines",
// "100条" with the list's arrow), the field fills the rest, and squeezed to
// the bar's minimum the controls overlap rather than hold the bar open.
TEST(CommLogDlg, TheColumnFitsItsTextsAtAnyHeight)
{
    EnsureQtApp();
    for (UiLanguage language : {UiLanguage::English, UiLanguage::Chinese}) {
        SCOPED_TRACE(language == UiLanguage::Chinese ? "Chinese" : "English");
        CCommLogDlg log({Edition::English, language});
        EXPECT_EQ(log.minimumSizeHint(), QSize(CCommLogDlg::kMinimumSide, CCommLogDlg::kMinimumSide));
        EXPECT_EQ(log.sizeHint().height(), CCommLogDlg::kOpenHeight);
        for (int height : {CCommLogDlg::kOpenHeight, CCommLogDlg::kMinimumSide}) {
            log.resize(700, height);
            log.show();
            QComboBox* list = log.LimitList();
            for (int k = 0; k < list->count(); ++k) {
                const int text = list->fontMetrics().horizontalAdvance(list->itemText(k));
                EXPECT_GT(list->width(), text + 16) << list->itemText(k).toStdString();
            }
            EXPECT_GE(list->width(), list->sizeHint().width());
            EXPECT_GE(log.ClearButton()->width(), log.ClearButton()->sizeHint().width());
            EXPECT_LT(log.Field()->geometry().right(), list->geometry().left());
            EXPECT_EQ(log.Field()->geometry().bottom(), height - 6);
            EXPECT_EQ(log.ClearButton()->geometry().bottom(), height - 6);
            EXPECT_EQ(list->geometry().right(), 700 - 6);
        }
    }
}

// Comments follow the edition, the controls the resource language.
TEST(CommLogDlg, LinesFollowTheEdition)
{
    EnsureQtApp();
    CCommLogDlg chinese({Edition::Chinese, UiLanguage::English});
    EXPECT_FALSE(chinese.SyncPending());
    chinese.LogReceivedPacket(0xE0, Bytes{0x00, 0x64}, true);
    EXPECT_TRUE(chinese.SyncPending()) << "the field catches up soon";
    EXPECT_EQ(chinese.Buffer().Text(), "MCU->:0x55 0x03 0xE0 0x00 0x64 0x44 0xAA \t//读取控件数值指令数据包 TarBodyID:100\r\n");
    EXPECT_EQ(FieldText(chinese), chinese.Buffer().Text());
    EXPECT_FALSE(chinese.SyncPending());

    CCommLogDlg english({Edition::English, UiLanguage::English});
    english.LogSentPacket(0xEB, Bytes{0x00, 0x05, 0xFF, 0x00, 0x02, 0x00, 0x00});
    english.LogRawBytes(Bytes{0x12, 0x34}, true);
    english.LogNote("Report queue full");
    english.LogNote("");
    EXPECT_EQ(english.Buffer().Text(),
              "<-Tavi:0x55 0x08 0xEB 0x00 0x05 0xFF 0x00 0x02 0x00 0x00 0xF1 0xAA \t//Module GUI service MSG   Switching GUI\r\n"
              "MCU->:0x12 0x34 \t//Unrecognized package\r\n"
              "Report queue full\r\n");
    EXPECT_EQ(FieldText(english), english.Buffer().Text());
    EXPECT_TRUE(english.Field()->textCursor().atEnd()) << "the caret follows the newest line";
    EXPECT_EQ(english.Field()->document()->blockCount(), 3);
}

TEST(CommLogDlg, TheFieldFollowsTheLimitAndClear)
{
    EnsureQtApp();
    CCommLogDlg log({Edition::English, UiLanguage::English});
    log.LimitList()->setCurrentIndex(0); // 20
    ReadPackets(log, 1, 1);
    EXPECT_EQ(FieldText(log), log.Buffer().Text());
    ReadPackets(log, 2, 19);
    EXPECT_EQ(FieldText(log), log.Buffer().Text());
    ReadPackets(log, 20, 21); // a few lines past the limit: removed block by block
    EXPECT_EQ(FieldText(log), log.Buffer().Text());
    ReadPackets(log, 22, 25);
    ASSERT_EQ(log.Buffer().Lines().size(), 19u);
    EXPECT_EQ(FieldText(log), log.Buffer().Text());
    EXPECT_EQ(log.Field()->document()->blockCount(), 19);
    EXPECT_TRUE(log.Field()->document()->firstBlock().text().endsWith("TarBodyID:7"));

    ReadPackets(log, 26, 70); // more new lines in one drain than the limit keeps
    EXPECT_EQ(FieldText(log), log.Buffer().Text());
    EXPECT_TRUE(log.Field()->document()->firstBlock().text().endsWith("TarBodyID:52"));

    log.LimitList()->setCurrentIndex(6); // 200
    ReadPackets(log, 71, 220);
    EXPECT_EQ(FieldText(log), log.Buffer().Text());
    EXPECT_EQ(log.Field()->document()->blockCount(), 169);
    ReadPackets(log, 221, 225);
    log.LimitList()->setCurrentIndex(0); // lines and a smaller limit in one go
    EXPECT_EQ(FieldText(log), log.Buffer().Text());
    EXPECT_EQ(log.Field()->document()->blockCount(), 19);
    EXPECT_TRUE(log.Field()->document()->firstBlock().text().endsWith("TarBodyID:207"));

    ReadPackets(log, 1, 3);
    log.ClearButton()->click();
    EXPECT_EQ(log.Buffer().Text(), "");
    EXPECT_EQ(FieldText(log), "");
    EXPECT_EQ(log.Field()->toPlainText(), "");
    ReadPackets(log, 1, 1);
    EXPECT_EQ(FieldText(log), log.Buffer().Text());
    EXPECT_EQ(log.Field()->document()->blockCount(), 1);
}

// The view's host hands every log call to the main window's log, shown or not.
TEST(CommLogDlg, TheHostWritesIntoTheMainWindowsLog)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    QtViewHost host(frame);
    CommLogSink& sink = host;
    EXPECT_FALSE(sink.IsLogShown());
    sink.LogSentPacket(0xE0, Bytes{0xFF, 0xFF});
    sink.LogReceivedPacket(0xC2, Bytes{}, false);
    sink.LogRawBytes(Bytes{0x01}, false);
    EXPECT_EQ(frame.LogDlg().Buffer().Text(), "<-Tavi:0x55 0x03 0xE0 0xFF 0xFF 0xDE 0xAA \t//Invalid Ctrl ID\r\n"
                                              "SMCU->:0x55 0x01 0xC2 0xC2 0xAA \t//Disable NumberKey CMD package\r\n"
                                              "<-Tavi:0x01 \t//Unrecognized package\r\n");
    frame.OnCommDataView();
    EXPECT_TRUE(sink.IsLogShown());
}

// A full 921600-baud line (8N1: 92160 bytes a second) of the shortest
// answered frames, the page read 55 01 E9 E9 AA, is 18432 frames a second
// and, with their answers, 36864 lines. The serial drain hands the view what
// arrived since the last one and returns to the event loop, where the field's
// sync timer runs when due. Prints what the shown log takes, for drains of 1
// and of 16 frames; the time includes painting the main window offscreen.
TEST(CommLogDlg, LinesPerSecondWithTheLogShown)
{
    EnsureQtApp();
    for (int framesPerDrain : {1, 16}) {
        CMainFrame frame({Edition::English, UiLanguage::English});
        frame.show();
        frame.OnCommDataView();
        ASSERT_TRUE(frame.LogDock()->isVisible());
        CCommLogDlg& log = frame.LogDlg();
        log.LimitList()->setCurrentIndex(6); // 200, the dearest
        constexpr int kFrames = 20000;
        const Bytes answer{0x00, 0x01};
        QElapsedTimer timer;
        timer.start();
        for (int k = 1; k <= kFrames; ++k) {
            log.LogReceivedPacket(0xE9, {}, true);
            log.LogSentPacket(0xE9, answer);
            if (k % framesPerDrain == 0)
                QCoreApplication::processEvents();
        }
        log.SyncField();
        const double rate = 2 * kFrames / (double(timer.nsecsElapsed()) / 1e9);
        ASSERT_EQ(log.Field()->document()->blockCount(), 199);
        std::printf("[ figure ] log panel shown, offscreen, %d frame(s) a drain: %.0f lines/s "
                    "(a full 921600-baud line of page reads gives 36864)\n",
                    framesPerDrain, rate);
        RecordProperty(framesPerDrain == 1 ? "lines_per_second_1" : "lines_per_second_16", int(rate));
    }
}

} // namespace
} // namespace tavi::test
