#include "database.h"

#include "app/store/connection_settings.h"
#include "app/store/dao/sql_query.h"
#include "app/store/deletes_elsewhere.h"
#include "app/store/kept_writes/kept_write_replay.h"
#include "app/store/kept_writes/kept_writes_file.h"
#include "app/store/kept_writes/kept_writes_policy.h"
#include "app/store/kept_writes/kept_writes_sync.h"
#include "app/store/queue_lock.h"
#include "app/store/store_reader.h"
#include "app/store/store_writes.h"
#include "app/store/worker_connection.h"

#include <QDebug>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace cadmora {

namespace {

// The requester keeps its records and may change them while the request
// waits: the worker gets copies taken now.
QVariant detachedRecords(const QVariant &value)
{
    const auto copyOf = [](const auto &record) {
        return record ? std::static_pointer_cast<typename std::decay_t<decltype(record)>::element_type>(record->copy())
                      : record;
    };
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<TaskPtr>())
        return QVariant::fromValue(copyOf(value.value<TaskPtr>()));
    if (type == QMetaType::fromType<EntityPtr>())
        return QVariant::fromValue(copyOf(value.value<EntityPtr>()));
    if (type == QMetaType::fromType<QList<TaskPtr>>()) {
        QList<TaskPtr> copies;
        for (const TaskPtr &task : value.value<QList<TaskPtr>>())
            copies << copyOf(task);
        return QVariant::fromValue(copies);
    }
    if (type == QMetaType::fromType<QList<EntityPtr>>()) {
        QList<EntityPtr> copies;
        for (const EntityPtr &entity : value.value<QList<EntityPtr>>())
            copies << copyOf(entity);
        return QVariant::fromValue(copies);
    }
    if (type == QMetaType::fromType<QVariantList>()) {
        QVariantList copies;
        for (const QVariant &item : value.toList())
            copies << detachedRecords(item);
        return copies;
    }
    return value;
}

NamedParams detachedParams(const NamedParams &params)
{
    NamedParams copies;
    for (const NamedParams::Entry &entry : params)
        copies.insert(entry.first, detachedRecords(entry.second));
    return copies;
}

// Whether another program's write lock has gone: taken and given back at
// once, by a statement of its own, which unlike the operation's is not
// logged when refused, and without SQLite's wait, so that a task finishing
// meanwhile is kept at once; SQLite's wait is `busyWaitMs` again after.
bool isWritable(const QSqlDatabase &db, int busyWaitMs)
{
    setBusyWait(db, 0);
    QSqlQuery peek(db);
    const bool writable = peek.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (writable)
        peek.exec(QStringLiteral("ROLLBACK"));
    peek.finish();
    setBusyWait(db, busyWaitMs);
    return writable;
}

} // namespace

Database::Database(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
    , m_taskService(std::make_unique<TaskService>(db))
{
}

Database::~Database() = default;

ServiceBase *Database::service(const QString &name) const
{
    if (name == QLatin1String("taskService"))
        return m_taskService.get();
    return nullptr;
}

void Database::setDatabase(const QSqlDatabase &db)
{
    m_taskService->taskDao()->setDatabase(db);
    emit connectionChanged(db);
}

DatabaseThread::DatabaseThread(const QSqlDatabase &db, QObject *parent)
    : QThread(parent)
    , m_database(new Database(db, this))
    , m_source(db)
    , m_keptSync(std::make_unique<KeptWritesSync>())
    , m_keptPolicy(std::make_unique<KeptWritesPolicy>(*m_keptSync, m_queue))
    , m_keptReplay(std::make_unique<KeptWriteReplay>(*m_keptSync))
    , m_deletesElsewhere(std::make_unique<DeletesElsewhere>())
    , m_lockNotices(std::make_unique<StoreLockNotices>())
    , m_reader(std::make_unique<StoreReader>())
{
    connect(m_keptSync.get(), &KeptWritesSync::keptWritesUnreadable, this, &DatabaseThread::keptWritesUnreadable,
            Qt::DirectConnection);
    connect(m_keptSync.get(), &KeptWritesSync::keptFileTrouble, this, &DatabaseThread::keptFileTrouble,
            Qt::DirectConnection);
    connect(m_keptReplay.get(), &KeptWriteReplay::keptWriteStored, this, &DatabaseThread::keptWriteStored,
            Qt::DirectConnection);
    connect(m_keptReplay.get(), &KeptWriteReplay::keptTasksStoredLater, this, &DatabaseThread::keptTasksStoredLater,
            Qt::DirectConnection);
    connect(m_keptReplay.get(), &KeptWriteReplay::keptTasksDeletedLater, this,
            &DatabaseThread::keptTasksDeletedLater, Qt::DirectConnection);
    // The connection the worker clones, as the reader opens it.
    m_connection = std::make_shared<const StoreConnectionSettings>(
        QSqlDatabase::database(m_source.isValid() ? m_source.connectionName()
                                                  : QString::fromLatin1(QSqlDatabase::defaultConnection),
                               false));
    connect(m_lockNotices.get(), &StoreLockNotices::storeLockWaiting, this, &DatabaseThread::storeLockWaiting,
            Qt::DirectConnection);
    connect(m_lockNotices.get(), &StoreLockNotices::storeLockEnded, this, &DatabaseThread::storeLockEnded,
            Qt::DirectConnection);
    connect(m_lockNotices.get(), &StoreLockNotices::storeReadWaiting, this, &DatabaseThread::storeReadWaiting,
            Qt::DirectConnection);
    connect(m_reader.get(), &StoreReader::readWaiting, m_lockNotices.get(), &StoreLockNotices::noteReadWait,
            Qt::DirectConnection);
    connect(sqlSignalBus(), &SqlSignalBus::fetchDataSig, this, &DatabaseThread::onFetchData,
            Qt::DirectConnection);
    // The worker serves through a registry of its own: a change of connection
    // reaches it in turn, after the requests made before it.
    connect(m_database, &Database::connectionChanged, this,
            [this](const QSqlDatabase &changed) {
                enqueue(ConnectionJob{SqlRequest(), std::make_shared<const StoreConnectionSettings>(changed)});
            },
            Qt::DirectConnection);
}

DatabaseThread::~DatabaseThread()
{
    bool stopping = false;
    {
        const QueueLock lock(m_queue);
        stopping = m_stopping;
    }
    // Without a limit, a write that waits for a lock held to the end would
    // hold the program forever.
    if (!stopping)
        shutdown(kStoreEndLimitMs);
    wait();
}

void DatabaseThread::report(const QString &message)
{
    SqlQuery::critical(message);
    emit errorOccurred(message);
}

void DatabaseThread::onFetchData(const SqlRequest &request)
{
    ServiceBase *service = m_database->service(request.service);
    if (!service) {
        report(QStringLiteral("Database request refused: no service `%1`").arg(request.service));
        return;
    }
    if (!service->hasOperation(request.method)) {
        report(QStringLiteral("Database request refused: service `%1` has no operation `%2`")
                   .arg(request.service, request.method));
        return;
    }
    if (request.method == QLatin1String("setDatabase")) {
        // A connection belongs to the thread that opened it: the worker opens its own.
        const QSqlDatabase db = request.params.value(QStringLiteral("db")).value<QSqlDatabase>();
        m_database->taskService()->setDatabase(db);
        SqlRequest answered = request;
        answered.params = NamedParams();
        enqueue(ConnectionJob{std::move(answered), std::make_shared<const StoreConnectionSettings>(db)});
        return;
    }
    SqlRequest queued = request;
    queued.params = detachedParams(request.params);
    queued.carried = detachedParams(request.carried);
    enqueue(RequestJob{std::move(queued)});
}

bool DatabaseThread::shutdown(int timeoutMs)
{
    {
        const QueueLock lock(m_queue);
        m_stopping = true;
        // A negative time would be no limit at all.
        m_deadline = QDeadlineTimer(qMax(0, timeoutMs));
        m_queue.wakeUp.wakeAll();
    }
    // The worker keeps to the limit: it drops what waits once the time is
    // up, after the statement that runs.
    wait();
    // The lists' answers would reach nobody now.
    m_reader->stop();
    int lockWaitMs = 0;
    {
        const QueueLock lock(m_queue);
        // What is left of the quit's time, if any: a lock held beyond it is
        // not waited for, and what it keeps out is named.
        lockWaitMs = int(qBound(qint64(0), m_deadline.remainingTime(), qint64(KeptWritesFile::kLockWaitMs)));
    }
    m_keptPolicy->settleGivenUp(lockWaitMs);
    qsizetype dropped = 0;
    {
        const QueueLock lock(m_queue);
        dropped = m_dropped;
    }
    if (dropped > 0)
        SqlQuery::critical(QStringLiteral("The database closed with %1 requests unserved").arg(dropped));
    return dropped == 0;
}

void DatabaseThread::keepWritesIn(const QString &path)
{
    m_keptSync->setPath(path);
    if (path.isEmpty())
        return;
    // Read by the worker, first of all: another copy may hold the file's
    // lock, and the window does not wait for it.
    enqueue(KeptFileReadJob());
}

void DatabaseThread::keepWaitingWrites()
{
    {
        const QueueLock lock(m_queue);
        m_keptPolicy->keepAtQuit(lock);
        // A long pause of a write that waits ends: the worker keeps what
        // this thread could not.
        m_queue.wakeUp.wakeAll();
    }
    // What waits is in the file before the downloads are asked to end, also
    // while the worker's own change of it is under way (which waits at most
    // kKeptFileLockWaitMs for another copy): never for another copy itself.
    m_keptPolicy->syncFile(true, 0, kQuitKeepsWithinMs);
}

int DatabaseThread::keptFileLockWaitMs()
{
    // The window's thread changes the file only in a quit, and never waits
    // there: the worker, which looks at the file again at each turn of its
    // pauses, waits a little at each try, and not past the quit's limit.
    if (QThread::currentThread() != this)
        return 0;
    const QueueLock lock(m_queue);
    if (!m_stopping)
        return kKeptFileLockWaitMs;
    return int(qBound(qint64(0), m_deadline.remainingTime(), qint64(kKeptFileLockWaitMs)));
}

void DatabaseThread::handReadsAhead(const QueueLock &)
{
    if (!m_queue.serving || std::holds_alternative<ConnectionJob>(*m_queue.serving) || m_queue.jobs.isEmpty())
        return;
    // Called for every request: the writes are looked at only when a list read waits.
    if (std::none_of(m_queue.jobs.cbegin(), m_queue.jobs.cend(), [](const StoreJob &job) {
            const auto *read = std::get_if<RequestJob>(&job);
            return read && (StoreReader::isListRead(read->request) || StoreReader::isIdRead(read->request));
        }))
        return;
    WritesAhead ahead;
    const SqlRequest &served = requestOf(*m_queue.serving);
    if (!StoreWrites::isWrite(served) || !ahead.add(served))
        return;
    QQueue<StoreJob> behind;
    bool blocked = false;
    while (!m_queue.jobs.isEmpty()) {
        StoreJob job = m_queue.jobs.dequeue();
        if (!blocked) {
            if (std::holds_alternative<ConnectionJob>(job)) {
                blocked = true;
            } else if (StoreReader::goesAheadOf(requestOf(job), ahead)) {
                m_reader->read(StoreReader::Read{std::move(std::get<RequestJob>(job).request), ahead, m_connection});
                continue;
            } else if (!ahead.add(requestOf(job))) {
                blocked = true;
            }
        }
        behind.enqueue(std::move(job));
    }
    m_queue.jobs.swap(behind);
}

void DatabaseThread::enqueue(StoreJob job)
{
    bool refused = false;
    bool keepNow = false;
    {
        const QueueLock lock(m_queue);
        refused = m_stopping;
        if (!refused) {
            m_queue.jobs.enqueue(std::move(job));
            if (!m_started) {
                m_started = true;
                start();
            }
            handReadsAhead(lock);
            m_queue.wakeUp.wakeOne();
            // During a quit a write is kept here and now, as it comes: the
            // worker may be inside SQLite's wait, and a kill may come soon.
            // The few of a quit that go through at once leave the file again.
            keepNow = m_keptPolicy->keepsAtQuit(lock);
        }
    }
    if (refused) {
        report(QStringLiteral("Database request refused: the database is closing (%1)")
                   .arg(StoreWrites::describe(requestOf(job))));
        return;
    }
    if (keepNow)
        m_keptPolicy->syncFile(false, keptFileLockWaitMs());
}

void DatabaseThread::run()
{
    // A connection is tied to the thread that opened it, and so are the
    // queries made on it: the worker clones the given connection, opens the
    // clone here and serves through a registry of its own on it, so that no
    // query of the requester's connection is made or dropped on this thread.
    const QString sourceName = m_source.isValid() ? m_source.connectionName()
                                                  : QString::fromLatin1(QSqlDatabase::defaultConnection);
    WorkerConnection connection(QStringLiteral("%1@worker-%2").arg(sourceName).arg(quintptr(this), 0, 16),
                                BusyRetry::forWrites().busyWaitMs());
    connection.cloneOf(sourceName);
    const QSqlDatabase &db = connection.database();
    {
        Database worker(db);
        // The tidy-up that another program's lock kept off: done once a
        // write of this program has got through that lock.
        bool tidyUpDue = false;
        const auto tidyUp = [&] {
            // Not waited for here: the requests come first.
            setBusyWait(db, 0);
            const bool done = worker.taskService()->call(QStringLiteral("tidyUp"), {}).toBool();
            const bool locked = !done && SqlQuery::isBusy(worker.taskService()->storeError());
            setBusyWait(db, BusyRetry::forWrites().busyWaitMs());
            if (locked && !tidyUpDue)
                SqlQuery::note(QStringLiteral("Another program holds the store's lock: its tidy-up waits for the "
                                              "first write that gets through"));
            tidyUpDue = locked;
        };
        // The task table is made sure of once, when the file first opens.
        const auto makeSure = [&] {
            worker.taskService()->createTable();
            tidyUp();
        };
        bool madeSure = db.isOpen();
        if (madeSure)
            makeSure();
        bool reopen = false;

        for (;;) {
            StoreJob next;
            if (!takeNext(next))
                break;
            const auto served = qScopeGuard([this] { doneServing(); });
            if (std::holds_alternative<KeptFileReadJob>(next)) {
                m_keptPolicy->readFile();
                continue;
            }
            if (std::holds_alternative<DeletesLookJob>(next)) {
                // Another copy's writes wait in the kept file while it is
                // there; a look after it has gone sees what they stored.
                tellDeletedElsewhere(m_deletesElsewhere->lookAtWatched(db, QFileInfo::exists(m_keptSync->path())));
                continue;
            }
            if (const auto *change = std::get_if<ConnectionJob>(&next)) {
                // The old connection's queries go with the re-pointing, before it closes.
                connection.switchTo(change->connection.get(),
                                    [&worker](const QSqlDatabase &changed) { worker.setDatabase(changed); });
                {
                    const QueueLock lock(m_queue);
                    m_connection = change->connection;
                }
                if (!change->request.method.isEmpty())
                    emit sqlSignalBus()->dataFetched(SqlResponse::to(change->request, QVariant()));
                continue;
            }
            const RequestJob &job = std::get<RequestJob>(next);
            const SqlRequest &request = job.request;
            if (db.isValid() && (reopen || !db.isOpen())) {
                // After a list read that failed (a damaged file, a disk
                // gone), or while the file could not be opened, each
                // request has the connection anew: the file may have
                // been mended meanwhile.
                connection.reopen();
                worker.setDatabase(db);
                if (db.isOpen() && !madeSure) {
                    madeSure = true;
                    makeSure();
                }
                reopen = false;
            }
            if (job.fromFile) {
                m_keptReplay->serve(*worker.taskService(), KeptWrite{job.key, request}, job.late,
                                    [&](const SqlRequest &rest, const std::function<void()> &beforeTry) {
                                        return serve(worker, db, rest, true, beforeTry);
                                    });
                continue;
            }
            const bool through = serve(worker, db, request, false) == Served::Through;
            const QSqlError refusal = worker.taskService()->storeError();
            if (tidyUpDue && through && StoreWrites::isWrite(request))
                tidyUp();
            reopen = StoreReader::isListRead(request) && refusal.isValid() && !SqlQuery::isBusy(refusal);
        }
        // The registry and its queries go before the connection closes.
    }
}

bool DatabaseThread::takeNext(StoreJob &job)
{
    QueueLock lock(m_queue);
    for (;;) {
        // The kept file another copy held is read again in its time, ahead
        // of what waits; a quit leaves it for the next start.
        if (!m_stopping && m_keptSync->takeDueRead())
            m_queue.jobs.prepend(KeptFileReadJob());
        // Behind the requests: it only tells.
        if (!m_stopping && m_deletesElsewhere->takeDueWatch())
            m_queue.jobs.enqueue(DeletesLookJob());
        if (!m_queue.jobs.isEmpty() || m_stopping)
            break;
        std::optional<QDeadlineTimer> due = m_keptSync->readDue();
        const std::optional<QDeadlineTimer> watchDue = m_deletesElsewhere->watchDue();
        if (watchDue && (!due || *watchDue < *due))
            due = watchDue;
        lock.waitForWake(due.value_or(QDeadlineTimer(QDeadlineTimer::Forever)));
    }
    if (m_stopping && m_deadline.hasExpired()) {
        for (const StoreJob &given : std::as_const(m_queue.jobs)) {
            const QString why = QStringLiteral("the quit's time was up before its turn");
            if (const auto *request = std::get_if<RequestJob>(&given)) {
                ++m_dropped;
                m_queue.givenUp << qMakePair(*request, why);
            } else if (const auto *change = std::get_if<ConnectionJob>(&given)) {
                ++m_dropped;
                m_queue.givenUp << qMakePair(RequestJob{change->request, {}, false, false, false}, why);
            }
            // Else not a request: the file stays for the next start.
        }
        m_queue.jobs.clear();
    }
    if (m_queue.jobs.isEmpty())
        return false;
    job = m_queue.jobs.dequeue();
    m_queue.serving = &job;
    handReadsAhead(lock);
    return true;
}

void DatabaseThread::doneServing()
{
    bool due = false;
    {
        const QueueLock lock(m_queue);
        m_queue.serving = nullptr;
        due = m_keptPolicy->isFileDueAfterJob(lock);
    }
    if (due)
        m_keptPolicy->syncFile(false, keptFileLockWaitMs());
}

Served DatabaseThread::serve(Database &worker, const QSqlDatabase &db, const SqlRequest &request, bool fromFile,
                             const std::function<void()> &beforeTry)
{
    ServiceBase *service = worker.service(request.service);
    BusyRetry retry = BusyRetry::forWrites();
    int busyWaitMs = retry.busyWaitMs();
    QElapsedTimer waited;
    waited.start();
    bool waitedForLock = false;
    // The refusal for a lock, and how the wait ended: its one entry in the log.
    QSqlError lockRefusal;
    QString waitEnd = QStringLiteral("it went through");
    const auto restoreBusyWait = qScopeGuard([&] {
        // Its tasks may have been deleted meanwhile by another copy that read
        // them from the kept file: then it stored nothing of them.
        if (waitedForLock) {
            SqlQuery::warn(retry.waitEntry(StoreWrites::describe(request), waited.elapsed(),
                                           SqlQuery::reasonOf(lockRefusal), waitEnd));
            lookForDeletesElsewhere(db, busyWaitMs);
            if (m_keptSync->isOn())
                m_deletesElsewhere->watch(waitingRequests());
        }
        if (busyWaitMs != retry.busyWaitMs())
            setBusyWait(db, retry.busyWaitMs());
        endLockWait();
    });
    for (;;) {
        if (beforeTry)
            beforeTry();
        // Stored already (from the kept file, by another copy): stored once,
        // and not tried, which SQLite would refuse and log as a failure.
        if (!fromFile && !StoreWrites::storedTasks(request).isEmpty()
            && !KeptWriteReplay::withoutStoredTasks(*worker.taskService(), request)) {
            SqlQuery::note(StoreWrites::describe(request)
                           + QStringLiteral(" found what it stores stored already: it is stored once"));
            waitEnd = QStringLiteral("it was stored meanwhile");
            emit sqlSignalBus()->dataFetched(SqlResponse::to(request, QVariant(true)));
            return Served::Through;
        }
        QVariant result;
        try {
            result = service->call(request.method, request.params);
        } catch (const std::exception &e) {
            waitEnd = QStringLiteral("it failed");
            report(QStringLiteral("Database operation `%1.%2` failed: %3")
                       .arg(request.service, request.method, QString::fromUtf8(e.what())));
            return Served::Failed;
        } catch (...) {
            waitEnd = QStringLiteral("it failed");
            report(QStringLiteral("Database operation `%1.%2` failed").arg(request.service, request.method));
            return Served::Failed;
        }
        const QSqlError refusal = service->storeError();
        const bool refused = result.metaType() == QMetaType::fromType<bool>() && !result.toBool();
        if (refused && !SqlQuery::isBusy(refusal) && !StoreWrites::storedTasks(request).isEmpty()
            && !KeptWriteReplay::withoutStoredTasks(*worker.taskService(), request)) {
            // Each task has a new id: stored meanwhile by another copy of the
            // program that read it from the kept file, while this one waited.
            waitEnd = QStringLiteral("another copy of the program had stored it meanwhile");
            emit sqlSignalBus()->dataFetched(SqlResponse::to(request, QVariant(true)));
            return Served::Through;
        }
        if (!SqlQuery::isBusy(refusal)) {
            if (refused)
                waitEnd = QStringLiteral("it was refused: ") + SqlQuery::reasonOf(refusal);
            // Refused again for good (a full disk): kept for the start after.
            if (fromFile && refused) {
                SqlQuery::critical(QStringLiteral("A write kept at the last quit was refused again, and is "
                                                  "kept on in %1: %2, %3")
                                       .arg(m_keptSync->path(), StoreWrites::describe(request),
                                            SqlQuery::reasonOf(refusal)));
                for (const TaskPtr &task : StoreWrites::storedTasks(request))
                    emit keptTaskRefused(task, SqlQuery::reasonOf(refusal));
                emit sqlSignalBus()->dataFetched(SqlResponse::to(request, result, SqlQuery::reasonOf(refusal)));
                return Served::RefusedAgain;
            }
            emit sqlSignalBus()->dataFetched(SqlResponse::to(request, result, SqlQuery::reasonOf(refusal)));
            return refused ? Served::Refused : Served::Through;
        }
        // A refusal for a lock changed nothing: the operation runs again,
        // whole, and keeps its place before the later requests. What waits
        // is in the kept file from this refusal on: a kill from now on loses
        // none of it; the user is told only once the wait has lasted.
        {
            // The pause that follows puts it in the file at its first turn
            // (noteLockWait), before it waits at all.
            const QueueLock lock(m_queue);
            m_keptPolicy->keepWhatWaits(lock);
        }
        waitedForLock = true;
        lockRefusal = refusal;
        bool byPeek = false;
        const int nextWaitMs = pauseBeforeRetry(retry, request, waited, db, busyWaitMs, &byPeek);
        if (nextWaitMs <= 0) {
            waitEnd = QStringLiteral("the quit's time was up");
            const QueueLock lock(m_queue);
            ++m_dropped;
            // What the file knows of it goes with it: its key, whether it came from there.
            RequestJob given;
            if (const auto *served = m_queue.serving ? std::get_if<RequestJob>(m_queue.serving) : nullptr)
                given = *served;
            given.request = request;
            m_queue.givenUp << qMakePair(given, QStringLiteral("the store was still busy when the quit's time was up"));
            return Served::GivenUp;
        }
        if (nextWaitMs != busyWaitMs)
            setBusyWait(db, busyWaitMs = nextWaitMs);
        retry.paused(byPeek);
    }
}

int DatabaseThread::pauseBeforeRetry(const BusyRetry &retry, const SqlRequest &request, const QElapsedTimer &waited,
                                     const QSqlDatabase &db, int busyWaitMs, bool *byPeek)
{
    const bool peeks = retry.peeks();
    *byPeek = false;
    QueueLock lock(m_queue);
    const QDeadlineTimer pause(retry.pauseMs(m_stopping));
    const bool wasStopping = m_stopping;
    QDeadlineTimer peekAt(kStorePeekMs);
    // The deletes of the waiting tasks are looked for as often as the lock
    // is peeked at: what another copy deleted is not told as waiting.
    QDeadlineTimer deletesAt(kStorePeekMs);
    for (;;) {
        // Each request that comes wakes the pause: the number told may change.
        noteLockWait(request, waited, lock);
        if (deletesAt.hasExpired()) {
            lock.without([&] { lookForDeletesElsewhere(db, busyWaitMs); });
            deletesAt = QDeadlineTimer(kStorePeekMs);
            noteLockWait(request, waited, lock);
        }
        if (pause.hasExpired() || m_stopping != wasStopping || (m_stopping && m_deadline.hasExpired()))
            break;
        if (peeks && peekAt.hasExpired()) {
            *byPeek = lock.without([&] { return isWritable(db, busyWaitMs); });
            if (*byPeek)
                break;
            peekAt = QDeadlineTimer(kStorePeekMs);
        }
        QDeadlineTimer until = pause;
        if (peeks && peekAt < until)
            until = peekAt;
        if (deletesAt < until)
            until = deletesAt;
        if (m_stopping && m_deadline < until)
            until = m_deadline;
        // What could not be put in the kept file (another copy held its
        // lock, or the window's thread did not wait for it in a quit) is
        // tried again soon.
        if (m_keptPolicy->isFileDueInWait(lock)) {
            const QDeadlineTimer again(kKeptFileLockWaitMs);
            if (again < until)
                until = again;
        }
        if (const std::optional<QDeadlineTimer> notice = m_lockNotices->firstDue(waited); notice && *notice < until)
            until = *notice;
        lock.waitForWake(until);
    }
    return retry.busyWaitWithin(m_stopping ? m_deadline : QDeadlineTimer(QDeadlineTimer::Forever));
}

void DatabaseThread::lookForDeletesElsewhere(const QSqlDatabase &db, int busyWaitMs)
{
    tellDeletedElsewhere(m_deletesElsewhere->lookAmong(db, waitingRequests(), busyWaitMs));
}

QList<SqlRequest> DatabaseThread::waitingRequests()
{
    QList<SqlRequest> waiting;
    const QueueLock lock(m_queue);
    if (m_queue.serving)
        waiting << requestOf(*m_queue.serving);
    for (const StoreJob &job : std::as_const(m_queue.jobs))
        waiting << requestOf(job);
    return waiting;
}

void DatabaseThread::tellDeletedElsewhere(const QStringList &ids)
{
    if (!ids.isEmpty())
        emit tasksDeletedElsewhere(ids);
}

void DatabaseThread::noteLockWait(const SqlRequest &request, const QElapsedTimer &waited, QueueLock &lock)
{
    // What came since is kept at once, whether the wait is told yet or not.
    if (m_keptPolicy->isFileDueInWait(lock))
        lock.without([this] { m_keptPolicy->syncFile(false, keptFileLockWaitMs()); });
    if (!m_lockNotices->isDue(waited))
        return;
    QList<const SqlRequest *> waiting{&request};
    for (const StoreJob &job : std::as_const(m_queue.jobs))
        waiting << &requestOf(job);
    const int tasks = m_deletesElsewhere->finishedTasksAmong(waiting);
    const bool listRead = StoreReader::isListRead(request);
    if (!m_lockNotices->changes(listRead, tasks))
        return;
    lock.without([&] { m_lockNotices->told(listRead, tasks); });
}

void DatabaseThread::endLockWait()
{
    m_lockNotices->readEnded();
    bool troubleTold = false;
    {
        const QueueLock lock(m_queue);
        m_keptPolicy->waitEnded(lock);
        // Nothing of this write is at risk any more; one behind it that is
        // refused in its turn is told of again.
        troubleTold = m_keptSync->forgetTrouble();
        m_deletesElsewhere->waitEnded();
    }
    if (troubleTold)
        emit keptFileTrouble(m_keptSync->path(), QString());
    m_lockNotices->ended();
}

} // namespace cadmora
