// Downloads end with the program that started them, however it ends: each
// case runs this same program as a child (with --child) that starts live
// recordings through the download service, each stand-in downloader with a
// helper of its own and an FFmpeg beside it, and then ends the child. The
// next start (a child with --recover on the same data folder) stores them as
// finished with the video each wrote as it recorded, saying how they ended,
// their folders still theirs; those that a quit ended as a stop is ended,
// within its wait, as finished, their folders gone.
#include "app/common/config.h"
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/service/process/process_guard.h"
#include "app/service/run/run_outcome.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"
#include "app/store/database.h"

#include "support/http_test_server.h"
#include "support/store_thread.h"
#include "support/stream_fixtures.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace cadmora;
using testsupport::processRuns;

namespace {

constexpr int kRecordings = 3;
// From the program's end until nothing of its downloads runs.
constexpr int kEndWithinMs = 3000;
// How long the quit waits for each recording to save what it recorded.
constexpr int kSaveLimitMs = 2000;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString pidFile(const QString &kind, int index)
{
    return QDir::current().absoluteFilePath(QStringLiteral("%1-%2.pid").arg(kind).arg(index));
}

// Kills the running guard; answers the guard that the service has started
// in its place, or 0 when none came.
qint64 killGuard()
{
    const ProcessGuard *guard = z3i8zeService()->processGuard();
    const qint64 killed = guard->processId();
    if (killed <= 0 || ::kill(pid_t(killed), SIGKILL) != 0)
        return 0;
    const QDeadlineTimer deadline(10000);
    while ((guard->processId() == killed || guard->processId() == 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return guard->processId() != killed ? guard->processId() : 0;
}

// The child: argv[2] the live address, argv[3] the guard program, argv[4]
// after how many recordings its guard is killed (0: never), argv[5] what it
// does once all run: "leave" them, "clear" its tasks at the quit, as the
// main window does, or "delete-first" (as the user deletes a downloading
// task) and clear them. Says the process id of each downloader and of each guard, then
// "ready"; quits on "quit" from stdin.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString address = QString::fromLocal8Bit(argv[2]);
    const QString guard = QString::fromLocal8Bit(argv[3]);
    const int killGuardAfter = QByteArray(argv[4]).toInt();
    const bool deleteFirst = qstrcmp(argv[5], "delete-first") == 0;
    const bool clears = deleteFirst || qstrcmp(argv[5], "clear") == 0;
    if (!initializeDataFolder())
        return 3;
    initializeSettings();
    cfg().set(cfg().z3i8zePath, QStringLiteral(CADMORA_STANDIN_DOWNLOADER));
    z3i8zeService()->processGuard()->setProgram(guard);

    testsupport::quitOnQuitLine(&app);
    // A recorder that ignores the request is waited for this long, as for a
    // merge; events go on until the quit is over, as in the window's exit.
    if (clears)
        QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
            z3i8zeService()->endRuns(kSaveLimitMs);
            while (z3i8zeService()->isQuitting())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
    QList<TaskPtr> tasks;
    QObject::connect(z3i8zeService(), &Z3I8ZEService::taskCreated, &app, [&tasks](const TaskPtr &task) {
        tasks.append(task);
        say(QStringLiteral("downloader %1").arg(task->pid.value_or(0)));
    });

    QTimer::singleShot(0, &app, [&] {
        const QString folder = QDir::current().absoluteFilePath(QStringLiteral("videos"));
        QDir().mkpath(folder);
        for (int i = 0; i < kRecordings; ++i) {
            qputenv("STANDIN_GRANDCHILD_PID_FILE", pidFile(QStringLiteral("helper"), i).toUtf8());
            qputenv("STANDIN_MERGER_PID_FILE", pidFile(QStringLiteral("ffmpeg"), i).toUtf8());
            QStringList options{address, Z3I8ZECommand::SAVE_NAME.command(QStringLiteral("recording %1").arg(i)),
                                Z3I8ZECommand::SAVE_DIR.command(folder), Z3I8ZECommand::TMP_DIR.command(folder),
                                Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true)};
            if (!z3i8zeService()->startRun(options)) {
                say(QStringLiteral("download failed"));
                QCoreApplication::exit(4);
                return;
            }
            say(QStringLiteral("guard %1").arg(z3i8zeService()->processGuard()->processId()));
            if (i + 1 == killGuardAfter) {
                const qint64 next = killGuard();
                if (next <= 0) {
                    say(QStringLiteral("no guard after the kill"));
                    QCoreApplication::exit(5);
                    return;
                }
                say(QStringLiteral("guard %1").arg(next));
            }
        }
        if (deleteFirst)
            z3i8zeService()->terminateRun(tasks.first());
        say(QStringLiteral("ready"));
    });
    return app.exec();
}

// The records of the runs under the data folder of `work` that are not
// forgotten, the last of each: one line per change in a program's file.
QList<QJsonObject> runRecords(const QString &work)
{
    QHash<QString, QJsonObject> runs;
    const QDir folder(QDir(work).filePath(QStringLiteral("AppData/Runs")));
    for (const QString &file : folder.entryList({QStringLiteral("*.runs")}, QDir::Files)) {
        for (const QString &line : testsupport::readText(folder.filePath(file)).split(QLatin1Char('\n'))) {
            const QJsonObject entry = QJsonDocument::fromJson(line.toUtf8()).object();
            if (entry.contains(QStringLiteral("forget")))
                runs.remove(entry.value(QStringLiteral("forget")).toString());
            else if (entry.contains(QStringLiteral("run")))
                runs.insert(entry.value(QStringLiteral("run")).toObject().value(QStringLiteral("id")).toString(),
                            entry.value(QStringLiteral("run")).toObject());
        }
    }
    return runs.values();
}

// Whether each record holds the marks of its folder and of its recording.
bool recordsHaveMarks(const QString &work, int count)
{
    const QList<QJsonObject> records = runRecords(work);
    return records.size() == count && std::all_of(records.cbegin(), records.cend(), [](const QJsonObject &record) {
        return !record.value(QStringLiteral("tmpFolderMark")).toString().isEmpty()
            && !record.value(QStringLiteral("videoMark")).toString().isEmpty();
    });
}

// The next start: stores the runs the last one left, then says for each
// stored task "task <name>|<status>|<reason told>|<owns its folder>|<has its
// video's mark>|<its log's last warning of it>" and "stored".
int runRecovery(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!initializeDataFolder())
        return 3;
    initializeSettings();
    if (!DBInitializer::init())
        return 4;
    int rows = 0;
    {
        const testsupport::StoreThread store;
        z3i8zeService()->recoverRuns();
        const QDeadlineTimer deadline(30000);
        while (!runRecords(QDir::currentPath()).isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        store.thread()->shutdown(5000);
    }
    QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    if (!query.exec(QStringLiteral("SELECT t.fileName, t.status, t.logFile, IFNULL(f.ownsTmpFolder, 0), "
                                   "f.videoMark FROM tbl_task t LEFT JOIN tbl_task_folder f ON f.id = t.id")))
        return 5;
    while (query.next()) {
        Task task;
        task.fileName = query.value(0).toString();
        task.logFile = query.value(2).toString();
        const QString warned =
            lastLogMessage(task.logFile, LogLevel::Warning, QLatin1Char('"') + task.fileName + QLatin1Char('"'));
        say(QStringLiteral("task %1|%2|%3|%4|%5|%6")
                .arg(task.fileName, query.value(1).toString(), RunOutcome::toldFailure(task),
                     query.value(3).toString(), query.value(4).toString().isEmpty() ? "0" : "1", warned));
        ++rows;
    }
    say(QStringLiteral("stored %1").arg(rows));
    return 0;
}

// The numbers that follow `word` on the child's lines, without repeats.
QList<qint64> numbersAfter(const QString &output, const QString &word)
{
    QList<qint64> numbers;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (!line.startsWith(word + QLatin1Char(' ')))
            continue;
        const qint64 number = line.mid(word.size() + 1).trimmed().toLongLong();
        if (number > 0 && !numbers.contains(number))
            numbers.append(number);
    }
    return numbers;
}

qint64 readPid(const QString &path)
{
    return testsupport::readText(path).trimmed().toLongLong();
}

QList<qint64> stillRunning(const QList<qint64> &pids)
{
    QList<qint64> running;
    for (qint64 pid : pids) {
        if (processRuns(pid))
            running.append(pid);
    }
    return running;
}

// What a failed case leaves running goes when the case ends.
struct KillAtEnd
{
    QList<qint64> pids;
    ~KillAtEnd()
    {
        for (qint64 pid : std::as_const(pids)) {
            if (processRuns(pid))
                ::kill(pid_t(pid), SIGKILL);
        }
    }
};

QString describe(const QList<qint64> &pids)
{
    QStringList texts;
    for (qint64 pid : pids)
        texts << QString::number(pid);
    return texts.join(QLatin1Char(' '));
}

} // namespace

class tst_DownloadsEndWithProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadsEndWithProgram_data();
    void downloadsEndWithProgram();

private:
    testsupport::ScopedWorkDir m_work;
    std::unique_ptr<testsupport::HttpTestServer> m_server;
};

void tst_DownloadsEndWithProgram::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QString made = testsupport::makeStreamFixtures(m_work.path());
    QVERIFY2(made.isEmpty(), qPrintable(made));
    m_server = std::make_unique<testsupport::HttpTestServer>(m_work.path());
    QVERIFY(m_server->start());
}

void tst_DownloadsEndWithProgram::downloadsEndWithProgram_data()
{
    QTest::addColumn<bool>("killed");
    QTest::addColumn<bool>("guard");
    QTest::addColumn<bool>("ignoresTerm");
    // After how many recordings the guard is killed (0: never).
    QTest::addColumn<int>("guardKilledAfter");
    // One download is deleted, and the tasks are cleared at the quit.
    QTest::addColumn<bool>("deletesFirst");
    // The tasks are cleared at the quit.
    QTest::addColumn<bool>("clears");

    QTest::newRow("killed") << true << true << false << 0 << false << false;
    QTest::newRow("killed, downloaders ignore SIGTERM") << true << true << true << 0 << false << false;
    QTest::newRow("killed after its guard died and was started again")
        << true << true << false << 1 << false << false;
    // A new guard comes at once, not only with the next download.
    QTest::newRow("killed after its guard was killed, all recording")
        << true << true << false << kRecordings << false << false;
    QTest::newRow("killed after its guard was killed, all recording, downloaders ignore SIGTERM")
        << true << true << true << kRecordings << false << false;
    QTest::newRow("returns without clearing its tasks") << false << true << false << 0 << false << false;
    // Without a guard, clearing the tasks is all there is at the quit.
    QTest::newRow("clears its tasks, a deleted download ignores SIGTERM, no guard")
        << false << false << true << 0 << true << true;
    // Ended as a stop is: each saved its video, and its folder went.
    QTest::newRow("clears its tasks, the recordings end when asked") << false << true << false << 0 << false << true;
    // Without the guard the downloaders still end; their helpers may not.
    QTest::newRow("killed, no guard") << true << false << false << 0 << false << false;
}

void tst_DownloadsEndWithProgram::downloadsEndWithProgram()
{
    QFETCH(bool, killed);
    QFETCH(bool, guard);
    QFETCH(bool, ignoresTerm);
    QFETCH(int, guardKilledAfter);
    QFETCH(bool, deletesFirst);
    QFETCH(bool, clears);

    testsupport::ScopedWorkDir work;
    QProcess child;
    child.setWorkingDirectory(work.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STANDIN_SCENARIO"), QStringLiteral("live"));
    if (ignoresTerm)
        environment.insert(QStringLiteral("STANDIN_IGNORE_TERM"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    QString output;
    connect(&child, &QProcess::readyRead, this, [&] { output += QString::fromLocal8Bit(child.readAll()); });

    const QString address = m_server->url("/" + QString::fromLatin1(testsupport::StreamFixtures::hlsLive)).toString();
    const QString program = guard ? QStringLiteral(CADMORA_PROCESS_GUARD) : work.filePath(QStringLiteral("no-guard"));
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), address, program, QString::number(guardKilledAfter),
                 deletesFirst ? QStringLiteral("delete-first")
                              : clears ? QStringLiteral("clear") : QStringLiteral("leave")});
    QVERIFY(child.waitForStarted(10000));
    KillAtEnd leftovers;
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QStringLiteral("ready\n")) || child.state() == QProcess::NotRunning,
                             60000);
    leftovers.pids << numbersAfter(output, QStringLiteral("downloader")) << numbersAfter(output, QStringLiteral("guard"));
    QVERIFY2(output.contains(QStringLiteral("ready\n")), qPrintable(output));

    const QList<qint64> downloaders = numbersAfter(output, QStringLiteral("downloader"));
    const QList<qint64> guards = numbersAfter(output, QStringLiteral("guard"));
    QCOMPARE(downloaders.size(), kRecordings);
    QCOMPARE(guards.size(), guard ? (guardKilledAfter > 0 ? 2 : 1) : 0);
    QList<qint64> helpers;
    for (int i = 0; i < kRecordings; ++i) {
        for (const QString &kind : {QStringLiteral("helper"), QStringLiteral("ffmpeg")}) {
            const QString path = QDir(work.path()).filePath(QStringLiteral("%1-%2.pid").arg(kind).arg(i));
            QTRY_VERIFY_WITH_TIMEOUT(readPid(path) > 0, 30000);
            helpers << readPid(path);
            leftovers.pids << helpers.last();
        }
    }
    QCOMPARE(stillRunning(downloaders + helpers), downloaders + helpers);
    if (guard)
        QCOMPARE(stillRunning(guards), QList<qint64>{guards.last()});
    // Once a look has found what each run made.
    const int left = deletesFirst ? kRecordings - 1 : kRecordings;
    QTRY_VERIFY_WITH_TIMEOUT(recordsHaveMarks(work.path(), left), 30000);

    QElapsedTimer elapsed;
    elapsed.start();
    if (killed)
        child.kill();
    else
        child.write("quit\n");
    QVERIFY(child.waitForFinished(10000));
    if (!killed)
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);

    // Clearing gives the recordings the time to save what they recorded
    // before it kills them.
    const int endWithin = kEndWithinMs + (clears ? kSaveLimitMs : 0);
    const QList<qint64> mustEnd = guard || clears ? downloaders + helpers + guards : downloaders;
    QTRY_VERIFY2_WITH_TIMEOUT(stillRunning(mustEnd).isEmpty(),
                              qPrintable(QStringLiteral("still running: ") + describe(stillRunning(mustEnd))),
                              qMax(0, endWithin - int(elapsed.elapsed())));

    // The next start stores them; a deleted one stays deleted.
    QProcess next;
    next.setWorkingDirectory(work.path());
    next.setProcessChannelMode(QProcess::MergedChannels);
    next.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--recover")});
    QVERIFY(next.waitForFinished(60000));
    const QString stored = QString::fromLocal8Bit(next.readAll());
    QCOMPARE(next.exitCode(), 0);
    QVERIFY2(stored.contains(QStringLiteral("stored %1\n").arg(left)), qPrintable(stored));
    // Each kept what it recorded: saved as a stop saves it, or cut short,
    // its folder still its own (what it had not merged yet may be there).
    const bool saved = clears && !ignoresTerm;
    for (int i = deletesFirst ? 1 : 0; i < kRecordings; ++i) {
        const QString name = QStringLiteral("recording %1").arg(i);
        // Its log says how it ended.
        const QString line = QStringLiteral("task %1|%2||%3|1|%4\n")
                                 .arg(name)
                                 .arg(TaskStatus::SUCCESS)
                                 .arg(saved ? 0 : 1)
                                 .arg(saved ? QString() : RunOutcome::cutRecordingLine(name, clears));
        QVERIFY2(stored.contains(line), qPrintable(stored));
        const QString folder = QDir(work.path()).filePath(QStringLiteral("videos/") + name);
        QCOMPARE(QFileInfo::exists(folder), !saved);
    }
    QVERIFY(runRecords(work.path()).isEmpty());
    QVERIFY(QDir(QDir(work.path()).filePath(QStringLiteral("AppData/Runs"))).isEmpty());
}

int main(int argc, char **argv)
{
    if (argc >= 6 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "--recover") == 0)
        return runRecovery(argc, argv);
    QCoreApplication app(argc, argv);
    tst_DownloadsEndWithProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_downloads_end_with_program.moc"
