// The reaper on its own, by the phases of a run's end: a group that ends at
// once, one whose helper ignores SIGTERM, one whose helper left the group or
// its session, and a quit. The downloader is the stand-in, started as the
// download service starts it; what is left is checked from outside: gone
// and reaped, not a zombie. What it does by what the process table shows is
// checked on a table the test builds.
#include "app/common/concurrent/task_executor.h"
#include "app/common/platform/detached_process.h"
#include "app/common/logger.h"
#include "app/service/process/process_group_reaper.h"
#include "app/service/process/process_guard.h"

#include "support/log_tail.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace cadmora;
using testsupport::processExists;
using testsupport::processRuns;
using testsupport::readText;

namespace {

enum class End { Finished, Deleted, Stopped, Quit };

// Short, so that the table runs fast; what it means is the same at any length.
constexpr int kGraceMs = 400;
// What the stand-in exits with when it ends by itself.
constexpr int kExitCode = 3;

// A stand-in downloader in a group of its own that keeps the orphans of
// what it starts, with a helper when asked for.
class Downloader
{
public:
    Downloader(const QString &folder, bool endsByItself, const QByteArray &helperLeaves, bool helperIgnoresTerm,
               bool withHelper, bool ignoresTerm = false, int endsAfterTermMs = 0)
        : m_helperFile(QDir(folder).filePath(QStringLiteral("helper.pid")))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (ignoresTerm)
            environment.insert(QStringLiteral("STANDIN_IGNORE_TERM"), QStringLiteral("1"));
        environment.insert(QStringLiteral("STANDIN_SCENARIO"), QStringLiteral("live"));
        environment.insert(QStringLiteral("STANDIN_EXIT_CODE"), QString::number(kExitCode));
        // About a second: past the reaper's first look at what it runs.
        if (endsByItself)
            environment.insert(QStringLiteral("STANDIN_LIVE_LINES"), QStringLiteral("10"));
        if (withHelper)
            environment.insert(QStringLiteral("STANDIN_GRANDCHILD_PID_FILE"), m_helperFile);
        if (!helperLeaves.isEmpty())
            environment.insert(QStringLiteral("STANDIN_HELPER_LEAVES"), QString::fromLatin1(helperLeaves));
        if (helperIgnoresTerm)
            environment.insert(QStringLiteral("STANDIN_HELPER_IGNORES_TERM"), QStringLiteral("1"));
        if (endsAfterTermMs > 0)
            environment.insert(QStringLiteral("STANDIN_WRITE_AFTER_TERM"), QString::number(endsAfterTermMs));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ProcessGroupReaper::keepOrphansInChild();
        });
    }
    ~Downloader()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(-pid_t(process.processId()), SIGKILL);
            process.waitForFinished(10000);
        }
        if (processRuns(helper))
            ::kill(pid_t(helper), SIGKILL);
    }

    bool start()
    {
        process.start(QStringLiteral(CADMORA_STANDIN_DOWNLOADER), {QStringLiteral("placeholder")});
        return process.waitForStarted(10000);
    }
    bool hasHelper()
    {
        helper = readText(m_helperFile).trimmed().toLongLong();
        return helper > 0;
    }

    QProcess process;
    qint64 helper = 0;

private:
    QString m_helperFile;
};

// A process table the test builds, of ids no system hands out. A process
// ends when a signal it does not ignore comes: a zombie of this program
// when it is its parent, else reaped by its parent at once; what it started
// comes to this program, the subreaper of its downloaders' orphans. What was
// sent and reaped is kept by the processes' names.
class BuiltTable : public ProcessTable
{
public:
    static constexpr qint64 kFirstId = 5000000;

    // `parent` empty: this program's child.
    qint64 add(const QString &name, const QString &parent, qint64 group, bool ignoresTerm)
    {
        QMutexLocker locker(&m_mutex);
        const qint64 pid = kFirstId + 1 + m_processes.size() + m_gone;
        Process process;
        process.name = name;
        process.ignoresTerm = ignoresTerm;
        process.entry.parent = parent.isEmpty() ? ::getpid() : idOf(parent);
        process.entry.group = group;
        process.entry.session = pid;
        process.entry.start = pid * 10;
        m_processes.insert(pid, process);
        return pid;
    }
    // Once `name` is gone, its id is handed to a process `other` of a later
    // start, which is no run's.
    void handOut(const QString &name, const QString &other)
    {
        QMutexLocker locker(&m_mutex);
        m_handedOut.insert(name, other);
    }
    bool has(const QString &name) const
    {
        QMutexLocker locker(&m_mutex);
        return idOf(name) > 0;
    }
    QStringList sent() const
    {
        QMutexLocker locker(&m_mutex);
        QStringList sent = m_sent;
        sent.sort();
        return sent;
    }
    QStringList reaped() const
    {
        QMutexLocker locker(&m_mutex);
        QStringList reaped = m_reaped;
        reaped.sort();
        return reaped;
    }

    std::optional<ProcessEntry> entry(qint64 pid) const override
    {
        QMutexLocker locker(&m_mutex);
        const auto it = m_processes.constFind(pid);
        return it != m_processes.constEnd() ? std::optional<ProcessEntry>(it->entry) : std::nullopt;
    }
    QList<qint64> children(qint64 pid, bool *) const override
    {
        QMutexLocker locker(&m_mutex);
        QList<qint64> children;
        for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
            if (it->entry.parent == pid)
                children << it.key();
        }
        return children;
    }
    QHash<qint64, ProcessEntry> entries() const override
    {
        QMutexLocker locker(&m_mutex);
        QHash<qint64, ProcessEntry> entries;
        for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it)
            entries.insert(it.key(), it->entry);
        return entries;
    }
    // As the system's: only while `pid` is the process that started at `start`.
    void signal(qint64 pid, qint64 start, int signal) override
    {
        QMutexLocker locker(&m_mutex);
        const auto it = m_processes.find(pid);
        if (it != m_processes.end() && it->entry.start == start)
            deliver(pid, signal);
    }
    bool signalGroup(qint64 group, int signal) override
    {
        QMutexLocker locker(&m_mutex);
        bool sent = false;
        for (const qint64 pid : m_processes.keys()) {
            if (m_processes.value(pid).entry.group == group) {
                deliver(pid, signal);
                sent = true;
            }
        }
        return sent;
    }
    void reap(qint64 pid) override
    {
        QMutexLocker locker(&m_mutex);
        const auto it = m_processes.constFind(pid);
        if (it != m_processes.constEnd() && it->entry.zombie && it->entry.parent == ::getpid()) {
            m_reaped << it->name;
            gone(pid);
        }
    }

private:
    struct Process
    {
        QString name;
        ProcessEntry entry;
        bool ignoresTerm = false;
    };

    qint64 idOf(const QString &name) const
    {
        for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
            if (it->name == name)
                return it.key();
        }
        return 0;
    }
    void deliver(qint64 pid, int signal)
    {
        Process &process = m_processes[pid];
        if (process.entry.zombie)
            return;
        m_sent << (signal == SIGKILL ? QStringLiteral("KILL ") : QStringLiteral("TERM ")) + process.name;
        if (signal == SIGTERM && process.ignoresTerm)
            return;
        process.entry.zombie = true;
        for (Process &other : m_processes) {
            if (other.entry.parent == pid)
                other.entry.parent = ::getpid();
        }
        if (process.entry.parent != ::getpid())
            gone(pid);
    }
    void gone(qint64 pid)
    {
        const QString other = m_handedOut.value(m_processes.take(pid).name);
        ++m_gone;
        if (other.isEmpty())
            return;
        Process later;
        later.name = other;
        later.entry.parent = 1;
        later.entry.group = pid;
        later.entry.session = pid;
        later.entry.start = (kFirstId + 100) * 10;
        m_processes.insert(pid, later);
    }

    mutable QMutex m_mutex;
    QHash<qint64, Process> m_processes;
    QHash<QString, QString> m_handedOut;
    int m_gone = 0;
    QStringList m_sent;
    QStringList m_reaped;
};

} // namespace

Q_DECLARE_METATYPE(End)

class tst_ProcessGroupReaper : public QObject
{
    Q_OBJECT
private slots:
    void phases_data();
    void phases();
    void endsWhatTheTableShows_data();
    void endsWhatTheTableShows();
    void leavesWhatNoRunStarted();
    void adoptedAreReapedOnceNoRunIsLeft_data();
    void adoptedAreReapedOnceNoRunIsLeft();
    void stoppedDownloaderHasItsLimit_data();
    void stoppedDownloaderHasItsLimit();
    void lookBegunBeforeTheStopForgetsNothing();
    void quitAsksWhatIsLeftOnce();
};

void tst_ProcessGroupReaper::phases_data()
{
    QTest::addColumn<End>("end");
    QTest::addColumn<bool>("withHelper");
    // STANDIN_HELPER_LEAVES: "group", "session", "orphan" (through a parent that ends at once).
    QTest::addColumn<QByteArray>("leaves");
    QTest::addColumn<bool>("ignoresTerm");
    // How long the downloader goes on once asked to end (STANDIN_WRITE_AFTER_TERM).
    QTest::addColumn<int>("endsAfterTermMs");

    QTest::newRow("a group that ends at once") << End::Finished << false << QByteArray() << false << 0;
    QTest::newRow("finished, its helper ignores SIGTERM") << End::Finished << true << QByteArray() << true << 0;
    QTest::newRow("finished, its helper left the group") << End::Finished << true << QByteArray("group") << false << 0;
    QTest::newRow("finished, an orphan in a session of its own ignores SIGTERM")
        << End::Finished << true << QByteArray("orphan") << true << 0;
    QTest::newRow("deleted, its helper left the session and ignores SIGTERM")
        << End::Deleted << true << QByteArray("session") << true << 0;
    QTest::newRow("stopped, its helper left the group") << End::Stopped << true << QByteArray("group") << false << 0;
    // The helper ends while its downloader still works on its end: it is a
    // zombie of the downloader first, and this program's then.
    QTest::newRow("stopped, its helper left the session, the downloader ends later")
        << End::Stopped << true << QByteArray("session") << false << 1000;
    QTest::newRow("deleted, its helper left the session, the downloader ends later")
        << End::Deleted << true << QByteArray("session") << false << 1000;
    QTest::newRow("a quit, its helper ignores SIGTERM") << End::Quit << true << QByteArray() << true << 0;
    QTest::newRow("a quit, its helper left the session and ignores SIGTERM")
        << End::Quit << true << QByteArray("session") << true << 0;
}

void tst_ProcessGroupReaper::phases()
{
    QFETCH(End, end);
    QFETCH(bool, withHelper);
    QFETCH(QByteArray, leaves);
    QFETCH(bool, ignoresTerm);
    QFETCH(int, endsAfterTermMs);

    ProcessGroupReaper reaper(Logger::get(QStringLiteral("reaper"), false));
    testsupport::ScopedWorkDir work;
    Downloader downloader(work.path(), end == End::Finished, leaves, ignoresTerm, withHelper, false, endsAfterTermMs);
    QVERIFY(downloader.start());
    const qint64 group = downloader.process.processId();
    reaper.follow(&downloader.process);
    if (withHelper)
        QTRY_VERIFY_WITH_TIMEOUT(downloader.hasHelper(), 10000);
    const qint64 helper = downloader.helper;
    QVERIFY(!withHelper || processRuns(helper));

    const RunKey run = std::make_shared<int>();
    int overs = 0;
    bool helperAtOver = true;
    qint64 overAfter = -1;
    QElapsedTimer elapsed;
    const auto over = [&] {
        ++overs;
        overAfter = elapsed.elapsed();
        helperAtOver = processExists(helper);
    };
    bool gone = false;
    QSignalSpy endsOver(&reaper, &ProcessGroupReaper::endsOver);
    switch (end) {
    case End::Finished:
        QObject::connect(&downloader.process, &QProcess::finished, &reaper, [&] {
            elapsed.start();
            reaper.watch(group, &downloader.process, run, kGraceMs, true, over);
            reaper.downloaderEnded(group);
        });
        QTRY_VERIFY_WITH_TIMEOUT(elapsed.isValid(), 30000);
        // Its exit status is still its own: nothing of Qt's was reaped.
        QCOMPARE(downloader.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(downloader.process.exitCode(), kExitCode);
        break;
    case End::Deleted:
    case End::Stopped:
        elapsed.start();
        reaper.watch(group, &downloader.process, run, kGraceMs, end == End::Stopped, over);
        downloader.process.terminate();
        break;
    case End::Quit:
        // Watched as a stop, whose merge would be waited for ten minutes,
        // and cut to the quit's own limit.
        elapsed.start();
        reaper.watch(group, &downloader.process, run, kGraceMs, true, over);
        downloader.process.terminate();
        reaper.endBy(QDeadlineTimer(kGraceMs), kGraceMs, kGraceMs);
        break;
    }
    reaper.whenGone(run, [&] { gone = true; });

    QTRY_VERIFY_WITH_TIMEOUT(gone, kGraceMs + 10000);
    QCOMPARE(overs, 1);
    QVERIFY(!helperAtOver);
    QVERIFY(!processExists(helper));
    QVERIFY(!reaper.isWatched(group));
    QCOMPARE(endsOver.count(), 1);
    QVERIFY(!reaper.watchesEnds());
    // A helper that ignores the request has its grace before it is killed.
    if (ignoresTerm)
        QVERIFY2(overAfter >= kGraceMs - 50, qPrintable(QString::number(overAfter)));
}

void tst_ProcessGroupReaper::endsWhatTheTableShows_data()
{
    // What its ended downloader left: a helper in its group, this program's
    // now, and a child of that helper out of the group.
    QTest::addColumn<bool>("helper");
    QTest::addColumn<bool>("helperIgnoresTerm");
    QTest::addColumn<bool>("child");
    QTest::addColumn<bool>("childIgnoresTerm");
    // Once its parent reaped it, the child's id is handed to a process that
    // is no run's.
    QTest::addColumn<bool>("childIdHandedOut");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("reaped");
    QTest::addColumn<bool>("killed");

    QTest::newRow("nothing left") << false << false << false << false << false << QStringList() << QStringList()
                                  << false;
    QTest::newRow("a helper that ends when asked")
        << true << false << false << false << false << QStringList{"TERM helper"} << QStringList{"helper"} << false;
    QTest::newRow("a helper that ignores the request") << true << true << false << false << false
                                                       << QStringList{"KILL helper", "TERM helper"}
                                                       << QStringList{"helper"} << true;
    // The helper's end leaves its child to this program.
    QTest::newRow("its child out of the group ignores the request")
        << true << false << true << true << false << QStringList{"KILL child", "TERM child", "TERM helper"}
        << QStringList{"child", "helper"} << true;
    QTest::newRow("the id of its child is handed out again")
        << true << true << true << false << true << QStringList{"KILL helper", "TERM child", "TERM helper"}
        << QStringList{"helper"} << true;
}

// The end of a run whose downloader has gone, by what the table shows: what
// is left is asked once, killed once its grace is over, reaped by this
// program when it is its own, and an id handed out again meanwhile is
// nobody's to signal; the guard holds the group until nothing of it is left.
void tst_ProcessGroupReaper::endsWhatTheTableShows()
{
    QFETCH(bool, helper);
    QFETCH(bool, helperIgnoresTerm);
    QFETCH(bool, child);
    QFETCH(bool, childIgnoresTerm);
    QFETCH(bool, childIdHandedOut);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, reaped);
    QFETCH(bool, killed);

    const auto table = std::make_shared<BuiltTable>();
    constexpr qint64 kGroup = BuiltTable::kFirstId;
    if (helper)
        table->add(QStringLiteral("helper"), QString(), kGroup, helperIgnoresTerm);
    if (child)
        table->add(QStringLiteral("child"), QStringLiteral("helper"), BuiltTable::kFirstId + 50, childIgnoresTerm);
    if (childIdHandedOut)
        table->handOut(QStringLiteral("child"), QStringLiteral("another"));
    testsupport::ScopedWorkDir work;
    const std::shared_ptr<Logger> logger = Logger::get(QStringLiteral("reaper"), false);
    ProcessGuard guard(logger);
    guard.setProgram(work.filePath(QStringLiteral("no-guard")));
    ProcessGroupReaper reaper(logger, &guard, table);

    const RunKey run = std::make_shared<int>();
    int overs = 0;
    qint64 overAfter = -1;
    QElapsedTimer elapsed;
    elapsed.start();
    reaper.watch(kGroup, nullptr, run, kGraceMs, false, [&] {
        ++overs;
        overAfter = elapsed.elapsed();
    });
    QCOMPARE(guard.groups(), QList<qint64>{kGroup});
    bool gone = false;
    reaper.whenGone(run, [&] { gone = true; });
    QTRY_VERIFY_WITH_TIMEOUT(gone, kGraceMs + 10000);
    QCOMPARE(overs, 1);
    QCOMPARE(table->sent(), sent);
    QCOMPARE(table->reaped(), reaped);
    QCOMPARE(overAfter >= kGraceMs, killed);
    QVERIFY(guard.groups().isEmpty());
    QCOMPARE(table->has(QStringLiteral("another")), childIdHandedOut);
}

// A program this one starts detached is adopted while runs are there, but it
// is no run's: it outlives a run's end, and is reaped once it has ended.
void tst_ProcessGroupReaper::leavesWhatNoRunStarted()
{
    ProcessGroupReaper reaper(Logger::get(QStringLiteral("reaper"), false));
    testsupport::ScopedWorkDir work;
    Downloader ended(work.path(), false, QByteArray("session"), true, true);
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("lasting")));
    Downloader lasting(work.filePath(QStringLiteral("lasting")), false, QByteArray(), false, false);
    QVERIFY(ended.start() && lasting.start());
    reaper.follow(&ended.process);
    reaper.follow(&lasting.process);
    QTRY_VERIFY_WITH_TIMEOUT(ended.hasHelper(), 10000);

    const QString pidFile = work.filePath(QStringLiteral("detached.pid"));
    QVERIFY(startDetachedProcess(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; exec sleep 300").arg(pidFile)},
                                 work.path()));
    QTRY_VERIFY_WITH_TIMEOUT(readText(pidFile).trimmed().toLongLong() > 0, 10000);
    const qint64 detached = readText(pidFile).trimmed().toLongLong();
    // Its parent has ended: it is this program's now.
    QTRY_COMPARE_WITH_TIMEOUT(readText(QStringLiteral("/proc/%1/stat").arg(detached)).section(QLatin1Char(' '), 3, 3),
                              QString::number(::getpid()), 10000);

    bool gone = false;
    const RunKey run = std::make_shared<int>();
    reaper.watch(ended.process.processId(), &ended.process, run, kGraceMs, false, {});
    ended.process.terminate();
    reaper.whenGone(run, [&] { gone = true; });
    QTRY_VERIFY_WITH_TIMEOUT(gone, kGraceMs + 10000);
    QVERIFY(!processExists(ended.helper));
    QVERIFY(processRuns(detached));

    QCOMPARE(::kill(pid_t(detached), SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!processExists(detached), 10000);
}

void tst_ProcessGroupReaper::adoptedAreReapedOnceNoRunIsLeft_data()
{
    // Whether a process waits for the program and tells how it ended (the
    // opener's waiter), in the program's place as this program's child.
    QTest::addColumn<bool>("watched");
    QTest::newRow("a program started detached") << false;
    QTest::newRow("the waiter of a program started detached") << true;
}

// What this program adopted while runs went is reaped as it ends, also once
// no run is left to be looked for; its own children, which Qt waits for,
// keep their exit status.
void tst_ProcessGroupReaper::adoptedAreReapedOnceNoRunIsLeft()
{
    QFETCH(bool, watched);
    ProcessGroupReaper reaper(Logger::get(QStringLiteral("reaper"), false));
    testsupport::ScopedWorkDir work;
    Downloader downloader(work.path(), false, QByteArray(), false, false);
    QVERIFY(downloader.start());
    reaper.follow(&downloader.process);

    const QString pidFile = work.filePath(QStringLiteral("detached.pid"));
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; exec sleep 300").arg(pidFile)};
    int status[2] = {-1, -1};
    QVERIFY(::pipe2(status, O_CLOEXEC) == 0);
    const auto closePipe = qScopeGuard([&] {
        ::close(status[0]);
        if (status[1] >= 0)
            ::close(status[1]);
    });
    if (watched) {
        QVERIFY(startDetachedProcessTellingStatus(QStringLiteral("/bin/sh"), arguments, status[1]));
        ::close(status[1]);
        status[1] = -1;
    } else {
        QVERIFY(startDetachedProcess(QStringLiteral("/bin/sh"), arguments, work.path()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(readText(pidFile).trimmed().toLongLong() > 0, 10000);
    const qint64 program = readText(pidFile).trimmed().toLongLong();
    const auto parentOf = [](qint64 pid) {
        return readText(QStringLiteral("/proc/%1/stat").arg(pid)).section(QLatin1Char(')'), -1).section(' ', 2, 2);
    };
    // The process this program adopted: the program, or the waiter that is its parent.
    const qint64 adopted = watched ? parentOf(program).toLongLong() : program;
    QVERIFY(adopted > 0);
    QTRY_COMPARE_WITH_TIMEOUT(parentOf(adopted), QString::number(::getpid()), 10000);
    const auto killProgram = qScopeGuard([program] {
        if (processRuns(program))
            ::kill(pid_t(program), SIGKILL);
    });

    // The last run ends.
    bool gone = false;
    const RunKey run = std::make_shared<int>();
    reaper.watch(downloader.process.processId(), &downloader.process, run, kGraceMs, false, {});
    downloader.process.terminate();
    reaper.whenGone(run, [&] { gone = true; });
    QTRY_VERIFY_WITH_TIMEOUT(gone, kGraceMs + 10000);
    QVERIFY(processRuns(adopted));

    // Children of this program's own, in its session and in one of their
    // own, end beside it: Qt is told how each ended.
    QProcess own;
    QProcess leader;
    leader.setChildProcessModifier([] { ::setsid(); });
    own.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")});
    leader.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 9")});
    QCOMPARE(::kill(pid_t(program), SIGTERM), 0);
    QVERIFY(own.waitForFinished(10000) && leader.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!processExists(adopted), 10000);
    QCOMPARE(own.exitStatus(), QProcess::NormalExit);
    QCOMPARE(own.exitCode(), 7);
    QCOMPARE(leader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(leader.exitCode(), 9);
    if (watched) {
        int code = -1;
        QCOMPARE(::read(status[0], &code, sizeof code), ssize_t(sizeof code));
        QCOMPARE(code, 128 + SIGTERM);
    }
}

void tst_ProcessGroupReaper::stoppedDownloaderHasItsLimit_data()
{
    // Its limit is the quit's, which cut the stop's own ten minutes.
    QTest::addColumn<bool>("quit");
    QTest::newRow("the stop's own limit") << false;
    QTest::newRow("the quit's limit") << true;
}

// A stopped recorder is left the time its merge takes, but not for ever: one
// that never ends is killed at its limit, with what it started, and a quit
// cuts that limit to its own, saying that it was still saving.
void tst_ProcessGroupReaper::stoppedDownloaderHasItsLimit()
{
    QFETCH(bool, quit);
    constexpr int kLimitMs = 3 * kGraceMs;
    const std::shared_ptr<Logger> logger = Logger::get(QStringLiteral("reaper"), false);
    const testsupport::LogTail log(logger->logFile());
    ProcessGroupReaper reaper(logger);
    testsupport::ScopedWorkDir work;
    Downloader downloader(work.path(), false, QByteArray(), true, true, true);
    QVERIFY(downloader.start());
    const qint64 group = downloader.process.processId();
    reaper.follow(&downloader.process);
    QTRY_VERIFY_WITH_TIMEOUT(downloader.hasHelper(), 10000);

    const RunKey run = std::make_shared<int>();
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 goneAfter = -1;
    if (quit) {
        reaper.watch(group, &downloader.process, run, kGraceMs, true, {});
        reaper.endBy(QDeadlineTimer(kLimitMs), kLimitMs, kGraceMs);
    } else {
        reaper.watch(group, &downloader.process, run, kGraceMs, true, {}, kLimitMs);
    }
    downloader.process.terminate();
    reaper.whenGone(run, [&] { goneAfter = elapsed.elapsed(); });
    QTRY_VERIFY_WITH_TIMEOUT(goneAfter >= 0, kLimitMs + 10000);
    QVERIFY2(goneAfter >= kLimitMs - 50, qPrintable(QString::number(goneAfter)));
    QCOMPARE(downloader.process.state(), QProcess::NotRunning);
    QCOMPARE(downloader.process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(downloader.process.exitCode(), int(SIGKILL));
    QVERIFY(!processExists(downloader.helper));
    const QStringList kills = log.entries(QStringLiteral("WARNING")).filter(QStringLiteral("Killing"));
    QCOMPARE(kills.size(), 1);
    QCOMPARE(kills.first().contains(QStringLiteral("still being saved")), quit);
}

// A look of the process table that was under way on a busy pool when the
// run was stopped comes back once its downloader has ended: it saw nothing
// of the helper that left the group, which the stop itself saw; the helper
// is still ended before the run is over.
void tst_ProcessGroupReaper::lookBegunBeforeTheStopForgetsNothing()
{
    ProcessGroupReaper reaper(Logger::get(QStringLiteral("reaper"), false));
    testsupport::ScopedWorkDir work;
    Downloader downloader(work.path(), false, QByteArray("group"), false, true);
    testsupport::BusyPool busy(TaskExecutor::instance()->threadPool());
    QVERIFY(downloader.start());
    const qint64 group = downloader.process.processId();
    QTRY_VERIFY_WITH_TIMEOUT(downloader.hasHelper(), 10000);
    reaper.follow(&downloader.process);
    // Its first look is begun and waits for the pool: nothing else is due.
    const auto *due = reaper.findChild<QTimer *>();
    QVERIFY(due);
    QTRY_VERIFY_WITH_TIMEOUT(!due->isActive(), 10000);

    const RunKey run = std::make_shared<int>();
    bool helperAtOver = true;
    bool gone = false;
    reaper.watch(group, &downloader.process, run, kGraceMs, true,
                 [&] { helperAtOver = processExists(downloader.helper); });
    reaper.whenGone(run, [&] { gone = true; });
    downloader.process.terminate();
    QTRY_COMPARE_WITH_TIMEOUT(downloader.process.state(), QProcess::NotRunning, 10000);
    busy.release();

    QTRY_VERIFY_WITH_TIMEOUT(gone, kGraceMs + 10000);
    QVERIFY(!helperAtOver);
    QVERIFY(!processExists(downloader.helper));
}

// At a quit, what is left in a group that the guard holds and no run is
// known of (its downloader gone) is asked to end once, not at each look of
// the quit's grace, and killed when the grace is over; then the guard lets
// the group go.
void tst_ProcessGroupReaper::quitAsksWhatIsLeftOnce()
{
    testsupport::ScopedWorkDir work;
    ProcessGuard guard(Logger::get(QStringLiteral("reaper"), false));
    guard.setProgram(work.filePath(QStringLiteral("no-guard")));
    ProcessGroupReaper reaper(Logger::get(QStringLiteral("reaper"), false), &guard);
    const QString terms = work.filePath(QStringLiteral("terms"));
    qputenv("STANDIN_HELPER_TERMS_FILE", terms.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("STANDIN_HELPER_TERMS_FILE"); });
    Downloader downloader(work.path(), false, QByteArray(), true, true);
    // Its helper comes to this program once the downloader is gone.
    const ProcessGroupReaper::Starting starting(reaper);
    QVERIFY(downloader.start());
    const qint64 group = downloader.process.processId();
    QTRY_VERIFY_WITH_TIMEOUT(downloader.hasHelper(), 10000);
    QCOMPARE(::kill(pid_t(group), SIGKILL), 0);
    QVERIFY(downloader.process.waitForFinished(10000));
    QTRY_COMPARE_WITH_TIMEOUT(readText(QStringLiteral("/proc/%1/stat").arg(downloader.helper)).section(' ', 3, 3),
                              QString::number(::getpid()), 10000);

    guard.hold(group);
    QSignalSpy over(&reaper, &ProcessGroupReaper::endsOver);
    reaper.endBy(QDeadlineTimer(kGraceMs), kGraceMs, kGraceMs);
    QVERIFY(reaper.watchesEnds());
    QVERIFY(over.wait(kGraceMs + 10000));
    QVERIFY(!processExists(downloader.helper));
    QCOMPARE(readText(terms), QStringLiteral("TERM\n"));
    QVERIFY(guard.groups().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ProcessGroupReaper)
#include "tst_process_group_reaper.moc"
