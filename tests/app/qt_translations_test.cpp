// Qt's own dialogs speak the menus' language: Chinese menus bring Qt's Chinese
// catalogue (qt6-translations-l10n), English menus leave Qt in English.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "app/qt_translations.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// Reads the "QFileDialog" context through whatever translator is installed at the moment of the
// call, so it returns the source text unchanged whenever none is installed.
QString FileDialogText(const char* source)
{
    return QCoreApplication::translate("QFileDialog", source);
}

TEST(QtTranslations, ChineseMenusTranslateTheFileDialog)
{
    EnsureQtApp();
    {
        // The returned translator lives only inside this block: once the unique_ptr is destroyed,
        // the check after the block expects Qt to fall back to English.
        std::unique_ptr<QTranslator> installed =
            InstallQtTranslations(*QCoreApplication::instance(), {Edition::Chinese, UiLanguage::Chinese});
        ASSERT_TRUE(installed) << "Qt's Chinese catalogue is missing (scripts/deps installs qt6-translations-l10n)";
        struct Row {
            const char* context;
            const char* source;
        };
        // Each row only has to come back different from its source text, so the test does not pin
        // any particular Chinese wording.
        for (Row row : {Row{"QFileDialog", "Look in:"}, Row{"QFileDialog", "File &name:"},
                        Row{"QFileDialog", "&Open"}, Row{"QPlatformTheme", "Cancel"}}) {
            SCOPED_TRACE(row.source);
            EXPECT_NE(QCoreApplication::translate(row.context, row.source), QString::fromLatin1(row.source));
        }
    }
    EXPECT_EQ(FileDialogText("Look in:"), QStringLiteral("Look in:")) << "the translator leaves with its owner";
}

TEST(QtTranslations, EnglishMenusKeepQtInEnglish)
{
    EnsureQtApp();
    for (AppLocale locale : {AppLocale{Edition::English, UiLanguage::English},
                             AppLocale{Edition::Chinese, UiLanguage::English}}) {
        // A null result means nothing was installed. This holds for both editions as long as the
        // menus are English.
        EXPECT_EQ(InstallQtTranslations(*QCoreApplication::instance(), locale), nullptr);
        EXPECT_EQ(FileDialogText("Look in:"), QStringLiteral("Look in:"));
    }
}

} // namespace
} // namespace tavi::test
