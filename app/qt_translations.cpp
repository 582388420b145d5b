/*
 * Installs Qt's Chinese catalogue only for Chinese resources. The caller owns the returned
 * translator, since installTranslator does not take ownership of it.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavi {

std::unique_ptr<QTranslator> InstallQtTranslations(QCoreApplication& application, const AppLocale& locale)
{
    if (locale.resources != UiLanguage::Chinese)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // "qt_zh_CN" loads Qt's base, multimedia and other catalogues together.
    if (!translator->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    application.installTranslator(translator.get());
    return translator;
}

} // namespace tavi
