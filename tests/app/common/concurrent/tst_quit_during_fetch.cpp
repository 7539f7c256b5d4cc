// Quitting while a fetch runs on the thread pool: the program must end at
// once, and a download waiting for its live probe must not start. Each case
// runs this same program as a child (with --child), which quits when told to
// on its standard input.
#include "app/common/concurrent/task_executor.h"
#include "app/common/config.h"
#include "app/common/stream/media_parser.h"
#include "app/common/setting.h"
#include "app/service/version_service.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"

#include "http_test_server.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>

using namespace cadmora;

namespace {

void say(const QString &line)
{
    // Flushed at once, because output to a pipe is buffered and would be lost if the process were
    // killed.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The child: starts one kind of fetch against `url`, quits on "quit" from stdin.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const QString url = QString::fromLocal8Bit(argv[3]);
    // The parent expects exit code 0, so a child that could not set up its data folder fails the
    // case with 3.
    if (!initializeDataFolder())
        return 3;
    initializeSettings();

    // Set up before the fetch starts, so a quit line cannot come too early to be noticed.
    testsupport::quitOnQuitLine(&app);

    VersionService versions;
    std::shared_ptr<MediaParser> parser;
    // Runs once the event loop has started, since a quit has no loop to end before that.
    QTimer::singleShot(0, &app, [&] {
        if (kind == QLatin1String("streams")) {
            parser = MediaParser::parse(url);
            // The task holds its own reference to the parser, so the parser lasts as long as the
            // task needs it.
            TaskExecutor::runTask([parser] { return int(parser->getStreamInfos().size()); });
        } else if (kind == QLatin1String("release")) {
            versions.setReleaseApiUrl(QUrl(url));
            TaskExecutor::runTask([&versions] { return versions.getLatestVersion(); });
        } else if (kind == QLatin1String("probe")) {
            cfg().set(cfg().z3i8zePath, QStringLiteral(CADMORA_STANDIN_DOWNLOADER));
            const QString folder = QDir::current().absoluteFilePath(QStringLiteral("videos"));
            QStringList options{url, Z3I8ZECommand::SAVE_NAME.command(QStringLiteral("probed")),
                                Z3I8ZECommand::SAVE_DIR.command(folder)};
            const bool started = z3i8zeService()->startRun(options);
            // Comes after startRun returns. When the quit arrives during the probe, the parent
            // expects false and no processes here.
            say(QStringLiteral("download=%1 processes=%2")
                    .arg(started ? "true" : "false")
                    .arg(z3i8zeService()->processMap().size()));
            // What a quit would leave running must not outlive this check.
            z3i8zeService()->endRuns();
        }
    });
    const int code = app.exec();
    // Tells the parent that exec() returned, as opposed to the process ending in some other way.
    say(QStringLiteral("event loop ended"));
    return code;
}

} // namespace

class tst_QuitDuringFetch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quitEndsTheFetch_data();
    void quitEndsTheFetch();

private:
    testsupport::HttpTestServer m_server;
};

void tst_QuitDuringFetch::initTestCase()
{
    QVERIFY(m_server.start());
    // These paths must match those in the data rows, so that the fetch is still open when the quit
    // arrives.
    for (const char *path : {"/silent.m3u8", "/silent.mpd", "/silent-release", "/probe/silent.m3u8"})
        m_server.setStall(QString::fromLatin1(path));
}

void tst_QuitDuringFetch::quitEndsTheFetch_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    // Text the child must print besides its closing line; empty means there is nothing more to
    // check.
    QTest::addColumn<QString>("childSays");

    QTest::newRow("HLS stream list") << "streams" << "/silent.m3u8" << "";
    QTest::newRow("DASH stream list") << "streams" << "/silent.mpd" << "";
    QTest::newRow("release check") << "release" << "/silent-release" << "";
    QTest::newRow("live probe of a download") << "probe" << "/probe/silent.m3u8" << "download=false processes=0";
}

void tst_QuitDuringFetch::quitEndsTheFetch()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QString, childSays);

    testsupport::ScopedWorkDir work;
    // Counted before the start, so a request the child makes at once is not missed.
    const int before = m_server.hits(path);
    QProcess child;
    child.setWorkingDirectory(work.path());
    // Puts the child's error output into the same stream, so a failed check below can show it too.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), kind, m_server.url(path).toString()});
    QVERIFY(child.waitForStarted(10000));
    // The quit is sent after the request has reached the server, so it meets a fetch that is under
    // way and not one about to start.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.hits(path) > before, 20000);

    QElapsedTimer timer;
    timer.start();
    child.write("quit\n");
    // Waits well past the 2000 ms allowed below, so a slow exit is reported with its time and not
    // just as a hang.
    const bool ended = child.waitForFinished(10000);
    const qint64 elapsed = timer.elapsed();
    // Done before the checks, because a failing QVERIFY returns at once and would leave the child
    // running.
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    QVERIFY2(ended, "the child did not end after the quit");
    QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("%1 ms from quit to exit").arg(elapsed)));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    QVERIFY2(output.contains(QStringLiteral("event loop ended")), qPrintable(output));
    if (!childSays.isEmpty())
        QVERIFY2(output.contains(childSays), qPrintable(output));
}

int main(int argc, char **argv)
{
    // Comes before the application object, as runChild makes its own and a process may have just
    // one. It needs four arguments because runChild reads argv[2] and argv[3].
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    tst_QuitDuringFetch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quit_during_fetch.moc"
