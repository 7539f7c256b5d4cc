// Program entry: one running instance per user, its main window and the event loop.
#include "app/common/app_init.h"
#include "app/common/config.h"
#include "app/store/db_initializer.h"
#include "app/common/platform/desktop_launcher.h"
#include "app/common/qt_catalogue.h"
#include "app/common/setting.h"
#include "app/common/platform/singleton_application.h"
#include "app/components/start_up_error_dialog.h"
#include "app/view/main_window.h"
#include "toolkit/common/font.h"
#include "toolkit/common/translator.h"

#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QLocale>
#include <QSqlDatabase>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace {

// For the start-up bench: says "first-paint" on the standard output when the
// first window has first been painted (CADMORA_REPORT_FIRST_PAINT set).
class FirstPaintReporter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            std::fputs("first-paint\n", stdout);
            std::fflush(stdout);
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }
};

// Last resort for an exception that left every handler (a thread's, or one
// thrown through a function that may not throw): it is logged before the end.
[[noreturn]] void onTerminate()
{
    if (const std::exception_ptr error = std::current_exception())
        cadmora::exception_hook(error);
    std::abort();
}

// Ends a start that cannot go on, with status 1: first a box says why, where
// somebody can read and close it.
int refuseStart(cadmora::SingletonApplication &app, const QString &why)
{
    if (cadmora::sessionHasDisplay()) {
        cadmora::StartUpErrorDialog box(why);
        // In the application's loop, not a box's own: SIGTERM ends it too.
        QObject::connect(&box, &QDialog::finished, &app, [] { QCoreApplication::exit(1); });
        box.show();
        app.run();
    }
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace cadmora;

    // The data folder "AppData" and the default tool paths "tools/..." resolve
    // against the working directory, so it must be the program's own folder
    // before anything reads them.
    const QString folder = programFolder(argc > 0 ? argv[0] : nullptr);
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
    // A data folder that cannot be used is told of once a box can be shown.
    DataFolderError dataFolderError;
    const bool dataFolderUsable = initialize(&dataFolderError);
    std::set_terminate(onTerminate);

    try {
        const SessionScaleEnvironment sessionScale = applyDisplayScale(cfg().get(cfg().dpiScale));

        // A later start hands its arguments over and ends in here; one that
        // can do neither that nor run is told of once a box can be shown.
        SingletonApplication app(argc, argv, APP_NAME);
        // Qt has read the scale: what this program starts keeps the desktop's.
        sessionScale.restore();
        // What the desktop opens for this program gets its start limit of open files.
        DesktopLauncher desktopLauncher;
        // The desktop's settings portal answers only from here on.
        resolveAutoTheme();
        // Before the first widget takes the toolkit's font.
        lumetta::installFontStandIns();
        app.quitOnTerminationSignals();

        QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        if (qEnvironmentVariableIsSet("CADMORA_REPORT_FIRST_PAINT"))
            app.installEventFilter(new FirstPaintReporter(&app));

        const QLocale locale = languageLocale(cfg().currentLanguage());
        // Qt's own texts first: the catalogues installed after it are asked
        // before it, so the program's own words win where both have one.
        QTranslator qtTranslator;
        if (loadQtCatalogue(qtTranslator, locale))
            QApplication::installTranslator(&qtTranslator);
        lumetta::SorvelTranslator translator(locale);
        QTranslator galleryTranslator;
        // No file for English: the empty translator is installed all the same.
        (void)galleryTranslator.load(locale, QStringLiteral("app"), QStringLiteral("."), QStringLiteral(":/app/i18n"));
        QApplication::installTranslator(&translator);
        QApplication::installTranslator(&galleryTranslator);

        if (const std::optional<SingletonApplication::Refusal> &refused = app.refusal())
            return refuseStart(app, StartUpErrorDialog::refusalText(*refused));
        // Without its data folder or its task store the program could not
        // keep a single result, so it ends here rather than open a window that
        // would lose them, saying why to whoever started it from a desktop.
        if (!dataFolderUsable)
            return refuseStart(app, StartUpErrorDialog::dataFolderText(dataFolderError));
        QString reason;
        if (!DBInitializer::init(&reason)) {
            QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false).close();
            QSqlDatabase::removeDatabase(DBInitializer::CONNECTION_NAME);
            return refuseStart(app, StartUpErrorDialog::storeText(DBInitializer::STORE_FILE(), reason));
        }

        MainWindow w;
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &w, &MainWindow::onExit);
        w.show();
        app.run();
        return 0;
    } catch (...) {
        exception_hook(std::current_exception());
        return 1;
    }
}
