// How the dialogs and message boxes sit on the screen: wide enough for their
// whole title in both editions, with the dialog buttons only, centred on the
// window they belong to, or on the screen before the main window is shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/about_dlg.h"
#include "app/app_main_frame.h"
#include "app/dialog_frame.h"
#include "app/mem_cache_dlg.h"
#include "app/msg_dlg.h"
#include "app/res_update_prompt_dlg.h"
#include "app/serial_config_dlg.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

constexpr AppLocale kEnglish{Edition::English, UiLanguage::English};
constexpr AppLocale kChinese{Edition::Chinese, UiLanguage::Chinese};

std::unique_ptr<QDialog> MessageBox(const AppLocale& locale)
{
    return std::make_unique<QMessageBox>(QMessageBox::NoIcon, DocumentField(locale, kDocTitle),
                                         QStringLiteral("OK"), QMessageBox::Ok);
}

// Runs the dialog as the program does, looks at it once it is up, and closes it.
void ExecAndLook(QDialog& dialog, const std::function<void()>& look)
{
    QTimer::singleShot(0, &dialog, [&] {
        look();
        dialog.reject();
    });
    ExecDialog(dialog);
}

TEST(DialogFrame, EveryDialogIsWideEnoughForItsTitleWithDialogButtonsOnly)
{
    EnsureQtApp();
    using Make = std::function<std::unique_ptr<QDialog>(const AppLocale&)>;
    const struct {
        const char* name;
        Make make;
    } dialogs[] = {
        {"message box", MessageBox},
        {"about", [](const AppLocale& l) { return std::make_unique<CAboutDlg>(l); }},
        {"memory cache", [](const AppLocale& l) { return std::make_unique<CMemCacheDlg>(l); }},
        {"update prompt", [](const AppLocale& l) { return std::make_unique<CResUpdatePromptDlg>(l); }},
        {"message dialog", [](const AppLocale& l) { return std::make_unique<CMsgDlg>(l); }},
        {"serial config", [](const AppLocale& l) {
             return std::make_unique<CSerialConfigDlg>(l, QString(), 9600, std::vector<SerialPortEntry>{});
         }},
    };
    for (const auto& d : dialogs) {
        for (const AppLocale& locale : {kEnglish, kChinese}) {
            SCOPED_TRACE(std::string(d.name) + (locale.edition == Edition::Chinese ? " zh" : " en"));
            std::unique_ptr<QDialog> dialog = d.make(locale);
            QSize shown;
            Qt::WindowFlags flags;
            ExecAndLook(*dialog, [&] {
                shown = dialog->size();
                flags = dialog->windowFlags();
            });
            EXPECT_GE(shown.width(), DialogTitleWidth(dialog->windowTitle()));
            EXPECT_GT(shown.height(), 0);
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
            EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
            EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        }
    }
}

// Titles that a fixed width cut: the program's name and the memory-cache title.
TEST(DialogFrame, TitleWidthGrowsWithTheTitle)
{
    EnsureQtApp();
    EXPECT_GT(DialogTitleWidth(QStringLiteral("资源文件缓冲内存选择")), DialogTitleWidth(QStringLiteral("资源")));
    EXPECT_GT(DialogTitleWidth(QStringLiteral("Tavi_Simulate")), 123);
}

TEST(DialogFrame, CentredOnTheShownWindowElseOnTheScreen)
{
    EnsureQtApp();
    QWidget window;
    window.setGeometry(40, 60, 500, 360);
    EXPECT_EQ(DialogParent(&window), nullptr) << "not shown yet";

    auto centreOf = [](QWidget* parent) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavi_Simulate"), QStringLiteral("text"),
                        QMessageBox::Ok, parent);
        QPoint centre;
        ExecAndLook(box, [&] { centre = box.frameGeometry().center(); });
        return centre;
    };
    const QPoint onScreen = centreOf(DialogParent(&window));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((onScreen - screenCentre).manhattanLength(), 2);

    window.show();
    EXPECT_EQ(DialogParent(&window), &window);
    const QPoint onWindow = centreOf(DialogParent(&window));
    EXPECT_LE((onWindow - window.frameGeometry().center()).manhattanLength(), 2);
}

// A file named at start-up that cannot be read: the box comes before the
// window, in the middle of the screen; later ones belong to the window.
TEST(DialogFrame, TheStartUpBoxHasNoWindowToSitOn)
{
    AppHarness failing;
    failing.failing = {"/srv/res/a.tvr"};
    ASSERT_FALSE(failing.Start({QStringLiteral("/srv/res/a.tvr")}));
    ASSERT_EQ(failing.dialogs.runs.size(), 1u);
    EXPECT_EQ(failing.dialogs.runs[0].parent, nullptr);

    AppHarness started;
    started.failing = {"/srv/res/b.tvr"};
    ASSERT_TRUE(started.Start());
    started.app->OpenDocumentFile(QStringLiteral("/srv/res/b.tvr"));
    ASSERT_EQ(started.dialogs.runs.size(), 1u);
    EXPECT_EQ(started.dialogs.runs[0].parent, static_cast<QWidget*>(&started.Frame()));
}

} // namespace
} // namespace tavi::test
