// The process guard program on its own: what it ends when its input ends,
// and what it leaves alone; and the program's keeper of it, which replaces a
// guard that ends.
#include "app/common/logger.h"
#include "app/service/process/process_guard.h"

#include "support/test_support.h"

#include <QProcess>
#include <QtTest>

#include <memory>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using testsupport::processRuns;
using testsupport::readText;

namespace {

const QString kGuard = QStringLiteral(CADMORA_PROCESS_GUARD);

// A stand-in downloader holding a helper, in a process group of its own as
// the download service starts them; the group is killed at the end.
class HeldDownloader
{
public:
    explicit HeldDownloader(const QString &folder, bool ignoresTerm = false)
        : m_helperFile(QDir(folder).filePath(QStringLiteral("helper.pid")))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("STANDIN_SCENARIO"), QStringLiteral("hold"));
        environment.insert(QStringLiteral("STANDIN_GRANDCHILD_PID_FILE"), m_helperFile);
        if (ignoresTerm)
            environment.insert(QStringLiteral("STANDIN_IGNORE_TERM"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(folder);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    }
    ~HeldDownloader()
    {
        if (group > 0)
            ::kill(-pid_t(group), SIGKILL);
    }

    bool start()
    {
        m_process.start(QStringLiteral(CADMORA_STANDIN_DOWNLOADER), {QStringLiteral("placeholder")});
        if (!m_process.waitForStarted(10000))
            return false;
        group = m_process.processId();
        return true;
    }
    // Whether the helper has told its process id yet.
    bool hasHelper()
    {
        helper = readText(m_helperFile).trimmed().toLongLong();
        return helper > 0;
    }

    bool runs() const { return processRuns(group) || processRuns(helper); }
    bool allRun() const { return processRuns(group) && processRuns(helper); }

    qint64 group = 0;
    qint64 helper = 0;

private:
    QString m_helperFile;
    QProcess m_process;
};

} // namespace

class tst_ProcessGuard : public QObject
{
    Q_OBJECT
private slots:
    void endOfInput_data();
    void endOfInput();
    void keepsNoInheritedDescriptor();
    void replacesAGuardThatEnds_data();
    void replacesAGuardThatEnds();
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
    QTest::newRow("listed group that ignores SIGTERM") << "+%G\n" << true << false << QList<int>{} << true;
    QTest::newRow("written a byte at a time") << "+%G\n" << false << true << QList<int>{} << true;
    // A terminal's Ctrl-C and hang-up reach the program's whole group.
    QTest::newRow("after Ctrl-C and hang-up") << "+%G\n" << false << false << QList<int>{SIGINT, SIGHUP, SIGQUIT}
                                              << true;
    QTest::newRow("released group") << "+%G\n-%G\n" << false << false << QList<int>{} << false;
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
    HeldDownloader downloader(work.path(), ignoresTerm);
    QVERIFY(downloader.start());
    QTRY_VERIFY_WITH_TIMEOUT(downloader.hasHelper(), 10000);
    const qint64 group = downloader.group;
    const qint64 helper = downloader.helper;

    QProcess guard;
    guard.setStandardOutputFile(QProcess::nullDevice());
    guard.start(kGuard, {});
    QVERIFY(guard.waitForStarted(10000));
    const QByteArray input = lines.replace(QStringLiteral("%G"), QString::number(group))
                                 .replace(QStringLiteral("%S"), QString::number(::getpgrp()))
                                 .toLatin1();
    const qsizetype step = byteByByte ? 1 : input.size();
    for (qsizetype i = 0; i < input.size(); i += step) {
        guard.write(input.mid(i, step));
        QVERIFY(guard.waitForBytesWritten(5000));
    }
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
        QTRY_VERIFY_WITH_TIMEOUT(!downloader.runs(), 3000);
        QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
    } else {
        QVERIFY(processRuns(group));
        QVERIFY(processRuns(helper));
    }
}

// A descriptor of the program's that the guard kept open (a lock, a socket)
// would outlive the program with it.
void tst_ProcessGuard::keepsNoInheritedDescriptor()
{
    const int leaked = ::open("/dev/null", O_RDONLY); // inherited: no close-on-exec
    QVERIFY(leaked > 2);
    QProcess guard;
    guard.setStandardOutputFile(QProcess::nullDevice());
    guard.start(kGuard, {});
    const bool started = guard.waitForStarted(10000);
    ::close(leaked);
    QVERIFY(started);
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(guard.processId()));
    QTRY_COMPARE_WITH_TIMEOUT(descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                              (QStringList{"0", "1", "2"}), 5000);
    guard.closeWriteChannel();
    QVERIFY(guard.waitForFinished(5000));
    QCOMPARE(guard.exitCode(), 0);
}

void tst_ProcessGuard::replacesAGuardThatEnds_data()
{
    QTest::addColumn<bool>("endsAtOnce");
    QTest::newRow("killed") << false;
    // A guard that cannot work is not started over and over.
    QTest::newRow("one that ends right after its start") << true;
}

// While a group is watched, a guard that ends is replaced at once, and the
// new one is given the group: it ends it when the program goes.
void tst_ProcessGuard::replacesAGuardThatEnds()
{
    QFETCH(bool, endsAtOnce);
    testsupport::ScopedWorkDir work;
    HeldDownloader downloader(work.path());
    QVERIFY(downloader.start());
    QTRY_VERIFY_WITH_TIMEOUT(downloader.hasHelper(), 10000);
    const std::shared_ptr<cadmora::Logger> logger = cadmora::Logger::get(QStringLiteral("guard"), false);
    const auto lines = [&logger](const QString &text) { return readText(logger->logFile()).count(text); };
    const QString replaced = QStringLiteral(" - WARNING - The process guard ended; a new one takes over 1 process groups");
    {
        cadmora::ProcessGuard guard(logger);
        guard.setProgram(endsAtOnce ? QStringLiteral("/bin/true") : kGuard);
        guard.hold(downloader.group);
        if (endsAtOnce) {
            QTRY_COMPARE_WITH_TIMEOUT(lines(QStringLiteral(" - WARNING - No process guard (it keeps ending)")), 1, 10000);
            QCOMPARE(lines(replaced), cadmora::ProcessGuard::kQuickEndsInARow - 1);
            QCOMPARE(guard.processId(), 0);
            QVERIFY(downloader.allRun());
            return;
        }
        const qint64 first = guard.processId();
        QVERIFY(first > 0);
        QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(guard.processId() > 0 && guard.processId() != first, 10000);
        QCOMPARE(lines(replaced), 1);
        QVERIFY(downloader.allRun());
    }
    // Its pipe has ended: the new guard ends the group it was given.
    QTRY_VERIFY_WITH_TIMEOUT(!downloader.runs(), 5000);
}

QTEST_GUILESS_MAIN(tst_ProcessGuard)
#include "tst_process_guard.moc"

