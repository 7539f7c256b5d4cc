// The real program on a real X server: a temporary copy of it is started,
// driven by xdotool and looked at through screen grabs.
#include "app/components/start_up_error_dialog.h"
#include "app/view/main_window.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/mask_dialog_base.h"

#include "http_test_server.h"
#include "private_mounts.h"
#include "session_manager_stand_in.h"
#include "store_lock.h"
#include "stored_rows.h"
#include "test_support.h"
#include "xdotool.h"

#include "app/store/kept_writes/kept_writes_file.h"
#include "app/store/tables/task_service.h"

#include <QtTest>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using testsupport::storedRows;

namespace {

constexpr QSize kWindowSize{960, 773};
const QColor kLightBackground(240, 244, 249);
const QColor kDarkBackground(32, 32, 32);
// A point of the title band beyond the menu bar: the window's own background.
constexpr QPoint kBackgroundPoint{600, 30};

bool closeTo(const QColor &a, const QColor &b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// What is seen of `beneath` through the translucent `over`.
QColor seenThrough(const QColor &over, const QColor &beneath)
{
    const double a = over.alphaF();
    const auto channel = [a](int top, int below) { return qRound(top * a + below * (1 - a)); };
    return QColor(channel(over.red(), beneath.red()), channel(over.green(), beneath.green()),
                  channel(over.blue(), beneath.blue()));
}

using x11::xdotool;

// The program's visible windows of a title: its main windows by default.
QStringList visibleWindows(qint64 pid = 0, const QString &title = QStringLiteral("^Cadmora$"))
{
    QStringList arguments{"search", "--all", "--onlyvisible"};
    if (pid > 0)
        arguments << "--pid" << QString::number(pid);
    // The pattern comes last: xdotool reads what follows as a chained command.
    arguments << "--name" << title;
    const QString out = xdotool(arguments);
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

// Every window of the program, mapped or not, named or not.
QStringList programWindows(qint64 pid)
{
    const QString out = xdotool({"search", "--pid", QString::number(pid)});
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

QRect windowGeometry(const QString &window)
{
    // "Position: 160,126 (screen: 0)" and "Geometry: 960x773"
    const QString out = xdotool({"getwindowgeometry", window});
    const QRegularExpressionMatch match = QRegularExpression(
        QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption).match(out);
    return match.hasMatch() ? QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                                    match.captured(4).toInt())
                            : QRect();
}

// A tray at the screen's foot, on the right, of this size: the icons stand in it.
constexpr QSize kTraySize(120, 24);

void startTray(QProcess &tray)
{
    tray.start(QStringLiteral("trayer"), {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
                                          QString::number(kTraySize.width()), "--height",
                                          QString::number(kTraySize.height())});
}

// Whether one of the program's windows stands in the tray: its icon, however
// many other windows (a tip, a menu) it has made.
bool iconInTray(qint64 pid)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect tray(screen.bottomRight() - QPoint(kTraySize.width() - 1, kTraySize.height() - 1), kTraySize);
    const QStringList windows = programWindows(pid);
    return std::any_of(windows.begin(), windows.end(), [&](const QString &window) {
        const QRect geometry = windowGeometry(window);
        return geometry.isValid() && tray.contains(geometry);
    });
}

QPoint windowPosition(const QString &window)
{
    const QRect geometry = windowGeometry(window);
    return geometry.isValid() ? geometry.topLeft() : QPoint(-1, -1);
}

QImage grab(const QString &window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
}

// Whether a bar of that colour stands in the upper half of the window, at
// the right, where the page's bars stand.
bool barShownIn(const QString &window, const QColor &barColour)
{
    const QImage shot = grab(window);
    // The page's band stands at its foot.
    for (int y = 40; y < shot.height(); y += 4) {
        if (closeTo(shot.pixelColor(shot.width() - 120, y), barColour, 4))
            return true;
    }
    return false;
}

void click(const QString &window, const QPoint &point)
{
    xdotool({"mousemove", "--window", window, QString::number(point.x()), QString::number(point.y())});
    xdotool({"click", "1"});
}

// A copy of the program in a folder of its own, with its data folder, its
// runtime folder (its single-instance channel) and its settings.
class Installation
{
public:
    explicit Installation(const QByteArray &settings = "{}")
    {
        QDir().mkpath(filePath("app/AppData"));
        QDir().mkpath(filePath("runtime"));
        QFile::setPermissions(filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(CADMORA_EXE), program());
        QFile config(filePath("app/AppData/config.json"));
        if (config.open(QIODevice::WriteOnly))
            config.write(settings);
    }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString program() const { return filePath("app/Cadmora"); }

    QProcessEnvironment environment(const QUrl &releaseUrl) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_RUNTIME_DIR", filePath("runtime"));
        env.insert("CADMORA_RELEASE_API_URL", releaseUrl.toString());
        return env;
    }

private:
    QTemporaryDir m_dir;
};

// One start of the installed program; ended by SIGTERM (then SIGKILL) if still running.
class Start
{
public:
    // `prepare` may set up the process before it starts (what its child finds).
    Start(const Installation &installation, const QUrl &releaseUrl, const QStringList &arguments = {},
          const QList<QPair<QString, QString>> &moreEnvironment = {},
          const std::function<void(QProcess &)> &prepare = {})
    {
        QProcessEnvironment env = installation.environment(releaseUrl);
        // A null value takes the variable out of the environment.
        for (const auto &[name, value] : moreEnvironment) {
            if (value.isNull())
                env.remove(name);
            else
                env.insert(name, value);
        }
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        if (prepare)
            prepare(process);
        process.start(installation.program(), arguments);
    }

    ~Start()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    qint64 pid() const { return process.processId(); }

    // The window once it is on screen and its splash has gone.
    QString waitForWindow(int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
            const QStringList windows = visibleWindows(pid());
            if (!windows.isEmpty())
                return windows.first();
            QTest::qWait(100);
        }
        return QString();
    }

    bool endedWith(int status, int timeoutMs = 60000)
    {
        return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == status;
    }

    QProcess process;
};

} // namespace

class tst_X11MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(!QStandardPaths::findExecutable("xdotool").isEmpty());
        // The reference boxes take the fonts the program takes at its start.
        QVERIFY(lumetta::installFontStandIns());
        QVERIFY(m_server.start());
        m_server.setBody("/latest", R"({"tag_name": "v0.11.0"})", "application/json");
        m_server.setBody("/newer", R"({"tag_name": "v9.9.9"})", "application/json");
        // An ended playlist: the address is accepted and the stream is not live.
        m_server.setBody("/clip.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nseg0.ts\n#EXT-X-ENDLIST\n",
                         "application/vnd.apple.mpegurl");
    }

    // A case may make its reference window here in the dark theme.
    void cleanup()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
    }

    void pagesInBothThemes_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("background");
        QTest::newRow("light") << "Light" << kLightBackground;
        QTest::newRow("dark") << "Dark" << kDarkBackground;
    }

    void pagesInBothThemes()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, background);

        Installation installation("{\"Lumetta\": {\"ThemeMode\": \"" + theme.toUtf8() + "\"}}");
        Start start(installation, m_server.url("/latest"));
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());
        // The pointer of an earlier case would light up an item.
        xdotool({"mousemove", "0", "0"});

        // Centred in the available area: (1280 div 2 - 480, 1024 div 2 - 386).
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(windowPosition(window),
                 QPoint(available.width() / 2 - kWindowSize.width() / 2, available.height() / 2 - 386));

        // The splash has gone once the home item's selection mark shows.
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = grab(window), shot.size() == kWindowSize
                                  && closeTo(shot.pixelColor(kBackgroundPoint), background)
                                  && !closeTo(shot.pixelColor(kHomeItemMark), background, 30)),
                                 20000);
        shot = stillImage(window);
        QVERIFY(shot.save(QStringLiteral("main_window_home_%1.png").arg(theme.toLower())));

        // The task item's selection mark appears, then the page has slid in.
        click(window, kTaskItem);
        QTRY_VERIFY_WITH_TIMEOUT(!closeTo(grab(window).pixelColor(kTaskItemMark), background, 30), 10000);
        shot = stillImage(window);
        QVERIFY(shot.save(QStringLiteral("main_window_task_%1.png").arg(theme.toLower())));
        QVERIFY(closeTo(shot.pixelColor(kBackgroundPoint), background));

        // The settings page, from its item at the bottom of the bar.
        click(window, kSettingsItem);
        QTRY_VERIFY_WITH_TIMEOUT(!closeTo(grab(window).pixelColor(kSettingsItemMark), background, 30), 10000);
        shot = stillImage(window);
        QVERIFY(shot.save(QStringLiteral("main_window_settings_%1.png").arg(theme.toLower())));
        QVERIFY(closeTo(shot.pixelColor(kBackgroundPoint), background));
        // One selection at a time: the task item has let go.
        QVERIFY(closeTo(shot.pixelColor(kTaskItemMark), background, 30));
    }

    void longHistory_data()
    {
        QTest::addColumn<int>("stored");
        QTest::newRow("10,000 stored tasks") << 10000;
        QTest::newRow("100,000 stored tasks") << 100000;
    }

    // The real program over a long history: its window comes up, the newest
    // task is on the Finished list, the list scrolls to the oldest one, and
    // the program ends cleanly on SIGTERM.
    void longHistory()
    {
        QFETCH(int, stored);
        Installation installation(kQuietSettings);
        QVERIFY(storeHistory(installation, stored));
        Start start(installation, m_server.url("/latest"));
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());
        xdotool({"mousemove", "0", "0"});

        click(window, kTaskItem);
        QTRY_VERIFY_WITH_TIMEOUT(!closeTo(grab(window).pixelColor(kTaskItemMark), kLightBackground, 30), 10000);
        // The newest task's card comes first, with its cover. The page may
        // still be sliding in when the first click comes.
        QTRY_VERIFY_WITH_TIMEOUT((click(window, kFinishedSegment), coverRowShown(grab(window), kNewestCover)), 30000);
        QVERIFY(!coverRowShown(grab(window), kOldestCover));

        // To the end, while the rest of the history may still be coming in:
        // near it by the scroll bar's track, past it by dragging the thumb
        // there (a long history is a long way for a wheel), the last steps by
        // the wheel; again until the oldest task is on show.
        const QPoint thumb = kScrollTrackNearEnd - QPoint(0, kThumbGrip);
        const auto toTheEnd = [&] {
            click(window, kScrollTrackNearEnd);
            xdotool({"mousemove", "--window", window, QString::number(thumb.x()), QString::number(thumb.y())});
            xdotool({"mousedown", "1"});
            xdotool({"mousemove", "--window", window, QString::number(thumb.x()), QString::number(thumb.y() + 400)});
            xdotool({"mouseup", "1"});
            xdotool({"click", "--repeat", "3", "--delay", "60", "5"});
        };
        QTRY_VERIFY_WITH_TIMEOUT((toTheEnd(), coverRowShown(grab(window), kOldestCover)), 60000);
        QVERIFY(stillImage(window).save(QStringLiteral("main_window_history_end_%1.png").arg(stored)));
        QCOMPARE(start.process.state(), QProcess::Running);

        ::kill(pid_t(start.pid()), SIGTERM);
        QVERIFY(start.endedWith(0));
        QCOMPARE(storedRows(installation.filePath("app/AppData/database.db")), stored);
    }

    void closeWithoutTrayQuits()
    {
        Installation installation(kQuietSettings);
        Start start(installation, m_server.url("/latest"));
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());
        pressKeys(window, "ctrl+w");
        QVERIFY(start.endedWith(0));
    }

    void signalDuringADownload_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("locked");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        // The terminal it was started from closes.
        QTest::newRow("hang-up") << SIGHUP << false;
        QTest::newRow("SIGTERM, another program holds the store") << SIGTERM << true;
        // No quit at all: the next start tells that the program ended.
        QTest::newRow("killed") << SIGKILL << false;
    }

    // The program quits: the running download's process group is ended with
    // it, and the next start stores the download as failed, the quit (or the
    // program's end) its reason; while another program holds the store, it
    // waits in the kept file until the lock goes.
    void signalDuringADownload()
    {
        QFETCH(int, signal);
        QFETCH(bool, locked);
        QTemporaryDir videos;
        Installation installation(downloaderSettings(videos.path()));
        const QString argsFile = installation.filePath("standin.args");
        const QString grandchildFile = installation.filePath("grandchild.pid");
        Start start(installation, m_server.url("/latest"), {},
                    {{"STANDIN_SCENARIO", "hold"}, {"STANDIN_ARGS_FILE", argsFile},
                     {"STANDIN_GRANDCHILD_PID_FILE", grandchildFile}});
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());

        click(window, kAddressField);
        xdotool({"type", "--delay", "20", m_server.url("/clip.m3u8").toString()});
        click(window, kFileNameField);
        xdotool({"type", "--delay", "20", "clip"});
        // Enabled once the address is known to be a playlist: the accent colour.
        QTRY_VERIFY_WITH_TIMEOUT(closeTo(grab(window).pixelColor(kDownloadButton + QPoint(-45, -10)), kAccent, 20), 20000);
        click(window, kDownloadButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(argsFile) && QFileInfo::exists(grandchildFile), 30000);

        const QList<qint64> downloaders = children(start.pid());
        QCOMPARE(downloaders.size(), 1);
        QFile pidFile(grandchildFile);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const qint64 helper = pidFile.readAll().trimmed().toLongLong();
        QVERIFY(testsupport::processRuns(downloaders.first()) && testsupport::processRuns(helper));

        const QString database = installation.filePath("app/AppData/database.db");
        const QString keptPath = installation.filePath("app/AppData/pending_writes.json");
        auto lock = std::make_unique<testsupport::StoreLock>(database);
        if (locked)
            QVERIFY(lock->taken());
        else
            lock.reset();
        ::kill(pid_t(start.pid()), signal);
        if (signal == SIGKILL)
            QVERIFY(start.process.waitForFinished(20000));
        else
            QVERIFY(start.endedWith(0));
        // The downloader ends with the program however it ends; a helper of
        // a killed one's is the guard's, which this copy has not.
        QTRY_VERIFY_WITH_TIMEOUT(!testsupport::processRuns(downloaders.first()), 10000);
        if (signal == SIGKILL)
            ::kill(pid_t(helper), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(!testsupport::processRuns(helper), 10000);
        // The quit waits for no write to the store.
        QCOMPARE(storedRows(database), 0);
        {
            Start next(installation, m_server.url("/latest"));
            QVERIFY(!next.waitForWindow().isEmpty());
            if (locked) {
                // Kept once the wait has lasted, stored once the lock goes.
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(keptPath), 20000);
                QCOMPARE(storedRows(database), 0);
                lock.reset();
                QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
            }
            QTRY_COMPARE_WITH_TIMEOUT(storedRows(database), 1, 20000);
            ::kill(pid_t(next.pid()), SIGTERM);
            QVERIFY(next.endedWith(0));
        }
        const QList<QPair<int, QString>> rows = storedStatusesAndLogs(database);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().first, int(cadmora::TaskStatus::FAILED));
        // Its log ends with why, as a failed card reads it.
        const QString why = signal == SIGKILL ? QStringLiteral("the program ended while the download ran")
                                              : QStringLiteral("the program was closed while the download ran");
        QVERIFY2(testsupport::readText(rows.first().second).trimmed().endsWith(QStringLiteral("\"clip\"download failed: ") + why),
                 qPrintable(rows.first().second));
        // Stored once: a start after finds nothing more to store.
        Start again(installation, m_server.url("/latest"));
        QVERIFY(!again.waitForWindow().isEmpty());
        ::kill(pid_t(again.pid()), SIGTERM);
        QVERIFY(again.endedWith(0));
        QCOMPARE(storedRows(database), 1);
        QVERIFY(QDir(installation.filePath("app/AppData/Runs")).isEmpty());
    }

    void refusedRowIsSaid_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("barColour");
        QTest::addColumn<int>("tasks");
        QTest::newRow("light") << "Light" << QColor(253, 231, 233) << 1;
        QTest::newRow("dark") << "Dark" << QColor(68, 39, 38) << 1;
        QTest::newRow("a batch, light") << "Light" << QColor(253, 231, 233) << 12;
        QTest::newRow("a batch, dark") << "Dark" << QColor(68, 39, 38) << 12;
    }

    // A store that refuses the ended tasks' rows for good (a full disk, a
    // read-only file; a trigger stands in for them) has the window say, in
    // one bar, how many tasks will be missing at the next start, and why.
    void refusedRowIsSaid()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, barColour);
        QFETCH(int, tasks);

        QTemporaryDir videos;
        Installation installation(downloaderSettings(videos.path(), theme));
        const QString database = installation.filePath("app/AppData/database.db");
        QVERIFY(refuseRows(database));
        Start start(installation, m_server.url("/latest"));
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());
        xdotool({"mousemove", "0", "0"});

        click(window, kAddressField);
        if (tasks == 1) {
            xdotool({"type", "--delay", "20", m_server.url("/clip.m3u8").toString()});
            click(window, kFileNameField);
            xdotool({"type", "--delay", "20", "clip"});
        } else {
            QByteArray lines;
            for (int i = 1; i <= tasks; ++i)
                lines += "episode " + QByteArray::number(i) + ',' + m_server.url("/clip.m3u8").toEncoded() + '\n';
            const QString batch = installation.filePath("batch.txt");
            QVERIFY(testsupport::writeFile(batch, lines));
            xdotool({"type", "--delay", "5", batch});
        }
        // Enabled once the address is known to be a playlist or a batch:
        // an accent shade of the theme, no grey.
        QTRY_VERIFY_WITH_TIMEOUT(isColourful(grab(window).pixelColor(kDownloadButton + QPoint(-45, -10))), 20000);
        click(window, kDownloadButton);
        // Each refusal is logged as the store answers it.
        const auto refusals = [&] {
            return int(testsupport::readText(installation.filePath("app/AppData/Log/download.log"))
                           .count(QStringLiteral("could not be stored in the database")));
        };
        QTRY_COMPARE_WITH_TIMEOUT(refusals(), tasks, 60000);

        const auto barShown = [&] { return barShownIn(window, barColour); };
        QTRY_VERIFY_WITH_TIMEOUT(barShown(), 30000);
        const QString shot = QStringLiteral("main_window_task_not_saved_%1_%2.png").arg(tasks).arg(theme.toLower());
        QVERIFY(stillImage(window).save(shot));
        // On the task page it stands at the page's foot.
        click(window, kTaskItem);
        xdotool({"mousemove", "0", "0"});
        QTRY_VERIFY_WITH_TIMEOUT(barShown(), 10000);
        QVERIFY(stillImage(window).save(
            QStringLiteral("main_window_task_not_saved_task_page_%1_%2.png").arg(tasks).arg(theme.toLower())));
        QCOMPARE(storedRows(database), 0);
    }

    void refusedDeleteIsSaid_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("barColour");
        QTest::newRow("light") << "Light" << QColor(253, 231, 233);
        QTest::newRow("dark") << "Dark" << QColor(68, 39, 38);
    }

    // A store that refuses a delete (a full disk; a trigger stands in for
    // it) has the window say so, with why, in a bar at the foot of the task
    // page; the finished task stays on its list, as it stays stored.
    void refusedDeleteIsSaid()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, barColour);
        QTemporaryDir videos;
        Installation installation(downloaderSettings(videos.path(), theme));
        QVERIFY(storeHistory(installation, 3));
        const QString database = installation.filePath("app/AppData/database.db");
        QVERIFY(refuseDeletes(database));
        Start start(installation, m_server.url("/latest"));
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());
        xdotool({"mousemove", "0", "0"});

        click(window, kTaskItem);
        QTRY_VERIFY_WITH_TIMEOUT((click(window, kFinishedSegment), coverRowShown(grab(window), kNewestCover)), 30000);
        // Its Delete, with "Remove file".
        click(window, kTopCardDelete);
        // The question is open once its OK button shows, in the accent colour.
        QTRY_VERIFY_WITH_TIMEOUT(isColourful(grab(window).pixelColor(kDeleteDialogOk)), 10000);
        click(window, kDeleteDialogRemoveFile);
        click(window, kDeleteDialogOk);
        xdotool({"mousemove", "0", "0"});
        const auto barShown = [&] { return barShownIn(window, barColour); };
        QTRY_VERIFY_WITH_TIMEOUT(barShown(), 30000);
        const QImage shot = stillImage(window);
        QVERIFY(shot.save(QStringLiteral("main_window_task_not_deleted_%1.png").arg(theme.toLower())));
        // Back in its place at the top, as the store keeps it.
        QVERIFY(closeTo(shot.pixelColor(kNewestCoverPoint), kNewestCover, 24));
        QCOMPARE(storedRows(database), 3);
        const QString told = testsupport::readText(installation.filePath("app/AppData/Log/cache.log"));
        QVERIFY2(told.contains(QStringLiteral("The store refused the delete of task `newest`")), qPrintable(told));
    }

    void lockedStoreAcrossAQuit_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("barColour");
        QTest::addColumn<int>("signal");
        QTest::newRow("light") << "Light" << QColor(255, 244, 206) << SIGTERM;
        QTest::newRow("dark") << "Dark" << QColor(67, 53, 25) << SIGTERM;
        // Some seconds after the end, once the bar says that the task waits.
        QTest::newRow("killed, light") << "Light" << QColor(255, 244, 206) << SIGKILL;
    }

    // Another program holds the store while a download ends and the
    // program quits, or is killed: the window says why the task waits, the
    // task is kept, and the next start stores it, once.
    void lockedStoreAcrossAQuit()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, barColour);
        QFETCH(int, signal);

        QTemporaryDir videos;
        Installation installation(downloaderSettings(videos.path(), theme));
        const QString database = installation.filePath("app/AppData/database.db");
        const QString keptPath = installation.filePath("app/AppData/pending_writes.json");
        {
            Start start(installation, m_server.url("/latest"));
            const QString window = start.waitForWindow();
            QVERIFY(!window.isEmpty());
            xdotool({"mousemove", "0", "0"});
            testsupport::StoreLock lock(database);
            QVERIFY(lock.taken());

            QVERIFY(downloadClip(window));

            const auto barShown = [&] { return barShownIn(window, barColour); };
            QTRY_VERIFY_WITH_TIMEOUT(barShown(), 60000);
            if (signal == SIGKILL) {
                ::kill(pid_t(start.pid()), SIGKILL);
                QVERIFY(start.process.waitForFinished(20000));
                QCOMPARE(start.process.exitStatus(), QProcess::CrashExit);
            } else {
                QVERIFY(stillImage(window).save(QStringLiteral("main_window_store_locked_%1.png").arg(theme.toLower())));
                click(window, kTaskItem);
                xdotool({"mousemove", "0", "0"});
                QTRY_VERIFY_WITH_TIMEOUT(barShown(), 10000);
                QVERIFY(stillImage(window).save(
                    QStringLiteral("main_window_store_locked_task_page_%1.png").arg(theme.toLower())));
                ::kill(pid_t(start.pid()), SIGTERM);
                QVERIFY(start.endedWith(0));
            }
            QVERIFY(QFileInfo::exists(keptPath));
            QCOMPARE(storedRows(database), 0);
            lock.release();
        }
        for (int round = 1; round <= 2; ++round) {
            Start start(installation, m_server.url("/latest"));
            QVERIFY(!start.waitForWindow().isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 20000);
            ::kill(pid_t(start.pid()), SIGTERM);
            QVERIFY(start.endedWith(0));
            QCOMPARE(storedRows(database), 1);
        }
    }

    void keptFileTroubleIsTold_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("barColour");
        QTest::newRow("light") << "Light" << QColor(255, 244, 206);
        QTest::newRow("dark") << "Dark" << QColor(67, 53, 25);
    }

    // A task that finishes while another program holds the store,
    // when the file that keeps it through a kill cannot be written (its lock
    // cannot be made): the window says at once that it would be lost, and why.
    void keptFileTroubleIsTold()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, barColour);

        QTemporaryDir videos;
        Installation installation(downloaderSettings(videos.path(), theme));
        const QString database = installation.filePath("app/AppData/database.db");
        QVERIFY(QDir().mkpath(installation.filePath("app/AppData/pending_writes.json.lock")));
        Start start(installation, m_server.url("/latest"));
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());
        xdotool({"mousemove", "0", "0"});
        testsupport::StoreLock lock(database);
        QVERIFY(lock.taken());

        QVERIFY(downloadClip(window));
        QTRY_VERIFY_WITH_TIMEOUT(barShownIn(window, barColour), 60000);
        QVERIFY(stillImage(window).save(QStringLiteral("main_window_kept_file_trouble_%1.png").arg(theme.toLower())));
        lock.release();
        QTRY_VERIFY_WITH_TIMEOUT(storedRows(database) == 1, 30000);
        ::kill(pid_t(start.pid()), SIGTERM);
        QVERIFY(start.endedWith(0));
    }

    void lockedStoreAtAStart_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "Light";
        QTest::newRow("dark") << "Dark";
    }

    // A start while another program holds the store, with a task
    // kept from the last session: the window comes at once, and the Finished
    // list shows the history, the kept task on top, while the lock lasts.
    void lockedStoreAtAStart()
    {
        QFETCH(QString, theme);
        Installation installation("{\"Lumetta\": {\"ThemeMode\": \"" + theme.toUtf8()
                                  + "\"}, \"Update\": {\"CheckUpdateAtStartUp\": false}}");
        const QString database = installation.filePath("app/AppData/database.db");
        const QString keptPath = installation.filePath("app/AppData/pending_writes.json");
        constexpr int stored = 20;
        QVERIFY(storeHistory(installation, stored));
        auto kept = std::make_shared<cadmora::Task>();
        kept->fileName = QStringLiteral("kept from the last session");
        kept->saveFolder = QStringLiteral("/home/user/Videos");
        kept->status = cadmora::TaskStatus::SUCCESS;
        QVERIFY(cadmora::KeptWritesFile(keptPath)
                    .keep({cadmora::SqlRequest(QStringLiteral("taskService"), QStringLiteral("add"), {},
                                               {{QStringLiteral("task"), QVariant::fromValue(kept)}})})
                    .isEmpty());

        testsupport::StoreLock lock(database);
        QVERIFY(lock.taken());
        QElapsedTimer started;
        started.start();
        Start start(installation, m_server.url("/latest"));
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());
        // Not after SQLite's own wait for the lock (five seconds).
        QVERIFY2(started.elapsed() < kWindowAtOnceMs, qPrintable(QString::number(started.elapsed())));
        xdotool({"mousemove", "0", "0"});

        click(window, kTaskItem);
        QTRY_VERIFY_WITH_TIMEOUT(!closeTo(grab(window).pixelColor(kTaskItemMark), theme == "Dark" ? kDarkBackground
                                                                                                  : kLightBackground,
                                          30),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT((click(window, kFinishedSegment), coverRowShown(grab(window), kNewestCover)), 30000);
        xdotool({"mousemove", "0", "0"});
        QVERIFY(stillImage(window).save(QStringLiteral("main_window_history_while_locked_%1.png").arg(theme.toLower())));
        QVERIFY(QFileInfo::exists(keptPath));
        QCOMPARE(storedRows(database), stored);

        lock.release();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
        ::kill(pid_t(start.pid()), SIGTERM);
        QVERIFY(start.endedWith(0));
        QCOMPARE(storedRows(database), stored + 1);
    }

    void secondStartShowsTheFirst()
    {
        Installation installation(kQuietSettings);
        Start first(installation, m_server.url("/latest"));
        QVERIFY(!first.waitForWindow().isEmpty());
        Start second(installation, m_server.url("/latest"), {"a", "b c"});
        QVERIFY(second.endedWith(0));
        QCOMPARE(visibleWindows().size(), 1);
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    void startAfterAKilledFirstIsFirst()
    {
        Installation installation(kQuietSettings);
        {
            Start first(installation, m_server.url("/latest"));
            QVERIFY(!first.waitForWindow().isEmpty());
            first.process.kill();
            QVERIFY(first.process.waitForFinished(10000));
        }
        Start next(installation, m_server.url("/latest"));
        QVERIFY(!next.waitForWindow().isEmpty());
        QCOMPARE(next.process.state(), QProcess::Running);
    }

    // Two sessions' runtime folders whose marker files give one system key:
    // the start in the second, whose own socket does not answer and whose
    // folder no copy holds, opens its window, and the other copy goes on.
    void startBesideAnotherSessionsCopyIsFirst()
    {
        Installation theirs(kQuietSettings);
        Installation ours(kQuietSettings);
        Start other(theirs, m_server.url("/latest"));
        QVERIFY(!other.waitForWindow().isEmpty());
        // One file in both folders: its inode, and so the system key, is one.
        QCOMPARE(::link(QFile::encodeName(theirs.filePath("runtime/Cadmora.lock")).constData(),
                        QFile::encodeName(ours.filePath("runtime/Cadmora.lock")).constData()),
                 0);
        Start start(ours, m_server.url("/latest"));
        QVERIFY2(!start.waitForWindow().isEmpty(), "no window of its own");
        QCOMPARE(other.process.state(), QProcess::Running);
        QCOMPARE(visibleWindows(other.pid()).size(), 1);
    }

    // A later start that can neither reach the running copy (alive, its
    // socket gone) nor be the first ends with status 1, but first one box
    // says where and why; the running copy goes on.
    void unansweredStartSaysWhy_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("content");
        const QString english = "Another copy of Cadmora is running but does not answer at %1: nothing listens there. "
                                "Start Cadmora again once that copy has started, or end it first.";
        QTest::newRow("light") << "Light" << "en_US" << english;
        QTest::newRow("dark") << "Dark" << "en_US" << english;
        QTest::newRow("simplified Chinese")
            << "Light" << "zh_CN"
            << "另一个 Cadmora 副本正在运行，但在 %1 没有应答：该处没有程序在监听。请等该副本启动完成后再启动 "
               "Cadmora，或先结束它。";
    }

    void unansweredStartSaysWhy()
    {
        QFETCH(QString, theme);
        QFETCH(QString, language);
        QFETCH(QString, content);

        Installation installation(R"({"MainWindow": {"Language": ")" + language.toUtf8()
                                  + R"("}, "Lumetta": {"ThemeMode": ")" + theme.toUtf8()
                                  + R"("}, "Update": {"CheckUpdateAtStartUp": false}})");
        Start first(installation, m_server.url("/latest"));
        QVERIFY(!first.waitForWindow().isEmpty());
        const QString socket = installation.filePath("runtime/Cadmora");
        QVERIFY(QFile::remove(socket));

        Start later(installation, m_server.url("/latest"), {"again"});
        const QString box = later.waitForWindow();
        QVERIFY(!box.isEmpty());
        QCOMPARE(visibleWindows(later.pid(), QStringLiteral(".")), QStringList{box});
        QPoint closeButton;
        compareWithReferenceBox(box, content.arg(QDir::toNativeSeparators(socket)), language, theme,
                                "start_up_refused", &closeButton);
        if (QTest::currentTestFailed())
            return;
        click(box, closeButton);
        QVERIFY(later.endedWith(1));
        QFile log(installation.filePath("app/AppData/Log/application.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY2(logged.contains(" - ERROR - This start can neither be the running copy nor reach it"), logged);
        QCOMPARE(first.process.state(), QProcess::Running);
        QCOMPARE(visibleWindows(first.pid()).size(), 1);
    }

    // With a tray the close only hides; a later start brings the window back.
    void trayKeepsTheProgram()
    {
        QVERIFY(!QStandardPaths::findExecutable("trayer").isEmpty());
        QProcess tray;
        startTray(tray);
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 20000);

        Installation installation(kQuietSettings);
        {
            Start first(installation, m_server.url("/latest"));
            const QString window = first.waitForWindow();
            QVERIFY(!window.isEmpty());
            pressKeys(window, "ctrl+w");
            QTRY_VERIFY_WITH_TIMEOUT(visibleWindows(first.pid()).isEmpty(), 10000);
            QVERIFY(!first.process.waitForFinished(500));

            Start second(installation, m_server.url("/latest"));
            QVERIFY(second.endedWith(0));
            QVERIFY(!first.waitForWindow(20000).isEmpty());
            first.process.terminate();
            QVERIFY(first.endedWith(0));
        }
        tray.terminate();
        QVERIFY(tray.waitForFinished(10000));
    }

    // A logout ends the program as the tray's "Exit" does, also when its
    // window only hides on close: it does not outlive the session. With a
    // tray, the end used to hang on the order in which Qt met the window and
    // the tray icon's window, so that case is played several times.
    void sessionEndQuits_data()
    {
        QTest::addColumn<bool>("withTray");
        QTest::addColumn<int>("rounds");
        QTest::newRow("with a tray") << true << 8;
        QTest::newRow("without a tray") << false << 1;
    }

    void sessionEndQuits()
    {
        QFETCH(bool, withTray);
        QFETCH(int, rounds);

        QProcess tray;
        if (withTray) {
            startTray(tray);
            QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 20000);
        }
        testsupport::SessionManagerStandIn session;
        QVERIFY2(session.isListening(), qPrintable(session.errorString()));

        Installation installation(kQuietSettings);
        for (int round = 1; round <= rounds; ++round) {
            Start start(installation, m_server.url("/latest"), {}, {{"SESSION_MANAGER", session.address()}});
            QVERIFY(!start.waitForWindow().isEmpty());
            // The icon in the tray is a window of the program's too.
            if (withTray)
                QTRY_VERIFY2_WITH_TIMEOUT(iconInTray(start.pid()),
                                          qPrintable(QStringLiteral("no icon in the tray in round %1").arg(round)), 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(session.registeredClients() == 1,
                                      qPrintable(QStringLiteral("not registered in round %1").arg(round)), 20000);

            session.endSession();
            QTRY_COMPARE_WITH_TIMEOUT(session.diesSent(), round, 20000);
            // The stand-in answers while the program ends: the loop runs.
            QTRY_VERIFY2_WITH_TIMEOUT(start.process.state() == QProcess::NotRunning,
                                      qPrintable(QStringLiteral("still running in round %1").arg(round)), 10000);
            QCOMPARE(start.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(start.process.exitCode(), 0);
        }
        if (withTray) {
            tray.terminate();
            QVERIFY(tray.waitForFinished(10000));
        }
    }

    // However large the zoom makes the window, it opens on the screen's free
    // area, title bar and all: centred, at most as large as the area.
    void zoomedWindowStaysOnScreen_data()
    {
        QTest::addColumn<QByteArray>("scaleSetting");
        QTest::addColumn<QString>("desktopScale");
        QTest::addColumn<double>("scale");
        QTest::newRow("125 %, fits") << QByteArray("1.25") << QString() << 1.25;
        QTest::newRow("200 %, taller than the screen") << QByteArray("2") << QString() << 2.0;
        // Also narrower than the window's least width, and lower than its pages' least height.
        QTest::newRow("300 % from the desktop") << QByteArray("\"Auto\"") << QStringLiteral("3") << 3.0;
    }

    void zoomedWindowStaysOnScreen()
    {
        QFETCH(QByteArray, scaleSetting);
        QFETCH(QString, desktopScale);
        QFETCH(double, scale);

        Installation installation(zoomSettings(scaleSetting));
        QList<QPair<QString, QString>> environment;
        if (!desktopScale.isEmpty())
            environment.append({QStringLiteral("QT_SCALE_FACTOR"), desktopScale});
        Start start(installation, m_server.url("/latest"), {}, environment);
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());

        // What the program sees of the screen, in its own units, and where
        // that puts the window in the screen's pixels.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect area(QPoint(0, 0), (QSizeF(screen.size()) / scale).toSize());
        const QRect placed = cadmora::firstPlacement(area, kWindowSize);
        const QRect expected((QPointF(placed.topLeft()) * scale).toPoint(), (QSizeF(placed.size()) * scale).toSize());
        const auto near = [](const QRect &a, const QRect &b) {
            const int tolerance = 2;
            return qAbs(a.left() - b.left()) <= tolerance && qAbs(a.top() - b.top()) <= tolerance
                && qAbs(a.width() - b.width()) <= tolerance && qAbs(a.height() - b.height()) <= tolerance;
        };
        QRect geometry;
        QTRY_VERIFY_WITH_TIMEOUT((geometry = windowGeometry(window), near(geometry, expected)), 20000);
        QVERIFY2(geometry.top() >= 0 && geometry.left() >= 0, qPrintable(QDebug::toString(geometry)));
        // The title band's buttons are on the screen, the close button too
        // (but for a pixel Qt may round off at a zoom of 300 %).
        QVERIFY2(geometry.right() <= screen.right() + 1, qPrintable(QDebug::toString(geometry)));

        // Once the splash has gone the home item's selection mark shows, at
        // the zoom's scale.
        xdotool({"mousemove", "0", "0"});
        const QPoint mark = (QPointF(kHomeItemMark) * scale).toPoint();
        QTRY_VERIFY_WITH_TIMEOUT(!closeTo(grab(window).pixelColor(mark), kLightBackground, 30), 20000);
        const QImage shot = stillImage(window);
        QVERIFY(shot.save(QStringLiteral("main_window_zoom_%1.png").arg(qRound(scale * 100))));
    }

    // The program's own zoom is not handed on: what it opens (here the
    // browser, through xdg-open) comes up at the desktop's scale.
    void startedProgramsKeepTheDesktopScale_data()
    {
        QTest::addColumn<QByteArray>("scaleSetting");
        QTest::addColumn<QString>("desktopScale");
        QTest::addColumn<QString>("seen");
        QTest::newRow("125 %, the desktop sets none") << QByteArray("1.25") << QString() << "unset|unset";
        QTest::newRow("200 % over the desktop's 150 %") << QByteArray("2") << QStringLiteral("1.5") << "1.5|unset";
        QTest::newRow("Auto, the desktop's 150 %") << QByteArray("\"Auto\"") << QStringLiteral("1.5") << "1.5|unset";
    }

    void startedProgramsKeepTheDesktopScale()
    {
        QFETCH(QByteArray, scaleSetting);
        QFETCH(QString, desktopScale);
        QFETCH(QString, seen);

        Installation installation(zoomSettings(scaleSetting));
        const QString opener = installation.filePath("bin/xdg-open");
        QVERIFY(QDir().mkpath(installation.filePath("bin")));
        QVERIFY(testsupport::writeFile(opener, "#!/bin/sh\n"
                                               "printf '%s|%s' \"${QT_SCALE_FACTOR-unset}\" "
                                               "\"${QT_ENABLE_HIGHDPI_SCALING-unset}\" > \"$0.seen\"\n"));
        QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString path = installation.filePath("bin") + QLatin1Char(':') + qEnvironmentVariable("PATH");
        Start start(installation, m_server.url("/latest"), {},
                    {{"PATH", path}, {"QT_SCALE_FACTOR", desktopScale}, {"QT_ENABLE_HIGHDPI_SCALING", QString()}});
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());

        // F1 opens the documentation in the browser.
        pressKeys(window, "F1");
        const auto report = [&opener] {
            QFile file(opener + ".seen");
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(report(), seen, 20000);
        QCOMPARE(start.process.state(), QProcess::Running);
    }

    // Nor its raised open-file limit: the browser it opens gets the limit the
    // program was started with, as under "prlimit --nofile=1024:<hard>".
    void startedProgramsGetTheStartLimit()
    {
        constexpr rlim_t startLimit = 1024;
        rlimit own{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &own), 0);
        if (own.rlim_max <= startLimit)
            QSKIP("the hard open-file limit leaves no room to raise");
        Installation installation(kQuietSettings);
        const QString opener = installation.filePath("bin/xdg-open");
        QVERIFY(QDir().mkpath(installation.filePath("bin")));
        QVERIFY(testsupport::writeFile(opener, "#!/bin/sh\nulimit -n > \"$0.seen\"\n"));
        QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString path = installation.filePath("bin") + QLatin1Char(':') + qEnvironmentVariable("PATH");
        rlimit lowered = own;
        lowered.rlim_cur = startLimit;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        Start start(installation, m_server.url("/latest"), {}, {{"PATH", path}});
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &own), 0);
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());

        pressKeys(window, "F1");
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::readText(opener + ".seen").trimmed(), QString::number(startLimit), 20000);
        QCOMPARE(start.process.state(), QProcess::Running);
    }

    // A store that cannot be used ends the program with status 1,
    // but first one box, before any other window, says which file and why.
    void unusableDatabaseSaysWhy_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("closeBy");
        QTest::newRow("a folder, light") << "Light" << "en_US" << "folder"
                                         << "The task database %1 cannot be opened: it is a folder." << "button";
        QTest::newRow("not a database, dark")
            << "Dark" << "en_US" << "bytes"
            << "The task database %1 cannot be opened: it is not a valid database file." << "button";
        QTest::newRow("simplified Chinese") << "Light" << "zh_CN" << "bytes"
                                            << "无法打开任务数据库 %1：它不是有效的数据库文件。" << "button";
        // It opens and reads, but every task that ended would be lost.
        QTest::newRow("read-only, light")
            << "Light" << "en_US" << "read-only"
            << "The task database %1 cannot be opened: it cannot be written (attempt to write a readonly database)."
            << "button";
        // As at a logout: the box goes, the status stays.
        QTest::newRow("ended by SIGTERM") << "Light" << "en_US" << "folder"
                                          << "The task database %1 cannot be opened: it is a folder." << "sigterm";
    }

    void unusableDatabaseSaysWhy()
    {
        QFETCH(QString, theme);
        QFETCH(QString, language);
        QFETCH(QString, kind);
        QFETCH(QString, content);
        QFETCH(QString, closeBy);

        Installation installation(R"({"MainWindow": {"Language": ")" + language.toUtf8()
                                  + R"("}, "Lumetta": {"ThemeMode": ")" + theme.toUtf8() + R"("}})");
        const QString database = installation.filePath("app/AppData/database.db");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(database));
        } else if (kind == "read-only") {
            // The store of an earlier run.
            Start earlier(installation, m_server.url("/latest"));
            QVERIFY(!earlier.waitForWindow().isEmpty());
            ::kill(pid_t(earlier.pid()), SIGTERM);
            QVERIFY(earlier.endedWith(0));
        } else {
            QVERIFY(testsupport::writeFile(database, testsupport::noiseBytes(8192)));
        }

        Start start(installation, m_server.url("/latest"), {}, {}, [&](QProcess &process) {
            if (kind == "read-only")
                testsupport::readOnlyInChild(process, database);
        });
        const QString box = start.waitForWindow();
        if (start.process.state() == QProcess::NotRunning && start.process.exitCode() == testsupport::kNoPrivateMountsStatus)
            QSKIP("This system gives a program no mounts of its own");
        QVERIFY(!box.isEmpty());
        // The box is the program's only window; it waits for the user.
        QCOMPARE(visibleWindows(start.pid(), QStringLiteral(".")), QStringList{box});

        // The same box made here with the expected text: what the program
        // shows matches it to the pixel, so it names the file and the reason.
        const QString file = QDir::toNativeSeparators(QFileInfo(database).canonicalFilePath());
        QPoint closeButton;
        compareWithReferenceBox(box, content.arg(file), language, theme, "start_up_error", &closeButton);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(start.process.state(), QProcess::Running);

        if (closeBy == "button")
            click(box, closeButton);
        else
            ::kill(pid_t(start.pid()), SIGTERM);
        QVERIFY(start.endedWith(1));
        QFile log(installation.filePath("app/AppData/Log/database.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains(" - ERROR - Database connection failed"));
    }

    // A data folder that cannot be made or written ends the program with
    // status 1, but first one box says which folder and why. The settings
    // cannot be read then: the box speaks the system's language and takes
    // the system's theme.
    void unusableDataFolderSaysWhy_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QString>("content");
        QTest::newRow("read-only, light") << "Light" << "en_US" << "app/AppData"
                                          << "The data folder %1 cannot be written: Read-only file system.";
        // Beside a program installed in a read-only place.
        QTest::newRow("cannot be created, dark") << "Dark" << "en_US" << "app"
                                                 << "The data folder %1 cannot be created: Read-only file system.";
        QTest::newRow("cannot be created, simplified Chinese")
            << "Light" << "zh_CN" << "app" << "无法创建数据文件夹 %1：Read-only file system。";
    }

    void unusableDataFolderSaysWhy()
    {
        QFETCH(QString, theme);
        QFETCH(QString, language);
        QFETCH(QString, readOnly);
        QFETCH(QString, content);

        Installation installation;
        const QString folder = installation.filePath("app/AppData");
        if (readOnly == "app") {
            QVERIFY(QDir(folder).removeRecursively());
        } else {
            // The data of an earlier run.
            Start earlier(installation, m_server.url("/latest"));
            QVERIFY(!earlier.waitForWindow().isEmpty());
            ::kill(pid_t(earlier.pid()), SIGTERM);
            QVERIFY(earlier.endedWith(0));
        }

        // The system's language of messages alone: its fonts stay those of
        // the reference made here.
        const QList<QPair<QString, QString>> system{{"LC_ALL", QString()},
                                                    {"LANGUAGE", QString()},
                                                    {"LANG", "C.UTF-8"},
                                                    {"LC_MESSAGES", language + ".UTF-8"},
                                                    {"CADMORA_SYSTEM_APPEARANCE", theme}};
        Start start(installation, m_server.url("/latest"), {}, system, [&](QProcess &process) {
            testsupport::readOnlyInChild(process, installation.filePath(readOnly));
        });
        const QString box = start.waitForWindow();
        if (start.process.state() == QProcess::NotRunning && start.process.exitCode() == testsupport::kNoPrivateMountsStatus)
            QSKIP("This system gives a program no mounts of its own");
        QVERIFY(!box.isEmpty());
        QCOMPARE(visibleWindows(start.pid(), QStringLiteral(".")), QStringList{box});

        const QString path = QFileInfo(installation.filePath("app")).canonicalFilePath() + QStringLiteral("/AppData");
        QPoint closeButton;
        compareWithReferenceBox(box, content.arg(QDir::toNativeSeparators(path)), language, theme,
                                "start_up_error_data_folder", &closeButton);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(start.process.state(), QProcess::Running);

        click(box, closeButton);
        QVERIFY(start.endedWith(1));
    }

    // A newer release on the loopback endpoint is offered at start-up.
    void newerReleaseAtStartUp()
    {
        Installation installation;
        Start start(installation, m_server.url("/newer"));
        const QString window = start.waitForWindow();
        QVERIFY(!window.isEmpty());
        // The box's mask darkens the whole window: the background seen through
        // it, not the black of a window not drawn yet.
        const QColor masked = seenThrough(MaskDialogBase::FIXED_MASK_COLOR, kLightBackground);
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = grab(window), closeTo(shot.pixelColor(kBackgroundPoint), masked)), 30000);
        // Faded in: the box's panel is white.
        QTRY_VERIFY_WITH_TIMEOUT((shot = grab(window), closeTo(shot.pixelColor(kBoxPanelPoint), Qt::white, 3)), 10000);
        QVERIFY(shot.save(QStringLiteral("main_window_update_prompt.png")));
        QVERIFY(m_server.hits("/newer") >= 1);
    }

private:
    // Types the clip's address and name on the home page of `window` and
    // starts its download; false when the button did not come alive.
    bool downloadClip(const QString &window)
    {
        click(window, kAddressField);
        xdotool({"type", "--delay", "20", m_server.url("/clip.m3u8").toString()});
        click(window, kFileNameField);
        xdotool({"type", "--delay", "20", "clip"});
        if (!QTest::qWaitFor(
                [&] { return isColourful(grab(window).pixelColor(kDownloadButton + QPoint(-45, -10))); }, 20000))
            return false;
        click(window, kDownloadButton);
        return true;
    }

    static inline const QByteArray kQuietSettings = R"({"Update": {"CheckUpdateAtStartUp": false}})";

    // `scaleSetting` is the JSON value of the display scale.
    static QByteArray zoomSettings(const QByteArray &scaleSetting)
    {
        return R"({"MainWindow": {"DpiScale": )" + scaleSetting + R"(}, "Update": {"CheckUpdateAtStartUp": false}})";
    }

    // With `theme`, the toolkit's theme mode too.
    static QByteArray downloaderSettings(const QString &saveFolder, const QString &theme = QString())
    {
        QJsonObject download{{"Z3I8ZEPath", QStringLiteral(CADMORA_STANDIN_DOWNLOADER)}, {"SaveFolder", saveFolder}};
        QJsonObject settings{{"Download", download}, {"Update", QJsonObject{{"CheckUpdateAtStartUp", false}}}};
        if (!theme.isEmpty())
            settings.insert("Lumetta", QJsonObject{{"ThemeMode", theme}});
        return QJsonDocument(settings).toJson();
    }

    // The window once two grabs in a row agree (animations have ended).
    // The start-up error box `box` the program shows, against one made here
    // with `text` in that language and theme: they match to the pixel. The
    // shown one is saved as "<shotName>_<data tag>.png"; `closeButton` gets
    // where its button is, for a click.
    static void compareWithReferenceBox(const QString &box, const QString &text, const QString &language,
                                        const QString &theme, const QString &shotName, QPoint *closeButton)
    {
        QTranslator translator;
        QVERIFY(testsupport::installAppCatalogue(translator, language));
        lumetta::setTheme(theme == "Dark" ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
        cadmora::StartUpErrorDialog reference(text);
        QCoreApplication::removeTranslator(&translator);
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        const QImage wanted = stillImage(QString::number(reference.winId()));
        const QImage shown = stillImage(box);
        QVERIFY(shown.save(
            QStringLiteral("%1_%2.png").arg(shotName, QString::fromUtf8(QTest::currentDataTag())).replace(' ', '_')));
        QCOMPARE(shown.size(), wanted.size());
        QVERIFY(shown == wanted);
        *closeButton = reference.yesButton->mapTo(&reference, reference.yesButton->rect().center());
    }

    static QImage stillImage(const QString &window)
    {
        QImage last = grab(window);
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QTest::qWait(50);
            QImage next = grab(window);
            if (next == last)
                return next;
            last = next;
        }
        return last;
    }

    static void pressKeys(const QString &window, const QString &keys)
    {
        // No window manager: the focus is given directly.
        xdotool({"windowfocus", window});
        QTRY_COMPARE(xdotool({"getwindowfocus"}), window);
        xdotool({"key", keys});
    }

    static QList<qint64> children(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
        QList<qint64> pids;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &word : file.readAll().simplified().split(' '))
                if (!word.isEmpty())
                    pids.append(word.toLongLong());
        }
        return pids;
    }

    // The status and the log file of each stored task.
    static QList<QPair<int, QString>> storedStatusesAndLogs(const QString &path)
    {
        QList<QPair<int, QString>> rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("SELECT status, logFile FROM tbl_task"))) {
                    while (query.next())
                        rows.append({query.value(0).toInt(), query.value(1).toString()});
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return rows;
    }

    static bool isColourful(const QColor &colour)
    {
        return qMax(colour.red(), qMax(colour.green(), colour.blue()))
            - qMin(colour.red(), qMin(colour.green(), colour.blue())) > 60;
    }

    // The task table, with a trigger that refuses every new row.
    static bool refuseRows(const QString &path)
    {
        bool made = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refusing"));
            db.setDatabaseName(path);
            cadmora::TaskService service(db);
            made = db.open() && service.createTable()
                && QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tbl_task "
                                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("refusing"));
        return made;
    }

    // The task table, with a trigger that refuses every delete of a row.
    static bool refuseDeletes(const QString &path)
    {
        bool made = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refusing"));
            db.setDatabaseName(path);
            made = db.open()
                && QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON tbl_task "
                                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("refusing"));
        return made;
    }

    // A store of `count` finished tasks, rows as long as real ones; the newest
    // and the oldest have covers of their own colours.
    static bool storeHistory(const Installation &installation, int count)
    {
        const QString folder = installation.filePath("app/AppData");
        bool stored = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("history"));
            db.setDatabaseName(folder + QStringLiteral("/database.db"));
            cadmora::TaskService service(db);
            if (db.open() && service.createTable()) {
                QList<cadmora::EntityPtr> tasks;
                const QDateTime start = QDateTime::currentDateTime().addDays(-365);
                for (int i = 0; i < count; ++i) {
                    auto task = std::make_shared<cadmora::Task>();
                    task->fileName = i == 0 ? QStringLiteral("oldest") : i == count - 1 ? QStringLiteral("newest")
                                                                                          : QStringLiteral("episode %1").arg(i);
                    task->saveFolder = QStringLiteral("/home/user/Videos");
                    task->url = QStringLiteral("https://media.example.org/%1/master.m3u8").arg(i);
                    task->command = task->url + QStringLiteral(" --save-name \"%1\" ").arg(task->fileName)
                        + QString(900, QLatin1Char('x'));
                    task->logFile = folder + QStringLiteral("/Log/Tasks/%1.log").arg(i);
                    task->status = cadmora::TaskStatus::SUCCESS;
                    task->createTime = start.addSecs(i * 60);
                    tasks << task;
                }
                stored = service.addBatch(tasks);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("history"));
        QDir().mkpath(folder + QStringLiteral("/Cover"));
        for (const auto &[name, colour] : {std::pair{"newest", kNewestCover}, std::pair{"oldest", kOldestCover}}) {
            QImage frame(640, 360, QImage::Format_RGB32);
            frame.fill(colour);
            stored = stored && frame.save(folder + QStringLiteral("/Cover/%1.jpg").arg(QLatin1String(name)), "JPG");
        }
        return stored;
    }

    // A card's cover of that colour somewhere down the list's cover column.
    static bool coverRowShown(const QImage &shot, const QColor &colour)
    {
        for (int y = kListTop; y < shot.height() - 10; y += 4) {
            if (closeTo(shot.pixelColor(kCoverColumn, y), colour, 24))
                return true;
        }
        return false;
    }

    // Places in the window (the home page as it opens, the navigation bar).
    static constexpr QPoint kAddressField{775, 395};
    static constexpr QPoint kFileNameField{775, 451};
    static constexpr QPoint kDownloadButton{865, 674};
    static constexpr QPoint kBoxPanelPoint{720, 312};
    static inline const QColor kAccent{0, 159, 170};
    // The task page's item in the navigation bar: the second of the top area.
    static constexpr QPoint kTaskItem{36, 48 + 4 + 58 + 29};
    static constexpr QPoint kTaskItemMark{6, 143};
    static constexpr QPoint kHomeItemMark{6, 81};
    // The settings page's item: the last of the bottom area.
    static constexpr QPoint kSettingsItem{36, 740};
    static constexpr QPoint kSettingsItemMark{6, 741};
    // The task page: its Finished segment, the column of the finished cards'
    // covers below the fixed band, and the scroll bar's track near its end.
    static constexpr QPoint kFinishedSegment{295, 143};
    // The top card of a list: its cover, its Delete; the delete question's
    // "Remove file" and OK.
    static constexpr QPoint kNewestCoverPoint{184, 231};
    static constexpr QPoint kTopCardDelete{890, 231};
    static constexpr QPoint kDeleteDialogRemoveFile{350, 377};
    static constexpr QPoint kDeleteDialogOk{360, 446};
    static constexpr int kCoverColumn = 184;
    static constexpr int kListTop = 188;
    static constexpr QPoint kScrollTrackNearEnd{951, 720};
    // Above the pointer on the thumb that a click on the track has brought there.
    static constexpr int kThumbGrip = 6;
    static inline const QColor kNewestCover{200, 30, 160};
    // A start's window comes well before SQLite's five seconds of waiting for a lock.
    static constexpr int kWindowAtOnceMs = 4000;
    static inline const QColor kOldestCover{30, 170, 60};
    testsupport::HttpTestServer m_server;
};

QTEST_MAIN(tst_X11MainWindow)
#include "tst_x11_main_window.moc"
