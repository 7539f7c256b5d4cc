// The task store keeps every answered row through a crash of the program. The
// crashing program is this one, run as a child with --child: it stores tasks
// through the store thread and kills itself once every add is answered.
#include "app/common/setting.h"
#include "app/store/database.h"

#include "store_lock.h"
#include "store_thread.h"
#include "task_record.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace cadmora;

namespace {

constexpr int kTasks = 300;

int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!initializeDataFolder() || !DBInitializer::init())
        return 3;
    const testsupport::StoreThread store;
    int answered = 0;
    for (int i = 0; i < kTasks; ++i) {
        const TaskPtr task = testsupport::makeTask(QStringLiteral("crash-%1").arg(i), TaskStatus::SUCCESS);
        sqlRequest("taskService", "add",
                   [&answered](const QVariant &ok) {
                       if (!ok.toBool())
                           std::exit(4);
                       if (++answered == kTasks) {
                           std::printf("stored\n");
                           std::fflush(stdout);
                           // No clean-up of any kind: the process ends here.
                           ::raise(SIGKILL);
                       }
                   },
                   {{"task", QVariant::fromValue(task)}});
    }
    return app.exec();
}

// A finished task is handed to the store while another program holds its
// lock; the child kills itself `killAfterMs` later. Waits for "go" on its
// input before it stores, so that the lock is taken first.
int runLockedChild(int argc, char **argv, int killAfterMs)
{
    QCoreApplication app(argc, argv);
    if (!initializeDataFolder() || !DBInitializer::init())
        return 3;
    auto *thread = new DatabaseThread(QSqlDatabase::database(DBInitializer::CONNECTION_NAME), &app);
    thread->keepWritesIn(KEPT_WRITES_PATH());
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8] = {};
    if (!std::fgets(go, sizeof go, stdin))
        return 5;
    const TaskPtr task = testsupport::makeTask(QStringLiteral("finished under a lock"), TaskStatus::SUCCESS);
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(task)}});
    std::printf("finished %s\n", qPrintable(task->id));
    std::fflush(stdout);
    QTimer::singleShot(killAfterMs, [] { ::raise(SIGKILL); });
    return app.exec();
}

} // namespace

class tst_TaskStoreCrash : public QObject
{
    Q_OBJECT

private slots:
    void answeredRowsSurviveACrash();
    void finishedUnderALockSurvivesAKill_data();
    void finishedUnderALockSurvivesAKill();
};

void tst_TaskStoreCrash::answeredRowsSurviveACrash()
{
    testsupport::ScopedWorkDir work;
    QProcess child;
    child.setWorkingDirectory(work.path());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(child.readAllStandardOutput().contains("stored"), "the child did not store its tasks");

    // Whatever the crash left (the write-ahead log included) is read back whole.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after-crash"));
        db.setDatabaseName(work.filePath(QStringLiteral("AppData/database.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA quick_check")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM tbl_task")) && query.next());
        QCOMPARE(query.value(0).toInt(), kTasks);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("after-crash"));
}

void tst_TaskStoreCrash::finishedUnderALockSurvivesAKill_data()
{
    QTest::addColumn<int>("killAfterMs");
    QTest::newRow("killed a third of a second after the finish") << 300;
    QTest::newRow("killed most of a second after the finish") << 900;
}

// A task that finishes while another program holds the store is lost by no
// kill: it is in the kept file well within a second, and the next start
// stores it.
void tst_TaskStoreCrash::finishedUnderALockSurvivesAKill()
{
    QFETCH(int, killAfterMs);
    testsupport::ScopedWorkDir work;
    QProcess child;
    child.setWorkingDirectory(work.path());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--locked-child"), QString::number(killAfterMs)});
    QByteArray said;
    QVERIFY(QTest::qWaitFor(
        [&] {
            child.waitForReadyRead(100);
            said += child.readAllStandardOutput();
            return said.contains("ready\n") || child.state() == QProcess::NotRunning;
        },
        60000));
    QVERIFY2(said.contains("ready\n"), said.constData());
    const QString database = work.filePath(QStringLiteral("AppData/database.db"));
    QString id;
    {
        testsupport::StoreLock lock(database);
        QVERIFY(lock.taken());
        child.write("go\n");
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        said += child.readAllStandardOutput();
        const int at = said.indexOf("finished ");
        QVERIFY2(at >= 0, said.constData());
        id = QString::fromLatin1(said.mid(at + 9).trimmed());
    }

    // The next start, with nobody holding the store, stores it.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("next start"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        {
            DatabaseThread next(db);
            QObject::disconnect(sqlSignalBus(), nullptr, &next, nullptr);
            next.keepWritesIn(work.filePath(QStringLiteral("AppData/pending_writes.json")));
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(work.filePath(QStringLiteral("AppData/pending_writes.json"))),
                                     30000);
        }
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("SELECT fileName FROM tbl_task WHERE id = ?")));
        query.addBindValue(id);
        QVERIFY(query.exec() && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("finished under a lock"));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("next start"));
}

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--locked-child") == 0)
        return runLockedChild(argc, argv, QByteArray(argv[2]).toInt());
    QCoreApplication app(argc, argv);
    tst_TaskStoreCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_task_store_crash.moc"
