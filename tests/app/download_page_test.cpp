// The programming page, driven offscreen: the summary, the enable rules, the
// connect sequence with what the view pushes, the capacity check, the write
// progress and the U-disk dialog.

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/download_page.h"
#include "app/password_entry.h"
#include "app/udisk_lock_dlg.h"
#include "tests/app/app_test_support.h"
#include "tests/app/panel_test_support.h"

namespace tavi::test {
namespace {

// The page sends its requests to commands and raises message boxes through dialogs, with the
// locale taken from the edition. commands and dialogs are declared before page so they exist
// before the page's initializer takes them.
struct PageFixture {
    explicit PageFixture(Edition edition = Edition::English)
        : page(LocaleOf(edition), commands, dialogs.Runner())
    {
        EnsureQtApp();
        page.show();
    }
    // The view's order: file loaded, touch, then the port mode with the phase.
    void Push(bool loaded, uint8_t touch, uint8_t mode, uint8_t phase = 0)
    {
        page.SetFileLoaded(loaded);
        page.SetTouchMode(touch, 0);
        page.SetPortMode(mode, phase);
    }
    // Only fileOpen and fileSize are set and the header is left default. That is enough for the
    // capacity check and the write progress, which use the size alone.
    void OpenFile(uint32_t size)
    {
        ResourceSummary summary;
        summary.fileOpen = 1;
        summary.fileSize = size;
        page.ShowResourceSummary(summary);
    }

    RecordingPanelCommands commands;
    DialogScript dialogs;
    CDownloadPage page;
};

QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

// The header goes in encoded, as it would come from a loaded file, so the page's own decoding is
// exercised.
ResourceSummary SummaryOf(ResourceFileHeader header, uint32_t fileSize, uint32_t ramNeed)
{
    ResourceSummary summary;
    summary.header = EncodeHeader(header);
    summary.fileOpen = 1;
    summary.fileSize = fileSize;
    summary.ramNeed = ramNeed;
    return summary;
}

// These values reappear in the summary text: 12 items, 480*272, 4 pages, 115200 bps, and start
// page 0xFFFF, which prints as 65535.
ResourceFileHeader SampleHeader(uint8_t touch, uint8_t mode)
{
    ResourceFileHeader h;
    h.itemCount = 12;
    h.touchEnabled = touch;
    h.resourceMode = mode;
    h.width = 480;
    h.height = 272;
    h.pageCount = 4;
    h.startPage = 0xFFFF;
    h.baudRate = 115200;
    return h;
}

// The 36-byte identification answer (little-endian), cut to `size` bytes.
std::vector<uint8_t> Answer(uint32_t type, uint32_t capacity, size_t size = 36)
{
    // 36 zeroed bytes, of which only offsets 0, 8, 16, 20 and 28 are filled. Every other byte
    // stays 0.
    std::vector<uint8_t> bytes(36, 0);
    // Little-endian: byte i takes bits 8i to 8i+7. For example 4096 at offset 20 gives bytes 00 10
    // 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    };
    put32(0, 0xFFFFFFFF);            // firmware version
    put32(8, type);
    // Width in the low 16 bits and height in the high 16 bits, which shows as 480*272 in the
    // identification.
    put32(16, 480 | (272u << 16));   // width, height
    put32(20, capacity);
    put32(28, 65536);                // GUI RAM
    // Shrinking cuts the answer, as the 35-byte test needs. A size above 36 would pad it with
    // zeros.
    bytes.resize(size);
    return bytes;
}

TEST(DownloadPageSummary, EnglishLinesWithTheCSeriesCaption)
{
    PageFixture f;
    // 3*1048576+5 = 3145733 bytes shows as 3M because only whole mebibytes count. In English, mode
    // 3 ends with the C series caption.
    f.page.ShowResourceSummary(SummaryOf(SampleHeader(1, 3), 3 * 1048576 + 5, 40960));
    EXPECT_EQ(Lines(f.page.SummaryText()), (QStringList{
                                               "tvr display size:480(wide)*272(high) (Pixels)",
                                               "tvr file size:3M Bytes(3145733Bytes)",
                                               "Resource item number:12",
                                               "GUI interface number:4",
                                               "Start GUI interface index by default:65535",
                                               "Module config UART baudrate:115200bps",
                                               "tvr GUI and Ctrl RAM need:40960Bytes",
                                               "Touch Enable  C Series(TaviC)",
                                           }));
}

TEST(DownloadPageSummary, ChineseLinesAndNoCaptionForMode3)
{
    PageFixture f(Edition::Chinese);
    // 1048575 is one byte short of a mebibyte, so it prints 0M. In Chinese, mode 3 adds no caption
    // after the touch text.
    f.page.ShowResourceSummary(SummaryOf(SampleHeader(0, 3), 1048575, 0));
    EXPECT_EQ(Lines(f.page.SummaryText()), (QStringList{
                                               "资源定义显示尺寸:480(宽)*272(高) (像素点)",
                                               "资源文件大小:0M Bytes(1048575Bytes)",
                                               "资源项数量:12",
                                               "GUI界面数量:4",
                                               "默认启动GUI界面索引:65535",
                                               "模块配置UART默认波特率:115200bps",
                                               "资源GUI控件及界面RAM需求:0Bytes",
                                               "触摸禁止",
                                           }));
}

TEST(DownloadPageSummary, LastLineByModeAndEdition)
{
    struct Case {
        Edition edition;
        uint8_t touch, mode;
        const char* last;
    };
    // Modes 0, 1 and 2 each name a series. The unknown mode 7 leaves only the touch text in either
    // edition.
    const Case cases[] = {
        {Edition::Chinese, 1, 0, "触摸使能  大资源模式(Tavi)"},
        {Edition::Chinese, 0, 1, "触摸禁止  小资源模式(TaviMini)"},
        {Edition::Chinese, 1, 2, "触摸使能  大资源模式(TaviH)"},
        {Edition::Chinese, 1, 7, "触摸使能"},
        {Edition::English, 1, 0, "Touch Enable  Basic(Tavi)"},
        {Edition::English, 0, 1, "Touch Disable  Simple(TaviMini)"},
        {Edition::English, 0, 2, "Touch Disable  Enhanced(TaviH)"},
        {Edition::English, 0, 7, "Touch Disable"},
    };
    for (const Case& c : cases) {
        PageFixture f(c.edition);
        f.page.ShowResourceSummary(SummaryOf(SampleHeader(c.touch, c.mode), 100, 0));
        EXPECT_EQ(Lines(f.page.SummaryText()).last(), QString::fromUtf8(c.last)) << int(c.mode);
    }
}

TEST(DownloadPageSummary, LargeUnsignedFieldsNeverPrintNegative)
{
    PageFixture f;
    ResourceFileHeader h = SampleHeader(0, 0);
    // 0x80000000, 3000000000 and 0x90000000 all have the top bit set, and each must print as
    // unsigned. 3000000000 / 1048576 = 2861.02, which shows as 2861M.
    h.baudRate = 0x80000000;
    f.page.ShowResourceSummary(SummaryOf(h, 3000000000u, 0x90000000u));
    const QStringList lines = Lines(f.page.SummaryText());
    EXPECT_EQ(lines[1], "tvr file size:2861M Bytes(3000000000Bytes)");
    EXPECT_EQ(lines[5], "Module config UART baudrate:2147483648bps");
    EXPECT_EQ(lines[6], "tvr GUI and Ctrl RAM need:2415919104Bytes");
}

TEST(DownloadPageSummary, NoFileOpen)
{
    PageFixture zh(Edition::Chinese);
    // A fresh page already shows the no-file text. An empty summary after a loaded one brings that
    // text back.
    EXPECT_EQ(zh.page.SummaryText(), "无资源文件被打开...");  // the empty document at start
    PageFixture en;
    en.page.ShowResourceSummary(SummaryOf(SampleHeader(1, 0), 100, 0));
    en.page.ShowResourceSummary(ResourceSummary{});
    EXPECT_EQ(en.page.SummaryText(), "No resource file opened...");
}

TEST(DownloadPageEnables, MatrixByFileTouchAndMode)
{
    struct Case {
        bool loaded;
        uint8_t touch, mode;
        bool connect, reset, numKeys, online;
    };
    // Mode 0, soft simulation, leaves only the port button. USB (1) needs a loaded file to connect
    // or reset. UART (2) connects without a file, but reset still needs one. Touch disables both
    // number-key buttons.
    const Case cases[] = {
        {true, 0, 0, false, false, false, false},   // soft simulation: only the port button
        {false, 0, 0, false, false, false, false},
        {false, 0, 1, false, false, true, true},    // USB without a file: no connect
        {true, 0, 1, true, true, true, true},
        {true, 1, 1, true, true, false, true},      // touch: no number-key mode
        {false, 0, 2, true, false, true, true},     // UART connects without a file
        {true, 1, 2, true, true, false, true},
    };
    for (const Case& c : cases) {
        PageFixture f;
        f.Push(c.loaded, c.touch, c.mode);
        const std::string at = std::to_string(c.loaded) + "/" + std::to_string(c.touch) + "/" + std::to_string(c.mode);
        EXPECT_EQ(f.page.Button(kBtnConnect).isEnabled(), c.connect) << at;
        EXPECT_EQ(f.page.Button(kBtnResetGui).isEnabled(), c.reset) << at;
        EXPECT_EQ(f.page.Button(kBtnNumKeyOn).isEnabled(), c.numKeys) << at;
        EXPECT_EQ(f.page.Button(kBtnNumKeyOff).isEnabled(), c.numKeys) << at;
        EXPECT_EQ(f.page.Button(kBtnSyncRtc).isEnabled(), c.online) << at;
        EXPECT_EQ(f.page.Button(kBtnUDiskLock).isEnabled(), c.online) << at;
        EXPECT_TRUE(f.page.Button(kBtnOpenClosePort).isEnabled()) << at;
    }
}

TEST(DownloadPageButtons, EachSendsItsRequest)
{
    PageFixture f;
    f.Push(true, 0, 1);
    // Each click records one request, in click order, so the list also checks that no button sends
    // twice.
    for (DownloadButton id : {kBtnResetGui, kBtnNumKeyOn, kBtnNumKeyOff, kBtnSyncRtc, kBtnOpenClosePort})
        f.page.Button(id).click();
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"reset", "numkeys on", "numkeys off", "rtc", "port"}));
}

TEST(DownloadPageModes, CaptionAndHelpPerModeAndEdition)
{
    PageFixture en;
    en.Push(true, 0, 2);
    EXPECT_EQ(en.page.Button(kBtnConnect).text(), "(Module UART port) Connect and program");
    EXPECT_EQ(Lines(en.page.HelpText()),
              (QStringList{"This mode is only valid for TaviMini series display modules，The UART port of the module "
                           "will be used to download the resource file to the module。",
                           "First, power off the module, connect the computer and module (UART port of the module, "
                           "remember TTL level), press the \"Connect and program\", and then power on the module "
                           "within the specified time"}));
    en.Push(true, 0, 1);
    EXPECT_EQ(en.page.Button(kBtnConnect).text(), "(Module USB port) Connect and program");
    EXPECT_TRUE(en.page.HelpText().startsWith("This mode is only valid for TaviMini series display modules，The USB"));

    PageFixture zh(Edition::Chinese);
    zh.Push(true, 0, 2);
    EXPECT_EQ(zh.page.Button(kBtnConnect).text(), "(模块板载UART口)连接并下载资源文件");
    EXPECT_TRUE(zh.page.HelpText().endsWith("按下“下载资源文件按钮”，随后在规定时间内将模块上电..."));
    // Mode 0 changes neither the caption nor the help, so both are still the ones mode 2 set.
    zh.Push(true, 0, 0);  // soft simulation keeps caption and help
    EXPECT_EQ(zh.page.Button(kBtnConnect).text(), "(模块板载UART口)连接并下载资源文件");
    EXPECT_TRUE(zh.page.HelpText().startsWith("该模式仅对TaviMini及TaviC系列显示模块有效"));
}

TEST(DownloadPageConnect, SendsTheModeAndFollowsTheHandshake)
{
    PageFixture f;
    f.Push(false, 0, 2);
    // The connect request carries the current port mode, 2 here, and the progress line shows the
    // request went out.
    f.page.Button(kBtnConnect).click();
    EXPECT_EQ(f.page.ProgressText(), "Send connection command...");
    EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"connect 2"}));
    // Counts 1 through 50 show against the limit of 50. Any higher count, 51 or the view's 255,
    // shows the time-out instead.
    f.page.ShowHandshakeProgress(1);
    EXPECT_EQ(f.page.ProgressText(), "Sending handshake packet check module...(50)1");
    f.page.ShowHandshakeProgress(50);
    EXPECT_EQ(f.page.ProgressText(), "Sending handshake packet check module...(50)50");
    f.page.ShowHandshakeProgress(51);
    EXPECT_EQ(f.page.ProgressText(), "Timer out, please restart...");

    PageFixture zh(Edition::Chinese);
    zh.page.ShowHandshakeProgress(7);
    EXPECT_EQ(zh.page.ProgressText(), "发送握手数据包检测模块...(50)7");
    zh.page.ShowHandshakeProgress(255);  // the view's time-out
    EXPECT_EQ(zh.page.ProgressText(), "超时,请重新开始...");
}

// A connect that ended before the module answered (the port closed under it,
// not open at all, another mode chosen): the counter gives way to the reason,
// in the edition's words, and the buttons are those of the mode without a
// connect.
TEST(DownloadPageConnect, AConnectThatEndedShowsWhy)
{
    struct Case {
        Edition edition;
        ConnectEnd why;
        const char* text;
    };
    const Case cases[] = {
        {Edition::English, ConnectEnd::PortLost, "Port lost, please restart..."},
        {Edition::English, ConnectEnd::PortClosed, "Port closed, please restart..."},
        {Edition::Chinese, ConnectEnd::PortLost, "端口已断开,请重新开始..."},
        {Edition::Chinese, ConnectEnd::PortClosed, "端口已关闭,请重新开始..."},
        {Edition::English, ConnectEnd::PortNotOpen, "Port not open, please open it first..."},
        {Edition::Chinese, ConnectEnd::PortNotOpen, "端口未打开,请先打开端口..."},
        {Edition::English, ConnectEnd::ModeChanged, "Mode changed, please restart..."},
        {Edition::Chinese, ConnectEnd::ModeChanged, "模式已改变,请重新开始..."},
    };
    for (const Case& c : cases) {
        PageFixture f(c.edition);
        // Phase 1 is pushed with UART mode, so the connect starts from an active port state before
        // the handshake counter runs.
        f.Push(true, 0, 2, 1);
        f.page.Button(kBtnConnect).click();
        f.page.ShowHandshakeProgress(16);
        f.page.ShowConnectEnded(c.why);
        EXPECT_EQ(f.page.ProgressText(), QString::fromUtf8(c.text));
        // After the end reason, every one of these seven buttons is enabled again, whatever the
        // reason and the edition.
        for (DownloadButton id : {kBtnConnect, kBtnResetGui, kBtnNumKeyOn, kBtnNumKeyOff, kBtnSyncRtc,
                                  kBtnOpenClosePort, kBtnUDiskLock})
            EXPECT_TRUE(f.page.Button(id).isEnabled()) << c.text << " " << int(id);
    }
}

// "Erase Memmory..." only when the view sent the erase: it refuses an answer
// it did not ask for, one after the UART's time-out and one during a download.
TEST(DownloadPageAnswer, TheEraseTextFollowsTheViewsAnswer)
{
    // Each entry pairs the view's answer to the erase request with whether the erase text should
    // follow.
    const std::pair<PanelAnswer, bool> answers[] = {
        {PanelAnswer{true, true}, true},
        {PanelAnswer{}, false},            // refused
        {PanelAnswer{true, false}, false}, // taken, but the file could not be read
    };
    for (const auto& [answer, erases] : answers) {
        PageFixture f;
        f.OpenFile(4096);
        f.page.ShowHandshakeProgress(16);
        f.commands.eraseAnswer = answer;
        // Type 0xAAAA0000 is the C series, which returns 1 when the erase goes ahead. Any other
        // answer from the view returns kNoErase.
        EXPECT_EQ(f.page.OnHandshakeAnswer(Answer(0xAAAA0000, 4096)), erases ? 1 : kNoErase);
        // The erase request goes out in every case; only the view's answer decides what the page
        // shows next.
        EXPECT_EQ(f.commands.sent, (std::vector<std::string>{"erase c"})) << "asked for";
        // Without an accepted erase, the progress line keeps the handshake counter as it stood at
        // 16.
        EXPECT_EQ(f.page.ProgressText(), erases ? "Erase Memmory..." : "Sending handshake packet check module...(50)16");
        EXPECT_TRUE(f.page.HelpText().startsWith("Module connected")) << "the identification is shown in any case";
    }
}

TEST(DownloadPageAnswer, ShorterThan36BytesIsIgnored)
{
    PageFixture f;
    f.OpenFile(10);
    f.page.SetPortMode(1, 1);
    const QString help = f.page.HelpText();
    // One byte short of 36, the answer is dropped whole. The help stays the same, no answer is
    // stored and nothing is sent.
    EXPECT_EQ(f.page.OnHandshakeAnswer(Answer(0xAAAA10CC, 1000, 35)), kNoErase);
    EXPECT_EQ(f.page.HelpText(), help);
    EXPECT_FALSE(f.page.LastAnswer().has_value());
    EXPECT_TRUE(f.commands.sent.empty());
}

TEST(DownloadPageAnswer, SeriesAndModelFromTheModuleType)
{
    struct Case {
        uint32_t type;
        const char* model;
        const char* erase;
        uint8_t result;
    };
    // The high 16 bits choose the series. 0xAAAA is the C series, which requests "erase c" and
    // returns 1. 0xBBBB and any other value request "erase other" and return 0. The low halves
    // 4300, 700 and 3500 show in the model as 043, 007 and 035.
    const Case cases[] = {
        {0xAAAA0000u | 4300, "TaviC043 ", "erase c", 1},
        {0xBBBB0000u | 700, "TaviH007Mini ", "erase other", 0},
        {0x12340000u | 3500, "TaviMini035 ", "erase other", 0},
    };
    for (const Case& c : cases) {
        PageFixture f;
        f.OpenFile(1000);
        EXPECT_EQ(f.page.OnHandshakeAnswer(Answer(c.type, 1000)), c.result);
        EXPECT_EQ(Lines(f.page.HelpText())[1], QStringLiteral("Module Type:") + c.model);
        EXPECT_EQ(f.commands.sent, (std::vector<std::string>{c.erase}));
    }
}

TEST(DownloadPageAnswer, IdentificationTextBothEditions)
{
    PageFixture en;
    en.OpenFile(1);
    // Version 0xFFFFFFFF and the capacity print unsigned. The final empty element comes from the
    // newline that ends the text.
    en.page.OnHandshakeAnswer(Answer(0xAAAA0000u | 4300, 16777216));
    EXPECT_EQ(Lines(en.page.HelpText()), (QStringList{"Module connected,communication ok...", "Module Type:TaviC043 ",
                                                      "Soft version:Ver4294967295", "Pad Piexls:480*272",
                                                      "Memmory:16777216 bytes", "RAM usage of graphic system:65536Bytes",
                                                      ""}));
    PageFixture zh(Edition::Chinese);
    zh.OpenFile(1);
    zh.page.OnHandshakeAnswer(Answer(0x12340000u | 3500, 3000000000u));
    EXPECT_EQ(Lines(zh.page.HelpText()),
              (QStringList{"模块已连接，通迅正常...", "模块型号:TaviMini035 ", "固件版本:Ver4294967295",
                           "屏幕点数:480*272", "容量:3000000000 bytes", "GUI控件及界面RAM大小:65536Bytes", ""}));
}

TEST(DownloadPageAnswer, CapacityCheck)
{
    PageFixture fits;
    fits.OpenFile(4096);
    // A file exactly as large as the capacity, 4096 against 4096, fits.
    EXPECT_EQ(fits.page.OnHandshakeAnswer(Answer(0x12340000, 4096)), 0);
    EXPECT_EQ(fits.page.ProgressText(), "Erase Memmory...");
    EXPECT_EQ(fits.commands.sent, (std::vector<std::string>{"erase other"}));

    PageFixture tooLarge(Edition::Chinese);
    tooLarge.OpenFile(4097);
    // One byte over the capacity is refused before any erase is requested.
    EXPECT_EQ(tooLarge.page.OnHandshakeAnswer(Answer(0xAAAA0000, 4096)), kNoErase);
    EXPECT_EQ(tooLarge.page.ProgressText(), "资源文件大于模块容量!");
    EXPECT_TRUE(tooLarge.commands.sent.empty());

    PageFixture noFile(Edition::Chinese);
    // No file was opened, so the answer is refused with its own message and nothing is sent.
    EXPECT_EQ(noFile.page.OnHandshakeAnswer(Answer(0xAAAA0000, 4096)), kNoErase);
    EXPECT_EQ(noFile.page.ProgressText(), "无资源文件打开!");
    EXPECT_TRUE(noFile.commands.sent.empty());
}

TEST(DownloadPageAnswer, HelpKeepsTheIdentificationWhileErasingAndWriting)
{
    PageFixture f;
    f.OpenFile(10);
    f.Push(true, 0, 1, 1);
    f.page.OnHandshakeAnswer(Answer(0xBBBB0000u | 700, 100));
    const QString identification = f.page.HelpText();
    // Phases 2 and 3, erasing and writing, keep the identification in the help. Phase 0 brings
    // back the mode's help text.
    f.page.SetPortMode(1, 2);
    f.page.SetPortMode(1, 3);
    EXPECT_EQ(f.page.HelpText(), identification);
    f.page.SetPortMode(1, 0);
    EXPECT_TRUE(f.page.HelpText().startsWith("This mode is only valid"));
}

TEST(DownloadPageWrite, ProgressInKibibytesThenDone)
{
    PageFixture en;
    en.OpenFile(5000);
    // Progress is written / 1024, rounded down: 1023 gives 0 and 4999 gives 4. Reaching the file
    // size exactly, 5000, shows the done text instead of a count.
    const std::pair<uint32_t, const char*> steps[] = {
        {0, "Data programming...0"},    {1023, "Data programming...0"}, {4096, "Data programming...4"},
        {4999, "Data programming...4"}, {5000, "tvr file programm done"},
    };
    for (const auto& [written, text] : steps) {
        en.page.ShowWriteProgress(written);
        EXPECT_EQ(en.page.ProgressText(), text) << written;
    }
    PageFixture zh(Edition::Chinese);
    // 3073 bytes: 3072 written shows 3, and only the final byte switches to done.
    zh.OpenFile(3 * 1024 + 1);
    zh.page.ShowWriteProgress(3 * 1024);
    EXPECT_EQ(zh.page.ProgressText(), "数据写入中...3");
    zh.page.ShowWriteProgress(3 * 1024 + 1);
    EXPECT_EQ(zh.page.ProgressText(), "数据写入完成");
}

// Committed text, as an input method hands it over (keys carry Latin-1 only).
void Commit(PasswordEntry& entry, const QString& text)
{
    // The text arrives through an input method commit rather than key events, so it can carry
    // characters outside Latin-1.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&entry, &event);
}

bool Wiped(std::span<const char16_t> units)
{
    return std::all_of(units.begin(), units.end(), [](char16_t u) { return u == 0; });
}

// The entry edits at its end, keeps at most 8 UTF-16 units, never splits a
// character, and wipes what Backspace takes.
TEST(PasswordEntry, EditsAtItsEndWithinEightUnits)
{
    EnsureQtApp();
    PasswordEntry entry;
    // Copies the entry's current UTF-16 units, so tests compare against a u"" literal.
    const auto text = [&] { return std::u16string(entry.Text().begin(), entry.Text().end()); };
    QTest::keyClicks(&entry, "abc");
    QTest::keyClick(&entry, Qt::Key_Backspace);
    EXPECT_EQ(text(), u"ab");
    // Index 2 held the 'c' that Backspace removed; the slot must now be 0, not just past the end.
    EXPECT_EQ(entry.Storage()[2], 0) << "what Backspace took is wiped";
    QTest::keyClick(&entry, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text(), u"ab") << "a shortcut types nothing";

    // Nine digits are pasted after "ab", but only six more units fit within eight, and the rest is
    // dropped.
    QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));
    QTest::keyClick(&entry, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), u"ab123456");
    Commit(entry, QStringLiteral("x"));
    EXPECT_EQ(text(), u"ab123456") << "full";

    entry.Clear();
    EXPECT_TRUE(Wiped(entry.Storage()));
    const QString beyondBmp = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two units
    // 7 units plus a 2-unit pair makes 9. The pair does not fit, so it is dropped whole rather
    // than split.
    Commit(entry, QStringLiteral("1234567") + beyondBmp);
    EXPECT_EQ(text(), u"1234567") << "a character that does not fit whole is dropped";
    // Backspace leaves 6 units, so the pair now fits at 8. The shown text has 7 masks because it
    // shows one mask per character, not per unit.
    QTest::keyClick(&entry, Qt::Key_Backspace);
    Commit(entry, beyondBmp);
    EXPECT_EQ(entry.Text().size(), 8u);
    EXPECT_EQ(entry.ShownText().size(), 7);
    QTest::keyClick(&entry, Qt::Key_Backspace);
    EXPECT_EQ(text(), u"123456") << "Backspace takes the whole character";
}

// Enter, Escape and Tab are the dialog's.
TEST(PasswordEntry, KeysItDoesNotTakeGoOn)
{
    EnsureQtApp();
    PasswordEntry entry;
    // Each key is sent with its usual text. It must stay unaccepted so the event goes on to the
    // dialog, and the entry must stay empty.
    for (const auto& [key, text] : {std::pair{Qt::Key_Return, "\r"}, {Qt::Key_Escape, "\x1b"}, {Qt::Key_Tab, "\t"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&entry, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
    }
    EXPECT_TRUE(entry.IsEmpty());
}

// USB mode with a loaded file enables the lock button. The click then creates the modeless dialog
// and shows it.
struct UDiskFixture : PageFixture {
    explicit UDiskFixture(Edition edition = Edition::English) : PageFixture(edition)
    {
        Push(true, 0, 1);
        page.Button(kBtnUDiskLock).click();
    }
    CUDiskLockDlg& Dialog() { return *page.UDiskDlg(); }
    PasswordEntry& Entry() { return Dialog().Entry(); }
    // Clears first so each password starts fresh, commits it whole, then presses the named button.
    void Type(const QString& text, const char* button)
    {
        Entry().Clear();
        Commit(Entry(), text);
        ClickButton(Dialog(), button);
    }
};

TEST(UDiskLockDlg, ModelessMaskedAndEightCharactersAtMost)
{
    UDiskFixture f;
    ASSERT_NE(f.page.UDiskDlg(), nullptr);
    EXPECT_TRUE(f.Dialog().Shown());
    EXPECT_FALSE(f.Dialog().isModal());
    EXPECT_EQ(f.Dialog().windowTitle(), "Lock/Unlock Module U Disk");
    // Nine typed digits keep only the first eight.
    QTest::keyClicks(&f.Entry(), "123456789");
    EXPECT_EQ(std::u16string(f.Entry().Text().begin(), f.Entry().Text().end()), u"12345678");
    const QString shown = f.Entry().ShownText();
    EXPECT_EQ(shown.size(), 8);
    EXPECT_FALSE(shown.contains(QLatin1Char('1'))) << "a mask character per character";
    EXPECT_TRUE(f.Entry().inputMethodHints() & Qt::ImhHiddenText);
    // The hidden-text hint and an empty surrounding text keep the password out of what an input
    // method can read.
    EXPECT_EQ(f.Entry().inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
}

TEST(UDiskLockDlg, PasswordCountedInGbkBytes)
{
    UDiskFixture f;
    // Four double-byte characters make exactly the 8 bytes needed. The command carries those bytes
    // in hex, as it does for the ASCII digits next.
    f.Type(QString::fromUtf8("密码字符"), "lock");  // 4 double-byte characters
    f.Type("12345678", "unlock");
    EXPECT_EQ(f.commands.sent,
              (std::vector<std::string>{"udisk lock C3DCC2EBD7D6B7FB", "udisk unlock 3132333435363738"}));
    EXPECT_TRUE(f.dialogs.runs.empty());

    // Refused in turn: 7 bytes, 10 bytes, nothing, and text with a character that has no GBK form.
    // Each raises the 8-byte message.
    for (const char* refused : {"1234567", "密码字符号", "", "1234567\xED\x95\x9C"}) { // the last: Hangul, no GBK form
        f.Type(QString::fromUtf8(refused), "lock");
        EXPECT_EQ(f.dialogs.runs.back().text, "Please enter 8 bytes of password!") << refused;
    }
    // Still the two commands from before: a refused entry never resends the last accepted
    // password.
    EXPECT_EQ(f.commands.sent.size(), 2u);  // a refusal sends no earlier password
    EXPECT_TRUE(f.Dialog().Shown());
}

// The typed password does not outlive the dialog on the screen, whichever way
// it is hidden: the entry's buffer is wiped.
TEST(UDiskLockDlg, HidingWipesThePassword)
{
    UDiskFixture f;
    // Four ways to hide the dialog: the exit button, Escape in the entry, close(), and a second
    // press of the page's button.
    const std::function<void()> hides[] = {
        [&] { ClickButton(f.Dialog(), "exit"); },
        [&] { QTest::keyClick(&f.Entry(), Qt::Key_Escape); },
        [&] { f.Dialog().close(); },
        [&] { f.page.Button(kBtnUDiskLock).click(); },
    };
    for (size_t k = 0; k < std::size(hides); ++k) {
        f.Type("12345678", "lock");
        ASSERT_TRUE(f.Dialog().Shown());
        // The password survives the lock command while the dialog stays shown, so the user can
        // retry.
        EXPECT_EQ(f.Entry().Text().size(), 8u) << k;  // kept while shown, for a retry
        hides[k]();
        ASSERT_FALSE(f.Dialog().Shown()) << k;
        EXPECT_TRUE(f.Entry().IsEmpty()) << k;
        EXPECT_TRUE(Wiped(f.Entry().Storage())) << k;
        // Showing the dialog again finds the entry still empty.
        f.page.Button(kBtnUDiskLock).click();
        EXPECT_TRUE(f.Entry().IsEmpty()) << k;
    }
    // One lock command per round, one round for each way of hiding.
    EXPECT_EQ(f.commands.sent.size(), std::size(hides));
}

// Shown again after the user had moved to a button, the dialog gives the
// password entry the focus, so typing lands there.
TEST(UDiskLockDlg, EveryShowFocusesThePasswordEntry)
{
    UDiskFixture f;
    QApplication::setActiveWindow(&f.Dialog());
    EXPECT_EQ(QApplication::focusWidget(), &f.Entry()) << "the first show";
    const std::function<void()> hides[] = {
        [&] { ClickButton(f.Dialog(), "exit"); },
        [&] { f.page.Button(kBtnUDiskLock).click(); },
    };
    for (const auto& hide : hides) {
        // Focus is moved to a button first, so the check shows that showing the dialog again moves
        // it back to the entry.
        f.Dialog().findChild<QPushButton*>("unlock")->setFocus();
        ASSERT_EQ(f.Dialog().focusWidget(), f.Dialog().findChild<QPushButton*>("unlock"));
        hide();
        f.page.Button(kBtnUDiskLock).click();
        QApplication::setActiveWindow(&f.Dialog());
        EXPECT_EQ(f.Dialog().focusWidget(), &f.Entry());
        EXPECT_EQ(QApplication::focusWidget(), &f.Entry());
        // Keys go to whatever widget has focus, which proves that typing reaches the entry.
        QTest::keyClicks(QApplication::focusWidget(), "abc");
        EXPECT_EQ(f.Entry().Text().size(), 3u) << "typing reaches the entry";
    }
}

TEST(UDiskLockDlg, ChineseRefusal)
{
    UDiskFixture f(Edition::Chinese);
    f.Type("1234567", "unlock");
    ASSERT_EQ(f.dialogs.runs.size(), 1u);
    EXPECT_EQ(f.dialogs.runs[0].text, "请输入8个字节密码字符!");
    EXPECT_TRUE(f.commands.sent.empty());
}

// However the dialog was hidden, one press of the page's button shows it again.
TEST(UDiskLockDlg, ShownFlagIsTheRealVisibility)
{
    UDiskFixture f;
    // The fixture already showed the dialog, so this first press hides it.
    f.page.Button(kBtnUDiskLock).click();
    EXPECT_FALSE(f.Dialog().Shown());
    f.page.Button(kBtnUDiskLock).click();
    ASSERT_TRUE(f.Dialog().Shown());

    ClickButton(f.Dialog(), "exit");
    EXPECT_FALSE(f.Dialog().Shown());
    f.page.Button(kBtnUDiskLock).click();
    ASSERT_TRUE(f.Dialog().Shown());

    QTest::keyClick(&f.Dialog(), Qt::Key_Escape);
    EXPECT_FALSE(f.Dialog().Shown());
    f.page.Button(kBtnUDiskLock).click();
    ASSERT_TRUE(f.Dialog().Shown());

    f.Dialog().close();  // the close box
    EXPECT_FALSE(f.Dialog().Shown());
    f.page.Button(kBtnUDiskLock).click();
    EXPECT_TRUE(f.Dialog().Shown());
}

} // namespace
} // namespace tavi::test
