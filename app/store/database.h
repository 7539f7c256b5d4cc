#pragma once

// Front door of task persistence: the request channel to the one store
// thread, the thread itself with its service registry, and the initialiser.
#include "app/store/busy_retry.h"
#include "app/store/db_initializer.h"
#include "app/store/request_bus.h"
#include "app/store/store_lock_notices.h"
#include "app/store/store_queue.h"
#include "app/store/tables/task_service.h"
#include "app/store/utils/named_params.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QThread>

#include <functional>
#include <memory>

namespace cadmora {

// How long the queued requests may still take when the thread object goes
// without a shutdown() of its own.
inline constexpr int kStoreEndLimitMs = 5000;

// The service registry of the store thread.
class Database : public QObject
{
    Q_OBJECT

public:
    explicit Database(const QSqlDatabase &db = QSqlDatabase(), QObject *parent = nullptr);
    ~Database() override;

    TaskService *taskService() const { return m_taskService.get(); }
    // The service registered under `name`, or nullptr.
    ServiceBase *service(const QString &name) const;
    // Re-points the task service's data access to `db`. A store thread
    // whose registry this is follows with a connection of its own to the same
    // store, opened inside the worker.
    void setDatabase(const QSqlDatabase &db);

signals:
    void connectionChanged(const QSqlDatabase &db);

private:
    std::unique_ptr<TaskService> m_taskService;
};

struct StoreConnectionSettings;
class DeletesElsewhere;
class KeptWriteReplay;
class KeptWritesPolicy;
class KeptWritesSync;
class QueueLock;
class StoreReader;

// Runs the requested operations one at a time, in arrival order, on one
// worker thread with a connection of its own (a clone of the given one,
// opened inside the worker; the task table is made sure of before the first
// request). The worker serves them through a registry of its own, made and
// dropped inside it; database() is the requester's registry, used to check
// names, and stays on the given connection. Records among the parameters are
// copied when the request is made, so the requester may go on changing its
// own. An operation the store refused because it was busy or locked is run
// again until it goes through (BusyRetry::forWrites), and the requests behind
// it wait; any other refusal is answered, with SQLite's reason (a list read
// so refused answers no rows, and the next request has the connection
// opened anew, as while the file cannot be opened), but for an add of tasks
// that another copy of the program stored meanwhile: stored. Only the
// lists' reads ("listSummaries") and the reads of a task by its id ("findBy",
// what a card's button needs) do not wait behind a write that is being
// served: a reader of its own (StoreReader) answers them at once, as they
// would have been answered in their turn (WritesAhead), so their answers may
// come before those of the writes. The GUI thread never waits for the
// worker, except at its end (shutdown, or the object destroyed: a shutdown
// of kStoreEndLimitMs), which has a time limit.
class DatabaseThread : public QThread
{
    Q_OBJECT

public:
    explicit DatabaseThread(const QSqlDatabase &db = QSqlDatabase(), QObject *parent = nullptr);
    ~DatabaseThread() override;

    Database *database() const { return m_database; }

    // Looks the operation up (on the calling thread) and queues it. A name
    // that matches nothing is refused: errorOccurred, nothing queued. A
    // "setDatabase" request re-points both registries; the worker's gets a
    // connection of its own to that store.
    void onFetchData(const cadmora::SqlRequest &request);

    // At exit: refuses every later request, serves what is queued for up to
    // `timeoutMs` (a request that waits for a busy store is tried again that
    // long, SQLite's wait cut to the time left), drops what is still waiting
    // then (finishing the statement that runs) and ends the worker. Answers
    // whether nothing was dropped.
    bool shutdown(int timeoutMs);

    // Keeps the writes that wait for another program's lock in the file at
    // `path` (KeptWritesFile), shared with other copies of the program, from
    // the first refusal for a lock on; and stores those kept there, before
    // the requests to come, in their order; a task whose id is stored
    // already is not stored again. Their entries leave the file once stored;
    // those of other copies stay. Call before the first request. The file is
    // read by the worker, not here: while another copy holds its lock the
    // file stays as it is and is read again (kKeptFileRetryMs) until it can
    // be, meanwhile the requests are served. One that cannot be read is
    // moved aside (keptWritesUnreadable), never removed.
    void keepWritesIn(const QString &path);

    // At the start of a quit: every write still waiting, and each that comes
    // after, is put in the kept file at once, so that a kill during the rest
    // of the quit loses none; those that go through meanwhile leave it again.
    // This thread never waits for another copy's lock on the file: while
    // that copy holds it, the worker tries again, each time for at most
    // kKeptFileLockWaitMs and within the quit's limit (shutdown); what is
    // still not in the file at the end is named in the log with why.
    void keepWaitingWrites();

signals:
    // An unknown service or operation, or an operation that threw; such a
    // request gets no answer.
    void errorOccurred(const QString &message);
    // A write has waited kStoreLockNoticeMs for a lock another program
    // holds: `tasks` finished tasks wait to be stored, that one's included.
    // Said again when the number changes while it waits.
    void storeLockWaiting(int tasks);
    // The write that waited is through (or given up at a quit).
    void storeLockEnded();
    // A task kept at the last quit was refused again, for `reason` in
    // SQLite's words (a full disk): it stays kept for the start after.
    void keptTaskRefused(const cadmora::TaskPtr &task, const QString &reason);
    // The kept file at `path` could not be read, for `why`: it was moved to
    // `aside`, or, with `aside` empty, it stays as it is (and nothing can be
    // kept in it, keptFileTrouble).
    void keptWritesUnreadable(const QString &path, const QString &why, const QString &aside);
    // Writes that wait could not be put in the kept file at `path`, for
    // `why`: a kill before they are stored loses them. Tried again at each
    // change; said again with an empty `why` once they are kept.
    void keptFileTrouble(const QString &path, const QString &why);
    // A read of the task lists waits for another program's lock (true), or
    // no read does any more (false).
    void storeReadWaiting(bool waiting);
    // A write read from the kept file that carries what its requester kept
    // with it (SqlRequest::carried) is stored, here: `write` as it was kept,
    // and for a delete the records it removed, as they were just before.
    void keptWriteStored(const cadmora::SqlRequest &write, const QList<cadmora::TaskPtr> &removed);
    // Kept writes read from the file after the start (another copy held its
    // lock then) are stored, after the lists may have been read: the tasks
    // they stored, as stored now, and the ids of the tasks they deleted.
    void keptTasksStoredLater(const QList<cadmora::TaskPtr> &tasks);
    void keptTasksDeletedLater(const QStringList &ids);
    // Tasks whose writes waited for a lock are deleted in the store, by
    // another copy of the program that read them from the kept file: their
    // writes store nothing, the wait no longer counts them, and they leave
    // the lists. Looked for while they wait and once their write is through.
    void tasksDeletedElsewhere(const QStringList &ids);

protected:
    void run() override;

private:
    void report(const QString &message);
    void enqueue(StoreJob job);
    // On the worker: waits for the next job and takes it (it is served
    // now); false once the worker is to end, at a quit that dropped what
    // waited once its time was up.
    bool takeNext(StoreJob &job);
    // On the worker, after each job: the entries of the writes through
    // leave the kept file.
    void doneServing();
    // Runs one request on the worker, again while the store is busy, and
    // answers it; `fromFile`: a write read from the kept file. `beforeTry`
    // runs before each try.
    Served serve(Database &worker, const QSqlDatabase &db, const SqlRequest &request, bool fromFile,
                 const std::function<void()> &beforeTry = {});
    // The pause of `retry` before a busy store is tried again, cut short by
    // a quit, and where it peeks for the lock's end (a peek at `db` every
    // kStorePeekMs, after which SQLite's wait there is `busyWaitMs` again;
    // `*byPeek` then set); answers how long SQLite may then wait for the
    // lock, 0 when the quit's time is up. Tells of the wait once it has
    // lasted (`waited`).
    int pauseBeforeRetry(const BusyRetry &retry, const SqlRequest &request, const QElapsedTimer &waited,
                         const QSqlDatabase &db, int busyWaitMs, bool *byPeek);
    // Puts what came since in the kept file, and has the wait told once it
    // is due or its number changed (StoreLockNotices).
    void noteLockWait(const SqlRequest &request, const QElapsedTimer &waited, QueueLock &lock);
    // After a request that waited for the lock: its end told, if the wait was.
    void endLockWait();
    // Looks on the worker's connection `db` (SQLite's wait `busyWaitMs`)
    // whether tasks of the waiting writes are noted as deleted:
    // tasksDeletedElsewhere for those found now.
    void lookForDeletesElsewhere(const QSqlDatabase &db, int busyWaitMs);
    // The request being served and those queued behind it.
    QList<SqlRequest> waitingRequests();
    void tellDeletedElsewhere(const QStringList &ids);
    // How long a change of the kept file may wait for another copy's lock
    // now, on the calling thread: never on the requester's.
    int keptFileLockWaitMs();
    // While a write is served: the reads queued behind it that the reader
    // serves (and behind the writes after it, up to one whose effect on the
    // lists is not known, or a change of connection) go to the reader, ahead
    // of them; a task's read waits its turn behind a change of a field of
    // that task.
    void handReadsAhead(const QueueLock &lock);

    Database *m_database;
    QSqlDatabase m_source;
    // The jobs; QueueLock guards them and this thread's state below.
    StoreQueue m_queue;
    bool m_started = false;
    bool m_stopping = false;
    // The quit's time limit, from shutdown on.
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    // Requests given up at the quit's limit.
    qsizetype m_dropped = 0;
    // What this program has in the kept file, and its changes.
    std::unique_ptr<KeptWritesSync> m_keptSync;
    // What it wants there, and the queue's writes kept there.
    std::unique_ptr<KeptWritesPolicy> m_keptPolicy;
    // Serves what was read from there.
    std::unique_ptr<KeptWriteReplay> m_keptReplay;
    // The waiting tasks another copy deleted.
    std::unique_ptr<DeletesElsewhere> m_deletesElsewhere;
    // What the user is told of the waits for another program's lock; it
    // outlives the reader, which tells it of the reads that wait.
    std::unique_ptr<StoreLockNotices> m_lockNotices;
    // Serves the reads ahead of writes; started with the first.
    std::unique_ptr<StoreReader> m_reader;
    // The store the worker's connection is to now.
    std::shared_ptr<const StoreConnectionSettings> m_connection;
};

} // namespace cadmora
