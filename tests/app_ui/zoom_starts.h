#pragma once

// The program at every zoom the settings offer, on a 1280 x 800 screen: Qt
// reads the scale when its application object is made, so a case is started
// once per zoom, every start at once, each on an X server of its own. The
// case's executable is both: with no zoom in its environment it starts the
// others and reads their results, with one it is the start at that zoom.

#include "app/common/config.h"
#include "app/common/setting.h"
#include "main_window_fixture.h"
#include "toolkit/common/translator.h"

#include <QtTest>

#include <QApplication>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zoomstarts {

// Set for a start at one zoom: the display-scale value as JSON, and the language.
constexpr char kZoomVariable[] = "CADMORA_TEST_ZOOM";
constexpr char kLanguageVariable[] = "CADMORA_TEST_LANGUAGE";
constexpr char kShotFolderVariable[] = "CADMORA_TEST_SHOT_FOLDER";
constexpr QSize kScreenSize{1280, 800};

struct ZoomStart
{
    QString name;
    QString zoom;
    QString language;
};

// The zooms of the settings' display-scale choice ("Auto" is the desktop's)
// that `keep` keeps, then Han text and the widest Chinese labels at the
// largest zoom.
inline QList<ZoomStart> zoomStarts(const std::function<bool(double)> &keep = {})
{
    QList<ZoomStart> starts;
    for (const QVariant &option : cadmora::cfg().dpiScale.options()) {
        if (option.toString() != QLatin1String("Auto") && (!keep || keep(option.toDouble())))
            starts << ZoomStart{option.toString(), option.toString(), QString()};
    }
    starts << ZoomStart{QStringLiteral("2 zh_CN"), QStringLiteral("2"), QStringLiteral("zh_CN")};
    return starts;
}

// The screen as the program sees it at this zoom: 640 x 400 at 200 %.
inline bool screenIsZoomed(double zoom)
{
    const QSize logical = QGuiApplication::primaryScreen()->size();
    const QSize expected = (QSizeF(kScreenSize) / zoom).toSize();
    return qAbs(logical.width() - expected.width()) <= 1 && qAbs(logical.height() - expected.height()) <= 1;
}

// A screen of the start's own, so that the starts run side by side without
// one's windows, pointer or keyboard reaching another's: an X server that
// picks a free display and says which.
class OwnScreen
{
public:
    explicit OwnScreen(const QString &server)
    {
        m_server.setProgram(server);
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(kScreenSize.width()).arg(kScreenSize.height()),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // Only the display's number is read; what else it says would fill a pipe no one drains.
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
    }
    ~OwnScreen()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    OwnScreen(const OwnScreen &) = delete;
    OwnScreen &operator=(const OwnScreen &) = delete;

    // ":N" once the server is ready for clients; empty where it did not start.
    QString display()
    {
        QDeadlineTimer deadline(20000);
        while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning && !deadline.hasExpired())
            m_server.waitForReadyRead(int(deadline.remainingTime()));
        const QByteArray number = m_server.readLine().trimmed();
        return number.isEmpty() ? QString() : QLatin1Char(':') + QString::fromLatin1(number);
    }

private:
    QProcess m_server;
};

// The starts of this executable at the zooms, and what each said.
class ZoomRuns
{
public:
    explicit ZoomRuns(QList<ZoomStart> starts) : m_zooms(std::move(starts)) {}

    const QList<ZoomStart> &zooms() const { return m_zooms; }

    // Every start at once where an X server of their own can be had for
    // each; each in turn on this screen, when asked for, otherwise. Empty,
    // or the zoom whose screen did not come.
    QString startAll()
    {
        if (!m_reports.isValid())
            return QStringLiteral("no folder for the reports");
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return QString();
        for (const ZoomStart &zoom : m_zooms)
            m_screens[zoom.name] = std::make_unique<OwnScreen>(server);
        for (const ZoomStart &zoom : m_zooms) {
            const QString display = m_screens[zoom.name]->display();
            if (display.isEmpty())
                return zoom.name;
            m_starts[zoom.name] = start(zoom, display);
        }
        return QString();
    }

    // Whether the start at the zoom passed; its report, whole, goes to the
    // output where it did not.
    bool passed(const QString &name)
    {
        auto found = m_starts.find(name);
        if (found == m_starts.end()) {
            const auto zoom = std::find_if(m_zooms.cbegin(), m_zooms.cend(),
                                           [&](const ZoomStart &z) { return z.name == name; });
            if (zoom == m_zooms.cend())
                return false;
            found = m_starts.emplace(name, start(*zoom, QString())).first;
        }
        QProcess &start = *found->second;
        if (!start.waitForFinished(240000))
            return false;
        const bool passed = start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0;
        QFile report(reportPath(name));
        if (!passed && report.open(QIODevice::ReadOnly))
            std::fputs(report.readAll().constData(), stdout);
        return passed;
    }

private:
    // The program at the zoom, on the given display (empty: this one); its
    // report goes to a file, as the starts run while another is waited for.
    std::unique_ptr<QProcess> start(const ZoomStart &zoom, const QString &display) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kZoomVariable), zoom.zoom);
        environment.insert(QString::fromLatin1(kLanguageVariable), zoom.language);
        environment.insert(QString::fromLatin1(kShotFolderVariable), QDir::currentPath());
        if (!display.isEmpty()) {
            environment.insert(QStringLiteral("DISPLAY"), display);
            environment.remove(QStringLiteral("XAUTHORITY"));
        }
        // The program's own zoom, not the session's.
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        environment.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(reportPath(zoom.name));
        process->start(QCoreApplication::applicationFilePath(), {});
        return process;
    }

    QString reportPath(const QString &name) const { return m_reports.filePath(name + QStringLiteral(".txt")); }

    QList<ZoomStart> m_zooms;
    QTemporaryDir m_reports;
    std::map<QString, std::unique_ptr<OwnScreen>> m_screens;
    std::map<QString, std::unique_ptr<QProcess>> m_starts;
};

// The case that starts the others and passes where each passed. A case
// that includes this header includes "moc_zoom_starts.cpp" too.
class EveryZoom : public QObject
{
    Q_OBJECT
public:
    explicit EveryZoom(QList<ZoomStart> starts) : m_runs(std::move(starts)) {}

private slots:
    void initTestCase()
    {
        const QString failed = m_runs.startAll();
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("no screen for the start at ") + failed));
    }
    void everyZoom_data()
    {
        QTest::addColumn<QString>("name");
        for (const ZoomStart &zoom : m_runs.zooms())
            QTest::newRow(qPrintable(zoom.name)) << zoom.name;
    }
    void everyZoom()
    {
        QFETCH(QString, name);
        QVERIFY2(m_runs.passed(name), "the start at this zoom failed, its report is above");
    }

private:
    ZoomRuns m_runs;
};

// The catalogues of the start's language, as the program installs them:
// the toolkit's, then its own. None for the source language.
class Catalogues
{
public:
    bool install(const QString &language)
    {
        if (language.isEmpty())
            return true;
        m_toolkit.emplace(QLocale(language));
        if (!m_app.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(language)))
            return false;
        QCoreApplication::installTranslator(&*m_toolkit);
        QCoreApplication::installTranslator(&m_app);
        return true;
    }

private:
    std::optional<lumetta::SorvelTranslator> m_toolkit;
    QTranslator m_app;
};

// The zoom and the language of this start, and where its screenshots go.
struct ThisStart
{
    double zoom = 1;
    QString language;
    QString shotFolder;

    // A screenshot's file: `name`, the zoom in per cent, the language if
    // any, `part` if any, and the theme.
    QString shotPath(const QString &name, const QString &part, bool dark) const
    {
        QString file = name + QLatin1Char('_') + QString::number(qRound(zoom * 100));
        for (const QString &piece : {language, part, QString::fromLatin1(dark ? "dark" : "light")}) {
            if (!piece.isEmpty())
                file += QLatin1Char('_') + piece;
        }
        return QDir(shotFolder).filePath(file + QStringLiteral(".png"));
    }
};

// What each start's cases begin with: the program's main window shown on
// the zoomed screen, in the start's language. Fails the case where it does not come.
inline void showWindow(windowtest::ProgramFixture *program, const ThisStart &start, Catalogues &catalogues,
                       std::unique_ptr<cadmora::MainWindow> &window)
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(screenIsZoomed(start.zoom), qPrintable(QDebug::toString(QGuiApplication::primaryScreen()->size())));
    QVERIFY(catalogues.install(start.language));
    window = program->mainWindow();
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// The executable's main: the case at every zoom `starts` lists where no
// zoom is set; else the start at the zoom, in the program's own order (the
// settings file, the scale from it, then the application object), with
// `run` given the program's fixture once the application object exists.
inline int zoomMain(int argc, char *argv[], const QList<ZoomStart> &starts,
                    const std::function<int(windowtest::ProgramFixture *, const ThisStart &)> &run)
{
    const QString zoom = qEnvironmentVariable(kZoomVariable);
    if (zoom.isEmpty()) {
        QApplication app(argc, argv);
        EveryZoom test(starts);
        return QTest::qExec(&test, argc, argv);
    }
    const ThisStart start{zoom.toDouble(), qEnvironmentVariable(kLanguageVariable),
                          qEnvironmentVariable(kShotFolderVariable)};
    windowtest::ProgramFixture program;
    QJsonObject window{{QStringLiteral("DpiScale"), start.zoom}};
    if (!start.language.isEmpty())
        window.insert(QStringLiteral("Language"), start.language);
    if (!program.prepare(QJsonObject{{QStringLiteral("MainWindow"), window}}))
        return 2;
    cadmora::applyDisplayScale(cadmora::cfg().get(cadmora::cfg().dpiScale));
    QApplication app(argc, argv);
    return run(&program, start);
}

} // namespace zoomstarts
