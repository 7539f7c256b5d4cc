// Store throughput: adds 10,000 tasks through the store thread, one
// request each, then lists them back with one request (all of them, and one
// status ordered by time). Prints the figures and the journal settings.
#include "app/common/setting.h"
#include "app/store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace cadmora;

// Each request made here is answered through sqlSignalBus, whose dataFetched handler invokes the
// response and so runs that request's lambda. One event loop serves three timed phases in turn
// (add, list all, list one status): exec blocks until the phase's lambda calls quit, so no phase
// overlaps the next.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int taskCount = 10000;

    QTemporaryDir workDir;
    // The order matters: the data folder is set up relative to the working directory, so the
    // temporary folder must be current first.
    if (!workDir.isValid() || !QDir::setCurrent(workDir.path()) || !initializeDataFolder()
        || !DBInitializer::init()) {
        std::fprintf(stderr, "cannot prepare the data folder\n");
        return 1;
    }

    int answered = 0;
    QEventLoop loop;
    {
        // Lives in this block so that it is destroyed before the connection is closed and removed
        // by name below.
        DatabaseThread thread(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        // With the loop as context the handler runs in this thread, so the lambdas can change
        // plain locals without a lock.
        QObject::connect(sqlSignalBus(), &SqlSignalBus::dataFetched, &loop,
                         [](const SqlResponse &response) { response.invoke(); });

        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < taskCount; ++i) {
            auto task = std::make_shared<Task>();
            task->fileName = QStringLiteral("video-%1").arg(i);
            task->saveFolder = QStringLiteral("/videos");
            // Odd numbers succeed, so 5,000 of the 10,000 tasks match the status query later.
            task->status = i % 2 ? TaskStatus::SUCCESS : TaskStatus::FAILED;
            sqlRequest("taskService", "add",
                       [&](const QVariant &) {
                           // Counts answers without looking at their content.
                           if (++answered == taskCount)
                               loop.quit();
                       },
                       {{"task", QVariant::fromValue(task)}});
        }
        const qint64 queuedMs = timer.elapsed();
        loop.exec();
        // The timer was not restarted, so this includes the queueing time.
        const qint64 addMs = timer.elapsed();

        timer.restart();
        qsizetype all = 0;
        sqlRequest("taskService", "listAll",
                   [&](const QVariant &data) {
                       all = data.value<QList<TaskPtr>>().size();
                       loop.quit();
                   });
        loop.exec();
        const qint64 listAllMs = timer.elapsed();

        timer.restart();
        qsizetype listed = 0;
        sqlRequest("taskService", "listBy",
                   [&](const QVariant &data) {
                       listed = data.value<QList<TaskPtr>>().size();
                       loop.quit();
                   },
                   {{"status", TaskStatus::SUCCESS}, {"orderBy", "createTime"}, {"asc", true}});
        loop.exec();
        const qint64 listMs = timer.elapsed();

        std::printf("queued %d add requests on the GUI thread in %lld ms\n", taskCount, qint64(queuedMs));
        // At 2,000 ms this prints 5000 tasks/s; the check avoids dividing by zero.
        std::printf("added %d tasks in %lld ms (%.0f tasks/s)\n", taskCount, qint64(addMs),
                    addMs > 0 ? taskCount * 1000.0 / addMs : 0.0);
        std::printf("listed all %lld tasks back in %lld ms\n", qint64(all), qint64(listAllMs));
        std::printf("listed %lld tasks of one status in %lld ms\n", qint64(listed), qint64(listMs));
    }
    {
        // The query must be gone before removeDatabase, hence its own block.
        QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        query.exec(QStringLiteral("PRAGMA journal_mode"));
        std::printf("journal mode %s\n", query.next() ? qPrintable(query.value(0).toString()) : "unknown");
    }
    QSqlDatabase::database(DBInitializer::CONNECTION_NAME).close();
    QSqlDatabase::removeDatabase(DBInitializer::CONNECTION_NAME);
    return answered == taskCount ? 0 : 1;
}
