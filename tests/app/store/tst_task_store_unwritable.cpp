// A task store that cannot take writes, met for real: a read-only file and a
// full disk. Both need mounts of their own, which only a child can have: the
// child is this program, run with --read-only or --full.
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/service/download_task_service.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/z3i8ze_service.h"
#include "app/store/database.h"

#include "private_mounts.h"
#include "store_thread.h"
#include "task_record.h"
#include "test_support.h"

#include "support/removals_done.h"

#include <QCoreApplication>
#include <QDir>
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
// The finished tasks a delete is asked for, by name.
const QStringList kDeleted{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};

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

// The folder the deleted tasks' videos are saved in, off the store's disk.
QString videoFolder()
{
    return QDir::current().filePath(QStringLiteral("save"));
}

// Stores the finished tasks of `names`, each with its video, as their runs
// leave them; false when the store did not take them.
bool storeWithVideos(const QStringList &names)
{
    QDir().mkpath(videoFolder());
    QList<TaskPtr> tasks;
    for (const QString &name : names) {
        const TaskPtr task = testsupport::makeTask(name, TaskStatus::SUCCESS);
        task->saveFolder = videoFolder();
        const QString video = task->videoPath();
        QFile file(video);
        if (!file.open(QIODevice::WriteOnly) || file.write("a video") != 7)
            return false;
        file.close();
        task->videoMark = fileMark(video);
        tasks << task;
    }
    return ask(QStringLiteral("addBatch"), {{QStringLiteral("users"), QVariant::fromValue(tasks)}}).toBool();
}

// Stores the finished tasks that deleteChild deletes: "stored" once done.
int storeChild()
{
    if (!initializeDataFolder() || !DBInitializer::init())
        return 3;
    const testsupport::StoreThread store;
    if (!storeWithVideos(kDeleted))
        return 4;
    say(QStringLiteral("stored"));
    return 0;
}

// Deletes the finished tasks stored, in one delete with their videos when
// `files`, on a store that cannot take writes: a store file made read-only
// before the start, or a disk filled once they are stored (`onFullDisk`).
// Says each refusal told ("refused", its number of tasks and its reason),
// then the rows stored ("stored" and their number) and the videos there.
int deleteChild(bool files, bool onFullDisk)
{
    if (!initializeDataFolder())
        return 3;
    if (onFullDisk) {
        if (!DBInitializer::init())
            return 4;
    } else {
        // Made read-only since the store was made: the start's check, which
        // ends such a start, is left out.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), DBInitializer::CONNECTION_NAME);
        db.setDatabaseName(DB_PATH());
        if (!db.open())
            return 4;
    }
    const testsupport::StoreThread store;
    if (onFullDisk) {
        if (!storeWithVideos(kDeleted))
            return 5;
        fill(CONFIG_FOLDER() + QStringLiteral("/filler"));
    }
    const QList<TaskPtr> stored = ask(QStringLiteral("listBy"), {{QStringLiteral("status"), TaskStatus::SUCCESS}})
                                      .value<QList<TaskPtr>>();
    if (stored.size() != kDeleted.size())
        return 6;
    QObject::connect(downloadTaskService(), &DownloadTaskService::deleteRefused,
                     [](const QList<TaskPtr> &tasks, const QString &reason) {
                         say(QStringLiteral("refused\t%1\t%2").arg(tasks.size()).arg(reason));
                     });
    downloadTaskService()->deletion(true, files)->add(stored);
    // Answered in their order: the delete's answer is in before the count's.
    say(QStringLiteral("stored\t%1").arg(ask(QStringLiteral("count")).toInt()));
    if (!testsupport::removalsDone())
        return 7;
    const QStringList videos = QDir(videoFolder()).entryList(QDir::Files, QDir::Name);
    say(QStringLiteral("videos\t") + videos.join(QLatin1Char(',')));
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
    void refusedDeleteIsTold_data();
    void refusedDeleteIsTold();

private:
    // Runs this program with `mode` in `work`, its mounts set by `prepare`:
    // the lines it said, or why it said none.
    static QStringList runChild(const QString &mode, const testsupport::ScopedWorkDir &work,
                                const std::function<void(QProcess &)> &prepare, const QStringList &arguments = {});
};

QStringList tst_TaskStoreUnwritable::runChild(const QString &mode, const testsupport::ScopedWorkDir &work,
                                              const std::function<void(QProcess &)> &prepare,
                                              const QStringList &arguments)
{
    QProcess child;
    child.setWorkingDirectory(work.path());
    prepare(child);
    child.start(QCoreApplication::applicationFilePath(), QStringList{mode} + arguments);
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

void tst_TaskStoreUnwritable::refusedDeleteIsTold_data()
{
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QString>("reason");
    const QString readOnly = QStringLiteral("attempt to write a readonly database");
    const QString full = QStringLiteral("database or disk is full");
    QTest::newRow("read-only store, without their files") << false << false << readOnly;
    QTest::newRow("read-only store, with their files") << true << false << readOnly;
    QTest::newRow("full disk, without their files") << false << true << full;
    QTest::newRow("full disk, with their files") << true << true << full;
}

// A delete the store refuses is told, with SQLite's reason, for every task
// of it, with "Remove file" or without: the rows stay, and so do the videos.
void tst_TaskStoreUnwritable::refusedDeleteIsTold()
{
    QFETCH(bool, files);
    QFETCH(bool, fill);
    QFETCH(QString, reason);
    testsupport::ScopedWorkDir work;
    const QString data = work.filePath(QStringLiteral("AppData"));
    QVERIFY(QDir().mkpath(data));
    // Stored while the store could still be written.
    if (!fill)
        QCOMPARE(runChild(QStringLiteral("--store"), work, [](QProcess &) {}), QStringList{QStringLiteral("stored")});
    const QStringList said = runChild(
        QStringLiteral("--delete"), work,
        [&](QProcess &child) {
            if (fill)
                testsupport::smallDiskInChild(child, data, kDiskBytes);
            else
                testsupport::readOnlyInChild(child, QDir(data).filePath(QStringLiteral("database.db")));
        },
        {files ? QStringLiteral("files") : QStringLiteral("rows"), fill ? QStringLiteral("full") : QString()});
    if (said == QStringList{QStringLiteral("no mounts")})
        QSKIP("This system gives a program no mounts of its own");
    QCOMPARE(said, (QStringList{QStringLiteral("refused\t3\t") + reason, QStringLiteral("stored\t3"),
                                QStringLiteral("videos\tfirst.mp4,second.mp4,third.mp4")}));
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
    if (argc >= 2 && qstrcmp(argv[1], "--store") == 0) {
        QCoreApplication app(argc, argv);
        return storeChild();
    }
    if (argc >= 3 && qstrcmp(argv[1], "--delete") == 0) {
        QCoreApplication app(argc, argv);
        return deleteChild(qstrcmp(argv[2], "files") == 0, argc >= 4 && qstrcmp(argv[3], "full") == 0);
    }
    QCoreApplication app(argc, argv);
    tst_TaskStoreUnwritable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_task_store_unwritable.moc"
