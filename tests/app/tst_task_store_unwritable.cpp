// A task store that cannot take writes, met for real: a read-only file and a
// full disk. Both need mounts of their own, which only a child can have: the
// child is this program, run with --read-only or --full.
#include "app/common/database/database.h"
#include "app/common/logger.h"
#include "app/common/setting.h"

#include "private_mounts.h"
#include "store_thread.h"
#include "task_record.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QtTest>

#include <cstdio>

using namespace cadmora;

namespace {

constexpr int kTasks = 60;
constexpr qint64 kDiskBytes = 1024 * 1024;

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Opens the store of the data folder: "opened", or "refused" and the reason.
int openChild()
{
    QString why;
    const bool opened = initializeDataFolder() && DBInitializer::init(&why);
    say(opened ? QStringLiteral("opened") : QStringLiteral("refused\t") + why);
    return 0;
}

// Answers the request on this thread's loop, as the main window does.
QVariant ask(const QString &method, const NamedParams &params = {})
{
    QVariant answer;
    QEventLoop loop;
    sqlRequest(&loop, QStringLiteral("taskService"), method,
               [&](const QVariant &data) {
                   answer = data;
                   loop.quit();
               },
               params);
    loop.exec();
    return answer;
}

// Fills the disk that holds `path` to the last byte.
void fill(const QString &path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
}

// On a disk filled once the store is open, stores kTasks finished tasks one
// by one: one line per answer, "stored", or "refused" and the reason.
int fullDiskChild()
{
    if (!initializeDataFolder() || !DBInitializer::init())
        return 3;
    const testsupport::StoreThread store;
    // The worker opens its connection for the first request.
    if (ask(QStringLiteral("count")).toInt() != 0)
        return 4;
    fill(CONFIG_FOLDER() + QStringLiteral("/filler"));

    int answered = 0;
    QEventLoop loop;
    for (int i = 0; i < kTasks; ++i) {
        const TaskPtr task = testsupport::makeTask(QStringLiteral("episode %1").arg(i), TaskStatus::SUCCESS);
        task->command = QString(2000, QLatin1Char('x'));
        sqlRequestWithError(
            &loop, QStringLiteral("taskService"), QStringLiteral("add"),
            [&](const QVariant &stored, const QString &why) {
                say(stored.toBool() ? QStringLiteral("stored") : QStringLiteral("refused\t") + why);
                if (++answered == kTasks)
                    loop.quit();
            },
            {{QStringLiteral("task"), QVariant::fromValue(task)}});
    }
    loop.exec();
    return 0;
}

QStringList lines(const QByteArray &output)
{
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class tst_TaskStoreUnwritable : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyStoreIsRefusedAtStart();
    void fullDiskRefusesEachTaskAtOnce();

private:
    // Runs this program with `mode` in `work`, its mounts set by `prepare`:
    // the lines it said, or why it said none.
    static QStringList runChild(const QString &mode, const testsupport::ScopedWorkDir &work,
                                const std::function<void(QProcess &)> &prepare);
};

QStringList tst_TaskStoreUnwritable::runChild(const QString &mode, const testsupport::ScopedWorkDir &work,
                                              const std::function<void(QProcess &)> &prepare)
{
    QProcess child;
    child.setWorkingDirectory(work.path());
    prepare(child);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    // What the child logs to its console is shown only when it fails.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return QStringList{QStringLiteral("no end")} + lines(child.readAllStandardError());
    }
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == testsupport::kNoPrivateMountsStatus)
        return {QStringLiteral("no mounts")};
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringList{QStringLiteral("exit %1").arg(child.exitCode())} + lines(child.readAllStandardError());
    return lines(child.readAllStandardOutput());
}

// A store that opens and reads but takes no write ends the start, as one
// that cannot be opened does, with SQLite's reason.
void tst_TaskStoreUnwritable::readOnlyStoreIsRefusedAtStart()
{
    testsupport::ScopedWorkDir work;
    QVERIFY(initializeDataFolder());
    QVERIFY(DBInitializer::init());
    QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false).close();
    QSqlDatabase::removeDatabase(DBInitializer::CONNECTION_NAME);

    const QStringList said = runChild(QStringLiteral("--read-only"), work, [](QProcess &child) {
        testsupport::readOnlyInChild(child, DB_PATH());
    });
    if (said == QStringList{QStringLiteral("no mounts")})
        QSKIP("This system gives a program no mounts of its own");
    QCOMPARE(said, QStringList{QStringLiteral("refused\tit cannot be written (attempt to write a readonly database)")});
}

// A full disk is no lock that goes away: each task is refused at once, with
// SQLite's reason, and none waits for the others. Its log is on that disk too.
void tst_TaskStoreUnwritable::fullDiskRefusesEachTaskAtOnce()
{
    testsupport::ScopedWorkDir work;
    QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("AppData"))));
    const QStringList said = runChild(QStringLiteral("--full"), work, [&work](QProcess &child) {
        testsupport::smallDiskInChild(child, work.filePath(QStringLiteral("AppData")), kDiskBytes);
    });
    if (said == QStringList{QStringLiteral("no mounts")})
        QSKIP("This system gives a program no mounts of its own");
    QCOMPARE(said, QStringList(kTasks, QStringLiteral("refused\tdatabase or disk is full")));
}

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--read-only") == 0) {
        QCoreApplication app(argc, argv);
        return openChild();
    }
    if (argc >= 2 && qstrcmp(argv[1], "--full") == 0) {
        QCoreApplication app(argc, argv);
        return fullDiskChild();
    }
    QCoreApplication app(argc, argv);
    tst_TaskStoreUnwritable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_task_store_unwritable.moc"
