#pragma once
// Qt's own texts (the file dialog's "Look in", "File name", "Open", "Cancel",
// the standard buttons) in the language the menus use.

#include <memory>

#include "app/edition_texts.h"

class QCoreApplication;
class QTranslator;

namespace tavi {

// Installs Qt's Chinese translations on the application when the menus are
// Chinese; returns the installed translator (keep it while the application
// runs), or null when the menus are English or the translations are missing.
std::unique_ptr<QTranslator> InstallQtTranslations(QCoreApplication& application, const AppLocale& locale);

} // namespace tavi
