#include "app/common/platform/singleton_application.h"
#include "app/common/logger.h"
#include "app/common/signal_bus.h"
#include "private_mounts.h"
#include "support/test_support.h"

#include <QtTest>

#include <QCloseEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cadmora;

namespace {

// The test binary started again as a child plays one more start of the
// program under the key in this variable.
constexpr const char *kChildKey = "SINGLE_APP_TEST_KEY";
// With it, a child that became the first instance stays and reports on its
// standard output ("first", then "message:<text>" per message); without it,
// it ends with status 3.
constexpr const char *kChildStays = "SINGLE_APP_TEST_STAY";
constexpr const char *kChildClosesServer = "SINGLE_APP_TEST_CLOSE_SERVER";
// The child raises the signal of this number before its loop runs.
constexpr const char *kChildSignalsEarly = "SINGLE_APP_TEST_SIGNAL_EARLY";
// The child starts with hang-ups ignored, as under nohup.
constexpr const char *kChildIgnoresHangUp = "SINGLE_APP_TEST_IGNORE_HANG_UP";
// The child shows a window that only hides when asked to close.
constexpr const char *kChildHasHidingWindow = "SINGLE_APP_TEST_HIDING_WINDOW";
// The child listens only once a line has come on its standard input, as a
// first instance still starting up.
constexpr const char *kChildListensLate = "SINGLE_APP_TEST_LISTEN_LATE";
// The child's quitting, once it says "quitting", lasts until a line has come
// on its standard input, as a first instance storing its last results.
constexpr const char *kChildHoldsQuit = "SINGLE_APP_TEST_HOLD_QUIT";

class HidingWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        hide();
    }
};
constexpr int kChildExitsAsFirst = 3;
// A refused child says "refused:<socket or file>" and ends with this status,
// as the program does once it has shown why.
constexpr int kChildRefused = 1;

QString ownKey()
{
    return QStringLiteral("cadmora-test-%1").arg(::getpid());
}

int runChild(int argc, char **argv, const QString &key)
{
    if (qEnvironmentVariableIsSet(kChildIgnoresHangUp))
        std::signal(SIGHUP, SIG_IGN);
    SingletonApplication app(argc, argv, key);
    if (const std::optional<SingletonApplication::Refusal> &refused = app.refusal()) {
        std::printf("refused:%s\n", qPrintable(refused->socket.isEmpty() ? refused->file : refused->socket));
        std::fflush(stdout);
        return kChildRefused;
    }
    if (!qEnvironmentVariableIsSet(kChildStays))
        return kChildExitsAsFirst;
    if (qEnvironmentVariableIsSet(kChildClosesServer))
        app.server()->close();
    if (qEnvironmentVariableIsSet(kChildListensLate)) {
        app.server()->close();
        auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, &app, [&app, input, key] {
            input->setEnabled(false);
            char line[16];
            (void)std::fgets(line, sizeof line, stdin);
            app.server()->listen(SingletonApplication::socketPath(key));
        });
    }
    if (qEnvironmentVariableIsSet(kChildHoldsQuit)) {
        QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
            std::printf("quitting\n");
            std::fflush(stdout);
            char line[16];
            (void)std::fgets(line, sizeof line, stdin);
        });
    }
    QObject::connect(signalBus(), &SignalBus::appMessageSig, [](const QString &message) {
        std::printf("message:%s\n", message.toUtf8().constData());
        std::fflush(stdout);
    });
    app.quitOnTerminationSignals();
    HidingWindow window;
    if (qEnvironmentVariableIsSet(kChildHasHidingWindow))
        window.show();
    std::printf("first\n");
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet(kChildSignalsEarly))
        std::raise(qEnvironmentVariableIntValue(kChildSignalsEarly));
    return app.run();
}

// One more start of the program under `key`, in `workDir` (its log lands there).
// Each extra variable is "NAME" (set to 1) or "NAME=VALUE".
class Start
{
public:
    // `prepare` may set up the process before it starts (what its child finds).
    explicit Start(const QString &key, const QStringList &arguments = {}, bool stays = false,
                   const QStringList &extraEnvironment = {}, const QString &workDir = QString(),
                   const std::function<void(QProcess &)> &prepare = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildKey), key);
        if (stays)
            env.insert(QString::fromLatin1(kChildStays), QStringLiteral("1"));
        for (const QString &variable : extraEnvironment) {
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            if (equals < 0)
                env.insert(variable, QStringLiteral("1"));
            else
                env.insert(variable.left(equals), variable.mid(equals + 1));
        }
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!workDir.isEmpty())
            process.setWorkingDirectory(workDir);
        if (prepare)
            prepare(process);
        process.start(QCoreApplication::applicationFilePath(), arguments);
    }

    // A staying child is ended by SIGTERM, so that it releases its segment.
    ~Start()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // Reads the child's output until `line` has come (or the child ended).
    bool waitForLine(const QByteArray &line, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!output.split('\n').contains(line)) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200)));
            output += process.readAllStandardOutput();
        }
        return true;
    }

    // A line on the child's standard input, once it has gone out.
    bool tell(const QByteArray &line)
    {
        process.write(line + '\n');
        return process.waitForBytesWritten(10000);
    }

    // Also of one seen ending already.
    bool endedWithSuccess(int timeoutMs = 30000)
    {
        return (process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs))
            && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QProcess process;
    QByteArray output;
};

} // namespace

class tst_SingletonApplication : public QObject
{
    Q_OBJECT

private slots:
    void firstInstanceHoldsTheChannel()
    {
        auto *app = qobject_cast<SingletonApplication *>(QCoreApplication::instance());
        QVERIFY(app);
        QVERIFY(!app->isRunning());
        QVERIFY(app->memory()->isAttached());
        QVERIFY(app->server()->isListening());
        QCOMPARE(app->timeout(), 1000);
        // The channel lies in the user's runtime folder, which is the user's alone.
        const QFileInfo folder(QFileInfo(SingletonApplication::socketPath(ownKey())).absolutePath());
        QCOMPARE(folder.ownerId(), ::geteuid());
        QCOMPARE(folder.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());
    }

    void laterStartHandsOverItsArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no arguments") << QStringList() << "show";
        QTest::newRow("the word show") << QStringList{"show"} << "show";
        QTest::newRow("blanks inside arguments are not marked") << QStringList{"a", "b c", "d"} << "a b c d";
        QTest::newRow("a path outside ASCII") << QStringList{"/tmp/Grüße 视频.m3u8"} << "/tmp/Grüße 视频.m3u8";
    }

    void laterStartHandsOverItsArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        QSignalSpy messages(signalBus(), &SignalBus::appMessageSig);
        Start later(ownKey(), arguments);
        QTRY_COMPARE_WITH_TIMEOUT(later.process.state(), QProcess::NotRunning, 30000);
        QCOMPARE(later.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        QCOMPARE(messages.first().first().toString(), message);
        QCoreApplication::processEvents();
        QCOMPARE(messages.size(), 1);
    }

    // The receiver reads until the sender closes; broken UTF-8 is decoded
    // leniently instead of raising an error.
    void messageIsReadWholeAndLeniently_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QString>("message");
        QTest::newRow("in two pieces") << QList<QByteArray>{"part one ", "part two"} << "part one part two";
        QTest::newRow("broken UTF-8") << QList<QByteArray>{"ab\xff\xfe" "cd"}
                                      << QStringLiteral("ab\uFFFD\uFFFDcd");
    }

    void messageIsReadWholeAndLeniently()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QString, message);

        QSignalSpy messages(signalBus(), &SignalBus::appMessageSig);
        QSignalSpy errors(signalBus(), &SignalBus::appErrorSig);
        const QString path = SingletonApplication::socketPath(ownKey());
        // The receiver blocks the GUI thread while it reads: the sender is a thread.
        std::thread sender([path, pieces] {
            QLocalSocket socket;
            socket.connectToServer(path, QIODevice::WriteOnly);
            if (!socket.waitForConnected(5000))
                return;
            for (const QByteArray &piece : pieces) {
                socket.write(piece);
                socket.waitForBytesWritten(5000);
                // A gap the receiver must wait through.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            socket.disconnectFromServer();
        });
        const bool received = messages.wait(10000) || !messages.isEmpty();
        sender.join();
        QVERIFY(received);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), message);
        QCOMPARE(errors.size(), 0);
    }

    void killedFirstLeavesNothingBehind()
    {
        const QString key = ownKey() + QStringLiteral("-killed");
        {
            Start first(key, {}, true);
            QVERIFY(first.waitForLine("first"));
            first.process.kill();
            QVERIFY(first.process.waitForFinished(10000));
        }
        QVERIFY(QFileInfo::exists(SingletonApplication::socketPath(key)));

        Start next(key, {}, true);
        QVERIFY2(next.waitForLine("first"), next.output.constData());
        // ...and it listens: a later start reaches it.
        Start later(key, {"again"});
        QVERIFY(later.endedWithSuccess());
        QVERIFY2(next.waitForLine("message:again"), next.output.constData());
    }

    // A running copy that does not answer is neither displaced nor taken
    // for one that got the message: the later start is refused, logged, and
    // the program says why. Also where the log cannot be written: the
    // failure to log changes nothing.
    void laterStartWithoutListenerLogsAndEnds_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("logged") << false;
        QTest::newRow("a data folder that cannot be written") << true;
    }

    void laterStartWithoutListenerLogsAndEnds()
    {
        QFETCH(bool, readOnly);

        const QString key = ownKey() + QStringLiteral("-deaf");
        Start first(key, {}, true, {QString::fromLatin1(kChildClosesServer)});
        QVERIFY(first.waitForLine("first"));

        QTemporaryDir work;
        Start later(key, {"x"}, false, {}, work.path(), [&](QProcess &process) {
            if (readOnly)
                testsupport::readOnlyInChild(process, work.path());
        });
        QVERIFY(later.process.waitForFinished(30000));
        if (later.process.exitCode() == testsupport::kNoPrivateMountsStatus)
            QSKIP("This system gives a program no mounts of its own");
        QCOMPARE(later.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process.exitCode(), kChildRefused);
        later.output += later.process.readAllStandardOutput();
        QCOMPARE(later.output, "refused:" + SingletonApplication::socketPath(key).toUtf8() + '\n');
        QFile log(work.filePath("AppData/Log/application.log"));
        QCOMPARE(log.open(QIODevice::ReadOnly), !readOnly);
        if (!readOnly) {
            const QByteArray logged = log.readAll();
            QVERIFY2(logged.contains(" - ERROR - This start can neither be the running copy nor reach it"), logged);
            QVERIFY2(logged.contains(SingletonApplication::socketPath(key).toUtf8()), logged);
        }
        QVERIFY(!first.output.contains("message:"));
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    // Nothing to reach, and no lock or marker of its own to make: refused
    // and logged, not ended by an exception.
    void startInARuntimeFolderItCannotWriteIsRefused()
    {
        const QString key = ownKey() + QStringLiteral("-unwritable");
        QTemporaryDir runtime;
        QTemporaryDir work;
        QVERIFY(runtime.isValid() && work.isValid());
        Start start(key, {}, true, {QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()}, work.path(),
                    [&](QProcess &process) { testsupport::readOnlyInChild(process, runtime.path()); });
        QVERIFY(start.process.waitForFinished(30000));
        if (start.process.exitCode() == testsupport::kNoPrivateMountsStatus)
            QSKIP("This system gives a program no mounts of its own");
        QCOMPARE(start.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(start.process.exitCode(), kChildRefused);
        start.output += start.process.readAllStandardOutput();
        const QByteArray lock = runtime.filePath(QFileInfo(SingletonApplication::lockPath(key)).fileName()).toUtf8();
        QCOMPARE(start.output, "refused:" + lock + '\n');
        QFile log(work.filePath("AppData/Log/application.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY2(logged.contains(" - ERROR - This start can neither be the running copy nor reach it: " + lock
                                 + " cannot be made: "),
                 logged);
    }

    void markerOfAnotherFolderIsNoRunningCopy_data()
    {
        // Starts at once in the folder whose marker file gives the key of
        // another folder's running copy.
        QTest::addColumn<int>("starts");
        QTest::newRow("one start") << 1;
        QTest::newRow("two starts at once") << 2;
    }

    // Two runtime folders (two sessions) whose marker files give one system
    // key: a start in the one whose socket does not answer, with no copy
    // holding that folder's lock, becomes the first instance there, and each
    // copy is reached by the starts of its own folder.
    void markerOfAnotherFolderIsNoRunningCopy()
    {
        QFETCH(int, starts);
        const QString key = ownKey() + QStringLiteral("-clash");
        QTemporaryDir there;
        QTemporaryDir here;
        QVERIFY(there.isValid() && here.isValid());
        const auto in = [](const QTemporaryDir &folder) {
            return QStringList{QStringLiteral("XDG_RUNTIME_DIR=") + folder.path()};
        };
        Start other(key, {}, true, in(there));
        QVERIFY(other.waitForLine("first"));
        // One file in both folders: its inode, and so the system key, is one.
        const QString marker = QFileInfo(SingletonApplication::memoryKeyPath(key)).fileName();
        QCOMPARE(::link(QFile::encodeName(there.filePath(marker)).constData(),
                        QFile::encodeName(here.filePath(marker)).constData()),
                 0);

        std::vector<std::unique_ptr<Start>> ours;
        for (int i = 0; i < starts; ++i)
            ours.push_back(std::make_unique<Start>(key, QStringList{QStringLiteral("start %1").arg(i)}, true, in(here)));
        // One is the first; any other hands over to it.
        QDeadlineTimer deadline(30000);
        Start *first = nullptr;
        while (!first && !deadline.hasExpired()) {
            for (auto &start : ours) {
                start->process.waitForReadyRead(50);
                start->output += start->process.readAllStandardOutput();
                if (start->output.split('\n').contains("first"))
                    first = start.get();
            }
        }
        QVERIFY2(first, ours.front()->output.constData());
        for (auto &start : ours) {
            if (start.get() != first)
                QVERIFY2(start->endedWithSuccess(), start->output.constData());
        }
        if (starts > 1)
            QVERIFY2(first->waitForLine("message:start " + QByteArray(first == ours.front().get() ? "1" : "0")),
                     first->output.constData());

        Start toOurs(key, {"ours"}, false, in(here));
        QVERIFY(toOurs.endedWithSuccess());
        QVERIFY2(first->waitForLine("message:ours"), first->output.constData());
        Start toTheOther(key, {"theirs"}, false, in(there));
        QVERIFY(toTheOther.endedWithSuccess());
        QVERIFY2(other.waitForLine("message:theirs"), other.output.constData());
        QVERIFY(!first->output.contains("message:theirs"));
    }

    void segmentUnderAReusedInodeIsNoRunningCopy_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::newRow("left by a killed copy") << false;
        QTest::newRow("of a copy that runs, its file gone") << true;
    }

    // A killed copy's segment outlives its runtime folder, and a file system
    // may give its key file's freed inode to the next file made, so that a
    // later start's new key file gives that segment's key, each time it is
    // made again. The start becomes the first instance all the same, and
    // leaves the segment it met as it was: it is not this start's.
    void segmentUnderAReusedInodeIsNoRunningCopy()
    {
        QFETCH(bool, attached);
        const QString key = ownKey() + QStringLiteral("-reused");
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QStringList in{QStringLiteral("XDG_RUNTIME_DIR=") + here.path()};
        // A copy ran here before: its lock file stays, and the key file is the next one made.
        {
            Start earlier(key, {}, false, in);
            QVERIFY(earlier.process.waitForFinished(30000));
            QCOMPARE(earlier.process.exitCode(), kChildExitsAsFirst);
        }
        const QByteArray marker =
            QFile::encodeName(here.filePath(QFileInfo(SingletonApplication::memoryKeyPath(key)).fileName()));
        const auto madeInode = [&marker] {
            QFile file(QFile::decodeName(marker));
            struct stat status{};
            return file.open(QIODevice::WriteOnly) && ::stat(marker.constData(), &status) == 0 ? status.st_ino
                                                                                              : ino_t(0);
        };
        const ino_t inode = madeInode();
        QVERIFY(inode != 0);
        const key_t systemKey = ::ftok(marker.constData(), 'Q');
        const int segment = ::shmget(systemKey, 1, IPC_CREAT | IPC_EXCL | 0600);
        QVERIFY2(segment != -1, std::strerror(errno));
        void *memory = attached ? ::shmat(segment, nullptr, 0) : nullptr;
        // What this case made goes, however it ends.
        const auto cleanUp = qScopeGuard([segment, memory, systemKey] {
            if (memory)
                ::shmdt(memory);
            struct shmid_ds status{};
            if (::shmctl(segment, IPC_STAT, &status) == 0 && status.shm_perm.__key == systemKey
                && status.shm_cpid == ::getpid())
                ::shmctl(segment, IPC_RMID, nullptr);
        });
        QVERIFY(!attached || memory != reinterpret_cast<void *>(-1));
        QVERIFY(QFile::remove(QFile::decodeName(marker)));
        const bool reused = madeInode() == inode;
        QVERIFY(QFile::remove(QFile::decodeName(marker)));
        if (!reused)
            QSKIP("This file system gives a file made anew another inode");

        Start first(key, {}, true, in);
        QVERIFY2(first.waitForLine("first"), first.output.constData());
        struct shmid_ds status{};
        QCOMPARE(::shmctl(segment, IPC_STAT, &status), 0);
        QCOMPARE(status.shm_nattch, shmatt_t(attached ? 1 : 0));
        Start later(key, {"again"}, false, in);
        QVERIFY(later.endedWithSuccess());
        QVERIFY2(first.waitForLine("message:again"), first.output.constData());
    }

    // A start while the first is still starting up waits for it to listen
    // instead of losing its message.
    void laterStartWaitsForAStartingFirst()
    {
        const QString key = ownKey() + QStringLiteral("-starting");
        Start first(key, {}, true, {QString::fromLatin1(kChildListensLate)});
        QVERIFY(first.waitForLine("first"));

        Start later(key, {"late"});
        QVERIFY2(!later.process.waitForFinished(1000), "it gave up at once");
        QVERIFY(first.tell("listen"));
        QVERIFY(later.endedWithSuccess());
        QVERIFY2(first.waitForLine("message:late"), first.output.constData());
    }

    // A start while the first is quitting becomes the first instance once
    // the other has gone, rather than hand its message to a process that ends.
    void laterStartDuringAQuitTakesOver()
    {
        const QString key = ownKey() + QStringLiteral("-quitting");
        Start first(key, {}, true, {QString::fromLatin1(kChildHoldsQuit)});
        QVERIFY(first.waitForLine("first"));
        ::kill(pid_t(first.process.processId()), SIGTERM);
        QVERIFY(first.waitForLine("quitting"));

        Start later(key, {}, true);
        QVERIFY2(!later.process.waitForFinished(1000), "it handed over to the quitting one");
        QVERIFY(first.tell("go"));
        QVERIFY(first.endedWithSuccess());
        QVERIFY2(later.waitForLine("first"), later.output.constData());
        // ...and it listens: the next start reaches it.
        Start next(key, {"again"});
        QVERIFY(next.endedWithSuccess());
        QVERIFY2(later.waitForLine("message:again"), later.output.constData());
    }

    // However the starts interleave, one stays and every other ends with 0.
    void simultaneousStartsLeaveOne()
    {
        const QString key = ownKey() + QStringLiteral("-race");
        constexpr int count = 4;
        std::vector<std::unique_ptr<Start>> starts;
        for (int i = 0; i < count; ++i)
            starts.push_back(std::make_unique<Start>(key, QStringList(), true));

        QDeadlineTimer deadline(60000);
        int ended = 0;
        while (ended < count - 1 && !deadline.hasExpired()) {
            ended = 0;
            for (auto &start : starts) {
                if (start->process.state() == QProcess::NotRunning
                    || start->process.waitForFinished(50)) {
                    QCOMPARE(start->process.exitStatus(), QProcess::NormalExit);
                    QCOMPARE(start->process.exitCode(), 0);
                    ++ended;
                }
            }
        }
        QCOMPARE(ended, count - 1);
        int staying = 0;
        for (auto &start : starts) {
            if (start->process.state() != QProcess::NotRunning) {
                QVERIFY(start->waitForLine("first"));
                ++staying;
            }
        }
        QCOMPARE(staying, 1);
    }

    void terminationSignalQuitsWithSuccess_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("beforeTheLoop");
        QTest::addColumn<bool>("hidingWindow");
        QTest::newRow("while the loop runs") << SIGTERM << false << false;
        QTest::newRow("before the loop runs") << SIGTERM << true << false;
        // Such a window declines the close that quit() would ask of it first.
        QTest::newRow("a window that hides on close") << SIGTERM << false << true;
        QTest::newRow("Ctrl-C") << SIGINT << false << false;
        // What a terminal sends as it closes.
        QTest::newRow("hang-up") << SIGHUP << false << false;
        QTest::newRow("hang-up before the loop runs") << SIGHUP << true << false;
        QTest::newRow("hang-up, a window that hides on close") << SIGHUP << false << true;
    }

    // The quit is the application's own: it says "quitting" as it begins.
    void terminationSignalQuitsWithSuccess()
    {
        QFETCH(int, signal);
        QFETCH(bool, beforeTheLoop);
        QFETCH(bool, hidingWindow);
        const QString key = ownKey() + QStringLiteral("-signal");
        QStringList environment{QString::fromLatin1(kChildHoldsQuit)};
        if (beforeTheLoop)
            environment.append(QStringLiteral("%1=%2").arg(QString::fromLatin1(kChildSignalsEarly)).arg(signal));
        if (hidingWindow)
            environment.append(QString::fromLatin1(kChildHasHidingWindow));
        Start first(key, {}, true, environment);
        QVERIFY(first.waitForLine("first"));
        if (!beforeTheLoop)
            ::kill(pid_t(first.process.processId()), signal);
        QVERIFY2(first.waitForLine("quitting"), first.output.constData());
        QVERIFY(first.tell("go"));
        QVERIFY(first.endedWithSuccess());
    }

    // Started with nohup, it outlives the terminal, and still ends on SIGTERM.
    void hangUpIgnoredFromTheStartStaysIgnored()
    {
        const QString key = ownKey() + QStringLiteral("-nohup");
        Start first(key, {}, true, {QString::fromLatin1(kChildIgnoresHangUp)});
        QVERIFY(first.waitForLine("first"));
        const qint64 pid = first.process.processId();
        QVERIFY(testsupport::ignoresSignal(pid, SIGHUP));
        // An ignored signal is dropped as it is sent.
        QCOMPARE(::kill(pid_t(pid), SIGHUP), 0);
        Start later(key, {"still here"});
        QVERIFY(later.endedWithSuccess());
        QVERIFY2(first.waitForLine("message:still here"), first.output.constData());
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(first.endedWithSuccess());
    }

    void unhandledExceptionReachesTheHook_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("a standard error") << 0 << "runtime_error: boom";
        QTest::newRow("an error of no class type") << 1 << "int: ";
    }

    void unhandledExceptionReachesTheHook()
    {
        QFETCH(int, kind);
        QFETCH(QString, lastLine);

        QPushButton button(QStringLiteral("throw"));
        QObject::connect(&button, &QPushButton::clicked, [kind] {
            if (kind == 0)
                throw std::runtime_error("boom");
            throw 42;
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy errors(signalBus(), &SignalBus::appErrorSig);
        QFile log(SingletonApplication::logger()->logFile());
        const qint64 logSize = log.size();

        QTest::mouseClick(&button, Qt::LeftButton);

        QTRY_COMPARE(errors.size(), 1);
        const QStringList lines = errors.first().first().toString().split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.last(), lastLine);
        QCOMPARE(lines.at(lines.size() - 2), QString());
        QVERIFY2(!lines.first().isEmpty(), "the frames come first");
        QVERIFY(log.open(QIODevice::ReadOnly));
        log.seek(logSize);
        QVERIFY(log.readAll().contains(" - ERROR - Unhandled exception"));

        // The event loop goes on.
        bool later = false;
        QTimer::singleShot(0, [&later] { later = true; });
        QTRY_VERIFY(later);
    }
};

int main(int argc, char **argv)
{
    const QByteArray childKey = qgetenv(kChildKey);
    if (!childKey.isEmpty())
        return runChild(argc, argv, QString::fromUtf8(childKey));

    SingletonApplication app(argc, argv, ownKey());
    tst_SingletonApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleton_application.moc"
