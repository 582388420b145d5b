#include "app/program.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include "app/app_icons.h"
#include "app/qt_translations.h"
#include "app/simulate_app.h"
#include "app/simulate_doc_adapter.h"
#include "app/simulate_view_adapter.h"

namespace tavi {
namespace {

AppParts RealParts(Edition edition)
{
    AppParts parts;
    parts.makeDocument = [edition](DocumentHost& host) -> std::unique_ptr<AppDocument> {
        DocumentPaths paths;
        paths.programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
        return std::make_unique<SimulateDocAdapter>(edition, paths, &host);
    };
    parts.makeView = [edition](CMainFrame& frame, AppDocument& document) -> std::unique_ptr<AppView> {
        CTavi_SimulateDoc& doc = static_cast<SimulateDocAdapter&>(document).Document();
        return std::make_unique<SimulateViewAdapter>(frame, doc, edition);
    };
    return parts;
}

} // namespace

int RunProgram(Edition edition, int argc, char** argv)
{
    QApplication application(argc, argv);
    const AppLocale locale = MakeAppLocale(edition, QLocale::system().uiLanguages());
    application.setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    application.setApplicationName(DocumentField(locale, kDocTitle));
    application.setWindowIcon(ProgramIcon()); // boxes shown before the main window carry it too
    const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslations(application, locale);

    CTavi_SimulateApp app(locale, RealParts(edition));
    if (!app.InitInstance(application.arguments().mid(1))) {
        return 1;
    }
    return application.exec();
}

} // namespace tavi
