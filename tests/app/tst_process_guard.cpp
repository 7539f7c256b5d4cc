// The process guard program on its own: what it ends when its input ends,
// and what it leaves alone.
#include "support/test_support.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using testsupport::processRuns;
using testsupport::readText;

namespace {

const QString kGuard = QStringLiteral(CADMORA_PROCESS_GUARD);

} // namespace

// The guard reads its orders from a pipe, and closing that pipe plays the part of the program's
// end.
class tst_ProcessGuard : public QObject
{
    Q_OBJECT
private slots:
    void endOfInput_data();
    void endOfInput();
    void keepsNoInheritedDescriptor();
};

void tst_ProcessGuard::endOfInput_data()
{
    // In the lines, %G stands for the downloader's group, %S for the test's own.
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("ignoresTerm");
    QTest::addColumn<bool>("byteByByte");
    QTest::addColumn<QList<int>>("signalsToGuard");
    QTest::addColumn<bool>("ended");

    QTest::newRow("listed group") << "+%G\n" << false << false << QList<int>{} << true;
    // SIGTERM alone cannot end this group, yet it must be gone within the same three seconds.
    QTest::newRow("listed group that ignores SIGTERM") << "+%G\n" << true << false << QList<int>{} << true;
    QTest::newRow("written a byte at a time") << "+%G\n" << false << true << QList<int>{} << true;
    // A terminal's Ctrl-C and hang-up reach the program's whole group.
    QTest::newRow("after Ctrl-C and hang-up") << "+%G\n" << false << false << QList<int>{SIGINT, SIGHUP, SIGQUIT}
                                              << true;
    // A line with "-" withdraws the group that "+" listed, so the downloader has to outlive the
    // guard.
    QTest::newRow("released group") << "+%G\n-%G\n" << false << false << QList<int>{} << false;
    // None of these lines may count. To kill(), group 0 means the caller's own group and -1 every
    // process it may signal, so "+0" and "+1" must not get that far. The others are a negative
    // number, trailing text, a missing sign, a blank after the sign and the group the test itself
    // runs in.
    QTest::newRow("no group") << "+0\n+1\n+-%G\n+%Gx\n%G\n+ %G\n+%S\n" << false << false << QList<int>{} << false;
}

void tst_ProcessGuard::endOfInput()
{
    QFETCH(QString, lines);
    QFETCH(bool, ignoresTerm);
    QFETCH(bool, byteByByte);
    QFETCH(QList<int>, signalsToGuard);
    QFETCH(bool, ended);

    testsupport::ScopedWorkDir work;
    const QString helperFile = work.filePath(QStringLiteral("helper.pid"));
    QProcess downloader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STANDIN_SCENARIO"), QStringLiteral("hold"));
    environment.insert(QStringLiteral("STANDIN_GRANDCHILD_PID_FILE"), helperFile);
    if (ignoresTerm)
        environment.insert(QStringLiteral("STANDIN_IGNORE_TERM"), QStringLiteral("1"));
    downloader.setProcessEnvironment(environment);
    downloader.setWorkingDirectory(work.path());
    downloader.setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child before the program starts and makes it the leader of a new group. Its
    // process id is then also the group id, and signals to that group miss the test.
    downloader.setChildProcessModifier([] { ::setpgid(0, 0); });
    downloader.start(QStringLiteral(CADMORA_STANDIN_DOWNLOADER), {QStringLiteral("placeholder")});
    QVERIFY(downloader.waitForStarted(10000));
    const qint64 group = downloader.processId();
    // A missing or unfinished file reads as 0, so this waits until the helper's id is there.
    QTRY_VERIFY_WITH_TIMEOUT(readText(helperFile).trimmed().toLongLong() > 0, 10000);
    const qint64 helper = readText(helperFile).trimmed().toLongLong();
    // The minus sign addresses the whole group, helper included. Rows that expect survival leave
    // both running, and a failed check returns early, so the guard object ends them on each way
    // out.
    auto cleanUp = qScopeGuard([group] { ::kill(-pid_t(group), SIGKILL); });

    QProcess guard;
    guard.setStandardOutputFile(QProcess::nullDevice());
    guard.start(kGuard, {});
    QVERIFY(guard.waitForStarted(10000));
    const QByteArray input = lines.replace(QStringLiteral("%G"), QString::number(group))
                                 .replace(QStringLiteral("%S"), QString::number(::getpgrp()))
                                 .toLatin1();
    // For "+4321\n" a step of 1 makes six writes, each pushed out before the next, so the guard
    // may have to join a line from several reads.
    const qsizetype step = byteByByte ? 1 : input.size();
    for (qsizetype i = 0; i < input.size(); i += step) {
        guard.write(input.mid(i, step));
        QVERIFY(guard.waitForBytesWritten(5000));
    }
    // By default these signals end a process; one that came too early would kill the guard before
    // its input ends.
    for (int signal : signalsToGuard) {
        // Sent once the guard has set itself up.
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::ignoresSignal(guard.processId(), signal), 5000);
        QCOMPARE(::kill(pid_t(guard.processId()), signal), 0);
    }

    QElapsedTimer elapsed;
    elapsed.start();
    guard.closeWriteChannel();
    QVERIFY(guard.waitForFinished(5000));
    QCOMPARE(guard.exitStatus(), QProcess::NormalExit);
    if (ended) {
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(group) && !processRuns(helper), 3000);
        // The wait above starts counting only after the guard has finished. This limit runs from
        // the closing of its input, so it covers the guard's own time too.
        QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
    } else {
        // Looked at after the guard has exited, when it can no longer send a signal.
        QVERIFY(processRuns(group));
        QVERIFY(processRuns(helper));
    }
}

// A descriptor of the program's that the guard kept open (a lock, a socket)
// would outlive the program with it.
void tst_ProcessGuard::keepsNoInheritedDescriptor()
{
    const int leaked = ::open("/dev/null", O_RDONLY); // inherited: no close-on-exec
    // With a number of 2 or less the descriptor would be hidden among the three standard ones
    // expected below.
    QVERIFY(leaked > 2);
    QProcess guard;
    guard.setStandardOutputFile(QProcess::nullDevice());
    guard.start(kGuard, {});
    // The result is kept and checked after the close, because a failing QVERIFY returns at once
    // and would leave the descriptor open.
    const bool started = guard.waitForStarted(10000);
    ::close(leaked);
    QVERIFY(started);
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(guard.processId()));
    // Tried again until it holds, as the guard may not have closed the descriptor yet when it
    // counts as started. QDir::System is needed to list links whose target is no path, such as
    // those of pipes.
    QTRY_COMPARE_WITH_TIMEOUT(descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                              (QStringList{"0", "1", "2"}), 5000);
    guard.closeWriteChannel();
    QVERIFY(guard.waitForFinished(5000));
    QCOMPARE(guard.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_ProcessGuard)
#include "tst_process_guard.moc"
