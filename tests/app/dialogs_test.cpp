// The small dialogs, shown and driven (never exec()).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/mem_cache_dlg.h"
#include "app/msg_dlg.h"
#include "app/res_update_prompt_dlg.h"
#include "app/serial_config_dlg.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// The device list every serial fixture hands the dialog. Only index 2, /dev/ttyUSB0, carries a
// description, which the two-column test reads back. The port tests select by index: 2 is
// /dev/ttyUSB0 and 3 is /dev/ttyACM0.
const std::vector<SerialPortEntry> kDevices = {
    {"/dev/ttyS0", ""}, {"/dev/ttyS1", ""}, {"/dev/ttyUSB0", "FTDI FT232R USB UART (0403:6001)"}, {"/dev/ttyACM0", ""}};

// Precondition: the dialog has a child combo box with this object name ("port" or "baud" here),
// because the pointer findChild returns is dereferenced directly.
QComboBox& Combo(QDialog& dialog, const char* name)
{
    return *dialog.findChild<QComboBox*>(QString::fromLatin1(name));
}

// findChildren searches recursively, so labels nested in layouts or group boxes are included too.
// Tests can then look for a text without knowing where it sits.
QStringList LabelTexts(QDialog& dialog)
{
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// The UI language follows the edition: Chinese for the Chinese edition and English for any other.
// Any message box the dialog raises goes through the messages runner instead of a real modal box,
// so tests read its text and button from messages.runs.
struct SerialFixture {
    explicit SerialFixture(const QString& port, int baud, Edition edition = Edition::English)
        : dialog({edition, edition == Edition::Chinese ? UiLanguage::Chinese : UiLanguage::English}, port, baud,
                 kDevices, nullptr, messages.Runner())
    {
        // Shown so that isVisible() means something: an accepted OK hides the dialog, and a
        // refused OK leaves it visible.
        dialog.show();
    }

    // Declared before dialog so it is constructed first, because members are built in declaration
    // order and the dialog's initializer already takes messages.Runner().
    DialogScript messages;
    CSerialConfigDlg dialog;
};

TEST(SerialConfigDlg, InitialSelection)
{
    EnsureQtApp();
    SerialFixture chosen("/dev/ttyUSB0", 115200);
    EXPECT_EQ(Combo(chosen.dialog, "port").currentText(), "/dev/ttyUSB0");
    EXPECT_EQ(Combo(chosen.dialog, "baud").currentText(), "115200");

    // 4800 is not one of the listed rates, and there is no port. Neither combo falls back to its
    // first entry; both report index -1.
    SerialFixture none(QString(), 4800);  // no port, a rate not in the list
    EXPECT_EQ(Combo(none.dialog, "port").currentIndex(), -1);
    EXPECT_TRUE(Combo(none.dialog, "port").currentText().isEmpty());
    EXPECT_EQ(Combo(none.dialog, "baud").currentIndex(), -1);

    // kDevices has four entries, so the unlisted configured path makes five, and it becomes the
    // current entry.
    SerialFixture pty("/dev/pts/7", 9600);  // a configured path that is not listed is offered
    EXPECT_EQ(size_t(Combo(pty.dialog, "port").count()), kDevices.size() + 1);
    EXPECT_EQ(Combo(pty.dialog, "port").currentText(), "/dev/pts/7");
}

// The list shows what each device is beside its path; the field takes the path.
TEST(SerialConfigDlg, PortListShowsWhatEachDeviceIs)
{
    EnsureQtApp();
    SerialFixture f(QString(), 9600);
    QComboBox& ports = Combo(f.dialog, "port");
    // Column 0 holds the path and column 1 the description. index(2, 1) is therefore the
    // description beside /dev/ttyUSB0.
    ASSERT_EQ(ports.model()->columnCount(), 2);
    EXPECT_EQ(ports.model()->index(2, 1).data().toString(), "FTDI FT232R USB UART (0403:6001)");
    // Selecting row 2 puts only column 0, the path, into the combo's text.
    ports.setCurrentIndex(2);
    EXPECT_EQ(ports.currentText(), "/dev/ttyUSB0");
}

TEST(SerialConfigDlg, BaudListInOrder)
{
    EnsureQtApp();
    SerialFixture f(QString(), 9600);
    QStringList rates;
    // Reads every entry in list order. The comparison is exact, which is why 4800 in other tests
    // leaves the baud combo unselected.
    for (int i = 0; i < Combo(f.dialog, "baud").count(); ++i) {
        rates << Combo(f.dialog, "baud").itemText(i);
    }
    EXPECT_EQ(rates, (QStringList{"9600", "14400", "19200", "38400", "56000", "57600", "115200", "128000",
                                  "256000"}));
}

TEST(SerialConfigDlg, RefusesUntilPortAndBaudAreChosenThenReturnsThem)
{
    EnsureQtApp();
    // Starts with neither value chosen. Each OK press checks the port first, then the baud rate,
    // and raises one message per refusal while the dialog stays open.
    SerialFixture f(QString(), 4800);
    ClickButton(f.dialog, "ok");
    ASSERT_EQ(f.messages.runs.size(), 1u);
    EXPECT_EQ(f.messages.runs[0].text, "Please choose the correct port number first.");
    EXPECT_EQ(f.messages.runs[0].button, "OK");
    EXPECT_TRUE(f.dialog.isVisible());

    Combo(f.dialog, "port").setCurrentIndex(2);
    ClickButton(f.dialog, "ok");
    ASSERT_EQ(f.messages.runs.size(), 2u);
    EXPECT_EQ(f.messages.runs[1].text, "Please choose the appropriate baud rate first.");
    EXPECT_TRUE(f.dialog.isVisible());

    // Index 6 of the rate list is 115200.
    Combo(f.dialog, "baud").setCurrentIndex(6);
    ClickButton(f.dialog, "ok");
    // The count stays at 2: this press raised no message. The dialog accepts and hides, and Port()
    // and Baud() now report the selections.
    EXPECT_EQ(f.messages.runs.size(), 2u);
    EXPECT_FALSE(f.dialog.isVisible());
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.dialog.Port(), "/dev/ttyUSB0");
    EXPECT_EQ(f.dialog.Baud(), 115200);
}

TEST(SerialConfigDlg, ChineseMessages)
{
    EnsureQtApp();
    // Baud 0 is not in the list, so no rate is selected. The first OK is refused for the port. A
    // typed path then passes the port check, so the second OK is refused for the baud rate.
    SerialFixture f(QString(), 0, Edition::Chinese);
    EXPECT_EQ(f.dialog.windowTitle(), "串口配置");
    ClickButton(f.dialog, "ok");
    Combo(f.dialog, "port").lineEdit()->setText("/dev/ttyS1");
    ClickButton(f.dialog, "ok");
    ASSERT_EQ(f.messages.runs.size(), 2u);
    EXPECT_EQ(f.messages.runs[0].text, "请先择正确的端口号");
    EXPECT_EQ(f.messages.runs[1].text, "请先择合适的波特率");
    EXPECT_EQ(f.messages.runs[1].button, "确定");
}

TEST(SerialConfigDlg, TypedPathIsAccepted)
{
    EnsureQtApp();
    SerialFixture f("/dev/ttyS0", 57600);
    // The surrounding spaces are gone in Port(). The baud rate stays at the constructor's 57600
    // because nothing changed it.
    Combo(f.dialog, "port").lineEdit()->setText("  /dev/pts/3 ");
    ClickButton(f.dialog, "ok");
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.dialog.Port(), "/dev/pts/3");
    EXPECT_EQ(f.dialog.Baud(), 57600);
}

// What is typed and confirmed with Return is the path, however it begins like
// a listed entry or the path used before: the field completes nothing.
TEST(SerialConfigDlg, TypedPathAndReturnTakeThePathAsTyped)
{
    EnsureQtApp();
    struct Case {
        const char* earlier;  // the configured path, offered in the list
        const char* typed;
    };
    const Case cases[] = {
        {"/dev/pts/17", "/dev/pts/1"},  // a prefix of the path used before
        {"/dev/pts/17", "/dev/pts"},    // the folder of the path used before
        {"/dev/ttyS0", "/dev/ttyusb0"}, // a listed path in other case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SerialFixture f(QString::fromLatin1(c.earlier), 9600);
        QLineEdit& field = *Combo(f.dialog, "port").lineEdit();
        // Activating the window lets the focus and the simulated keys land in the field the way a
        // user's typing would.
        QApplication::setActiveWindow(&f.dialog); // typed into the focused field, as a user does
        field.setFocus();
        // Clears the configured path the dialog put into the field, so the field holds only what
        // is typed next.
        field.clear();
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClicks(&field, typed);
        // Checked before Return, so any completion that altered the text would show here rather
        // than in Port().
        EXPECT_EQ(field.text(), typed);
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
        EXPECT_EQ(f.dialog.Port(), typed);
        // Return accepted the typed path without any refusal message.
        EXPECT_TRUE(f.messages.runs.empty());
    }
}

TEST(SerialConfigDlg, CancelKeepsTheCallersValues)
{
    EnsureQtApp();
    SerialFixture f("/dev/ttyS0", 9600);
    // Both selections change before Cancel, yet Port() and Baud() still give the constructor's
    // values. The selections are taken only on accept.
    Combo(f.dialog, "port").setCurrentIndex(3);
    Combo(f.dialog, "baud").setCurrentIndex(8);
    ClickButton(f.dialog, "cancel");
    EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
    EXPECT_EQ(f.dialog.Port(), "/dev/ttyS0");
    EXPECT_EQ(f.dialog.Baud(), 9600);
}

TEST(SerialConfigDlg, TextsVerbatim)
{
    EnsureQtApp();
    SerialFixture f(QString(), 9600);
    const QStringList labels = LabelTexts(f.dialog);
    EXPECT_TRUE(labels.contains("Sel Sieral Port:"));
    EXPECT_TRUE(labels.contains("Baud rate:"));
    // filter() matches substrings, so each check asserts that exactly one label contains that part
    // of the note.
    EXPECT_TRUE(labels.filter("Note:").size() == 1);
    EXPECT_TRUE(labels.filter("  After modifying the port configuration, you need to re open the port to take effect!!")
                    .size() == 1);
}

// The fixture does not show the dialog; each test sets its prompt and buttons first, then shows it
// itself.
struct MsgFixture {
    explicit MsgFixture(Edition edition = Edition::English)
        : dialog({edition, edition == Edition::Chinese ? UiLanguage::Chinese : UiLanguage::English})
    {
    }
    CMsgDlg dialog;
};

TEST(MsgDlg, WithoutThirdButtonOkAndCancel)
{
    EnsureQtApp();
    MsgFixture ok;
    ok.dialog.SetPrompt("Copy?");
    ok.dialog.show();
    // button3 exists even when no third button was asked for. Here it stays hidden and disabled.
    auto* third = ok.dialog.findChild<QPushButton*>("button3");
    EXPECT_FALSE(third->isVisible());
    EXPECT_FALSE(third->isEnabled());
    ClickButton(ok.dialog, "ok");
    EXPECT_EQ(ok.dialog.result(), QDialog::Accepted);
    // Result() is 0 for OK, against 1 for the third button. Both buttons accept, so only Result()
    // tells them apart.
    EXPECT_EQ(ok.dialog.Result(), 0);

    MsgFixture cancel;
    cancel.dialog.show();
    ClickButton(cancel.dialog, "cancel");
    EXPECT_EQ(cancel.dialog.result(), QDialog::Rejected);
}

TEST(MsgDlg, ThirdButtonClosesWithOkAndResultOne)
{
    EnsureQtApp();
    MsgFixture f(Edition::Chinese);
    f.dialog.SetPrompt("复制?");
    // A yes/no question is built here from the third button as yes and the OK button, recaptioned,
    // as no.
    f.dialog.ShowThirdButton("是");
    f.dialog.UseOkCaption("否");
    f.dialog.show();
    auto* third = f.dialog.findChild<QPushButton*>("button3");
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(third->text(), "是");
    EXPECT_EQ(f.dialog.findChild<QPushButton*>("ok")->text(), "否");
    EXPECT_EQ(f.dialog.windowTitle(), "对话");
    third->click();
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    // The third button also accepts, and Result() 1 marks it.
    EXPECT_EQ(f.dialog.Result(), 1);
}

TEST(MsgDlg, OkCaptionDefaultsToTheEditionsText)
{
    EnsureQtApp();
    CMsgDlg english({Edition::English, UiLanguage::English});
    english.UseOkCaption();
    EXPECT_EQ(english.findChild<QPushButton*>("ok")->text(), "OK");
    // The edition is Chinese but the UI language is English. The default OK caption still comes
    // out Chinese, so it follows the edition.
    CMsgDlg chinese({Edition::Chinese, UiLanguage::English});  // code texts follow the edition
    chinese.UseOkCaption();
    EXPECT_EQ(chinese.findChild<QPushButton*>("ok")->text(), "确定");
}

TEST(MemCacheDlg, ChoiceAndCancel)
{
    EnsureQtApp();
    CMemCacheDlg plain({Edition::English, UiLanguage::English});
    plain.show();
    // "notUse" is checked from the start, so OK without touching anything gives Choice() 0.
    EXPECT_TRUE(plain.findChild<QRadioButton*>("notUse")->isChecked());
    ClickButton(plain, "ok");
    EXPECT_EQ(plain.result(), QDialog::Accepted);
    EXPECT_EQ(plain.Choice(), 0);

    CMemCacheDlg use({Edition::English, UiLanguage::English});
    use.show();
    use.findChild<QRadioButton*>("use")->click();
    ClickButton(use, "ok");
    EXPECT_EQ(use.Choice(), 1);

    CMemCacheDlg cancelled({Edition::Chinese, UiLanguage::Chinese});
    cancelled.show();
    EXPECT_EQ(cancelled.windowTitle(), "资源文件缓冲内存选择");
    // "use" is checked before Cancel, yet Choice() stays 0. Only an accepted dialog reports the
    // radio state.
    cancelled.findChild<QRadioButton*>("use")->click();
    ClickButton(cancelled, "cancel");
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(cancelled.Choice(), 0);
}

TEST(ResUpdatePromptDlg, TextsAndButtons)
{
    EnsureQtApp();
    CResUpdatePromptDlg dialog({Edition::Chinese, UiLanguage::Chinese});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "资源文件更新提示!");
    // The leading spaces belong to the label's text, so the comparison is verbatim.
    EXPECT_TRUE(LabelTexts(dialog).contains("    取消则忽略本次提示。"));
    ClickButton(dialog, "cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
} // namespace tavi::test
