// The file of kept writes while another program holds the task store: a
// first finished task waits until the wait is told, then N more finish one
// after the other (one every few milliseconds, as a batch's downloads end):
//   - the time from the first task's end until it is in the file, and until
//     the wait is told,
//   - how often the kept file was saved meanwhile, and its size at the end,
//   - the time from the last task's end until the file holds every task,
//   - the longest time the window's thread spent handing one task over,
//   - the time until every task is stored once the lock goes;
// and a quit that ends N downloads while another copy also holds the kept
// file's lock: the time the window's thread spends on it, and the store's end.
//   bench_kept_writes [N...]   (default: 100 300)
#include "app/common/setting.h"
#include "app/store/database.h"
#include "app/store/kept_writes/kept_writes_file.h"

#include "support/file_write_counter.h"
#include "support/store_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <cstdio>

using namespace cadmora;

namespace {

constexpr int kGapMs = 5;
constexpr qint64 kGiveUpMs = 300000;

TaskPtr finishedTask(int i)
{
    auto task = std::make_shared<Task>();
    task->fileName = QStringLiteral("batch video %1").arg(i);
    task->url = QStringLiteral("https://media.example.org/channel/%1/master.m3u8?token=%2").arg(i).arg(i * 7919);
    task->saveFolder = QStringLiteral("/home/user/Videos/batch");
    task->command = task->url
        + QStringLiteral(" --save-dir \"/home/user/Videos/batch\" --save-name \"batch video %1\" --thread-count 16 "
                         "--download-retry-count 3 --header \"Cookie: session=0123456789abcdef0123456789abcdef\" "
                         "--header \"User-Agent: Mozilla/5.0 (X11; Linux x86_64)\" --auto-select")
              .arg(i);
    task->status = TaskStatus::SUCCESS;
    task->size = QStringLiteral("1.25 GB");
    task->createTime = QDateTime::currentDateTime();
    return task;
}

int storedRows()
{
    QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM tbl_task")) && query.next() ? query.value(0).toInt() : -1;
}

int keptEntries(const QString &path)
{
    QList<SqlRequest> kept;
    return KeptWritesFile(path).load(&kept) == KeptWritesFile::Load::Loaded ? int(kept.size()) : 0;
}

bool runOnce(int tasks)
{
    QSqlQuery(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).exec(QStringLiteral("DELETE FROM tbl_task"));
    const QString keptPath = KEPT_WRITES_PATH();
    QFile::remove(keptPath);
    QEventLoop loop;
    const auto runUntil = [&loop](const std::function<bool()> &done) {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > kGiveUpMs)
                return false;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    };

    testsupport::StoreLock lock(DB_PATH());
    if (!lock.taken())
        return false;
    DatabaseThread thread(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    thread.keepWritesIn(keptPath);
    QObject answers;
    QObject::connect(sqlSignalBus(), &SqlSignalBus::dataFetched, &answers,
                     [](const SqlResponse &response) { response.invoke(); });
    bool told = false;
    QObject::connect(&thread, &DatabaseThread::storeLockWaiting, &answers, [&told] { told = true; });
    const auto store = [](int i) {
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(finishedTask(i))}});
    };
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    store(0);
    if (!runUntil([&] { return keptEntries(keptPath) == 1 || told; }))
        return false;
    const qint64 firstKeptMs = keptEntries(keptPath) == 1 ? sinceFirst.elapsed() : -1;
    if (!runUntil([&] { return told; }))
        return false;
    const qint64 toldMs = sinceFirst.elapsed();

    testsupport::FileWriteCounter saves(keptPath);
    double longestHandOverMs = 0;
    int sent = 0;
    QTimer pace;
    pace.setInterval(kGapMs);
    QObject::connect(&pace, &QTimer::timeout, &answers, [&] {
        QElapsedTimer handOver;
        handOver.start();
        store(++sent);
        longestHandOverMs = std::max(longestHandOverMs, handOver.nsecsElapsed() / 1e6);
        if (sent == tasks)
            pace.stop();
    });
    pace.start();
    if (!runUntil([&] { return sent == tasks; }))
        return false;
    QElapsedTimer sinceLast;
    sinceLast.start();
    if (!runUntil([&] { return keptEntries(keptPath) == tasks + 1; }))
        return false;
    const qint64 keptMs = sinceLast.elapsed();
    const int saved = saves.count();
    const qint64 fileBytes = QFileInfo(keptPath).size();

    QElapsedTimer sinceRelease;
    sinceRelease.start();
    lock.release();
    if (!runUntil([&] { return storedRows() == tasks + 1 && !QFileInfo::exists(keptPath); }))
        return false;
    const qint64 storedMs = sinceRelease.elapsed();

    std::printf("%d tasks finished %d ms apart while the store was locked:\n", tasks, kGapMs);
    std::printf("  the first in the file %lld ms after it finished, the wait told after %lld ms\n",
                qint64(firstKeptMs), qint64(toldMs));
    std::printf("  kept file saved %d times, %lld KiB at the end\n", saved, qint64(fileBytes / 1024));
    std::printf("  every task in the file %lld ms after the last one finished\n", qint64(keptMs));
    std::printf("  longest hand-over on the window's thread %.2f ms\n", longestHandOverMs);
    std::printf("  all stored and the file gone %lld ms after the lock went\n", qint64(storedMs));
    return thread.shutdown(10000);
}

// A quit while another program holds the store and another copy holds the
// kept file's lock: the time the window's thread spends keeping what waits
// and handing over `tasks` more (the downloads the quit ends), and the time
// the end of the store takes against its limit.
bool runQuit(int tasks)
{
    QSqlQuery(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).exec(QStringLiteral("DELETE FROM tbl_task"));
    const QString keptPath = KEPT_WRITES_PATH();
    QFile::remove(keptPath);
    testsupport::StoreLock lock(DB_PATH());
    if (!lock.taken())
        return false;
    auto thread = std::make_unique<DatabaseThread>(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    thread->keepWritesIn(keptPath);
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(finishedTask(0))}});
    QElapsedTimer waited;
    waited.start();
    while (keptEntries(keptPath) != 1) {
        if (waited.elapsed() > kGiveUpMs)
            return false;
        QThread::msleep(5);
    }
    testsupport::KeptFileLock held(keptPath);
    if (!held.taken())
        return false;
    // One more refused meanwhile: the worker is at the file when the quit begins.
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(finishedTask(1))}});
    QThread::msleep(200);
    constexpr int kLimitMs = 300;
    QElapsedTimer quit;
    quit.start();
    thread->keepWaitingWrites();
    for (int i = 0; i < tasks; ++i) {
        auto task = finishedTask(i + 2);
        task->status = TaskStatus::FAILED;
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(task)}});
    }
    const double handOverMs = quit.nsecsElapsed() / 1e6;
    QElapsedTimer end;
    end.start();
    thread->shutdown(kLimitMs);
    const double endMs = end.nsecsElapsed() / 1e6;
    thread.reset();
    std::printf("A quit ending %d downloads while the store and the kept file's lock are held:\n", tasks);
    std::printf("  the window's thread kept what waits and handed them over in %.1f ms\n", handOverMs);
    std::printf("  the store ended in %.0f ms of its %d ms limit\n", endMs, kLimitMs);
    QFile::remove(keptPath);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {100, 300};

    QTemporaryDir workDir;
    if (!workDir.isValid() || !QDir::setCurrent(workDir.path()) || !initializeDataFolder()
        || !DBInitializer::init()) {
        std::fprintf(stderr, "cannot prepare the data folder\n");
        return 1;
    }
    bool ok = true;
    for (int tasks : std::as_const(sizes)) {
        if (!runOnce(tasks)) {
            std::fprintf(stderr, "the run of %d tasks did not finish\n", tasks);
            ok = false;
        }
        if (!runQuit(tasks)) {
            std::fprintf(stderr, "the quit of %d tasks did not finish\n", tasks);
            ok = false;
        }
    }
    QSqlDatabase::database(DBInitializer::CONNECTION_NAME).close();
    QSqlDatabase::removeDatabase(DBInitializer::CONNECTION_NAME);
    return ok ? 0 : 1;
}
