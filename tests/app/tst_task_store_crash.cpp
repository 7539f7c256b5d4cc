// The task store keeps every answered row through a crash of the program. The
// crashing program is this one, run as a child with --child: it stores tasks
// through the database thread and kills itself once every add is answered.
#include "app/common/database/database.h"
#include "app/common/setting.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace cadmora;

namespace {

constexpr int kTasks = 300;

// Success ends in SIGKILL. The exit codes 3 (no store) and 4 (a refused add) are normal exits,
// which the parent tells apart from the kill.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!initializeDataFolder() || !DBInitializer::init())
        return 3;
    // The worker gets the connection that init() opened, and the application object owns it.
    auto *thread = new DatabaseThread(QSqlDatabase::database(DBInitializer::CONNECTION_NAME), &app);
    Q_UNUSED(thread)
    QObject::connect(sqlSignalBus(), &SqlSignalBus::dataFetched, &app,
                     [](const SqlResponse &response) { response.invoke(); });
    // The answers run on this thread, from app.exec() below, so the counter needs no lock and
    // outlives the callbacks that refer to it.
    int answered = 0;
    for (int i = 0; i < kTasks; ++i) {
        auto task = std::make_shared<Task>();
        task->fileName = QStringLiteral("crash-%1").arg(i);
        task->saveFolder = QStringLiteral("/videos");
        task->status = TaskStatus::SUCCESS;
        sqlRequest("taskService", "add",
                   [&answered](const QVariant &ok) {
                       if (!ok.toBool())
                           std::exit(4);
                       if (++answered == kTasks) {
                           std::printf("stored\n");
                           // Output to a pipe is buffered, and SIGKILL flushes nothing: without
                           // this the parent would never read "stored".
                           std::fflush(stdout);
                           // No clean-up of any kind: the process ends here.
                           ::raise(SIGKILL);
                       }
                   },
                   {{"task", QVariant::fromValue(task)}});
    }
    return app.exec();
}

} // namespace

class tst_TaskStoreCrash : public QObject
{
    Q_OBJECT

private slots:
    void answeredRowsSurviveACrash();
};

void tst_TaskStoreCrash::answeredRowsSurviveACrash()
{
    testsupport::ScopedWorkDir work;
    QProcess child;
    // The store is created below the working directory, so the child writes where the parent looks
    // afterwards.
    child.setWorkingDirectory(work.path());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    QVERIFY(child.waitForFinished(120000));
    // Qt reports death by a signal as CrashExit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // Shows that the kill came after answer number 300 and not from some earlier crash.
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
        // SQLite keeps this mode in the database file, so a new connection reports what the child
        // had set.
        QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM tbl_task")) && query.next());
        // The parent adds no rows itself, so fewer than 300 means an answered row was lost.
        QCOMPARE(query.value(0).toInt(), kTasks);
        query.finish();
        db.close();
    }
    // Must follow the block above: Qt warns that a connection is still in use while a QSqlDatabase
    // or QSqlQuery of it exists.
    QSqlDatabase::removeDatabase(QStringLiteral("after-crash"));
}

int main(int argc, char **argv)
{
    // Decided before any application object is made, since runChild() creates its own and a
    // process may have only one.
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    tst_TaskStoreCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_task_store_crash.moc"
