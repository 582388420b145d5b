#include "app/program.h"

#include <QApplication>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>

#include "app/app_icons.h"
#include "app/qt_translations.h"
#include "app/simulate_app.h"
#include "app/simulate_doc_adapter.h"
#include "app/simulate_view_adapter.h"
#include "platform/termination_signals.h"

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

// Ends every event loop, a modal dialog's too, on the first termination
// signal, so that the program ends as when its window is closed (a second one
// ends the process at once, in the signals' watcher).
class EndOnSignal {
public:
    explicit EndOnSignal(TerminationSignals& source) : source_(source)
    {
        if (source.fd() < 0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(source.fd(), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { OnSignal(); });
    }

    // Whether one came.
    bool Came() const { return came_; }

private:
    void OnSignal()
    {
        const int signal = source_.Take();
        if (signal == 0)
            return;
        came_ = true;
        QCoreApplication::exit();
    }

    TerminationSignals& source_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool came_ = false;
};

// The exit status; when a termination signal came, the caller ends by it.
int RunApplication(TerminationSignals& termination, Edition edition, int argc, char** argv)
{
    QApplication application(argc, argv);
    EndOnSignal endOnSignal(termination); // not const: the signal's arrival changes it
    const AppLocale locale = MakeAppLocale(edition, QLocale::system().uiLanguages());
    application.setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    application.setApplicationName(DocumentField(locale, kDocTitle));
    application.setWindowIcon(ProgramIcon()); // boxes shown before the main window carry it too
    const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslations(application, locale);

    CTavi_SimulateApp app(locale, RealParts(edition));
    const bool started = app.InitInstance(application.arguments().mid(1));
    if (endOnSignal.Came()) {
        return 0; // it came while a dialog of the start was open
    }
    if (!started) {
        return 1;
    }
    return application.exec();
}

} // namespace

int RunProgram(Edition edition, int argc, char** argv)
{
    // The signals are taken before QApplication starts a thread.
    return RunEndingBySignal(
        [&](TerminationSignals& termination) { return RunApplication(termination, edition, argc, argv); });
}

} // namespace tavi
