/*
 * Tracks which tasks of queued writes the store notes as deleted, in two phases with separate
 * state. While writes wait, lookAmong() gathers hits in m_found, which finishedTasksAmong() leaves
 * out of its count and waitEnded() drops. Afterwards watch() puts task ids in m_watched and sets a
 * deadline; takeDueWatch() consumes it, and lookAtWatched() queries the store and may set the next
 * one.
 */
#include "deletes_elsewhere.h"

#include "app/store/busy_retry.h"
#include "app/store/dao/task_dao.h"
#include "app/store/kept_writes/kept_writes_sync.h"
#include "app/store/store_writes.h"
#include "app/store/worker_connection.h"

#include <QScopeGuard>

namespace cadmora {

namespace {

// Which of `ids` the table of deleted ids notes (TaskDao::deletedAmong),
// without SQLite's wait, which is `busyWaitMs` again after: a task finishing
// meanwhile is not held up by the look.
std::optional<QSet<QString>> deletedAmong(const QSqlDatabase &db, const QStringList &ids, int busyWaitMs)
{
    // With nothing to ask, neither the connection's wait nor the store is touched.
    if (ids.isEmpty())
        return QSet<QString>();
    setBusyWait(db, 0);
    const auto restoreWait = qScopeGuard([&] { setBusyWait(db, busyWaitMs); });
    return TaskDao::deletedAmong(db, ids);
}

} // namespace

QStringList DeletesElsewhere::lookAmong(const QSqlDatabase &db, const QList<SqlRequest> &requests, int busyWaitMs)
{
    QStringList ids;
    for (const SqlRequest &request : requests) {
        for (const TaskPtr &task : StoreWrites::storedTasks(request)) {
            if (task && !m_found.contains(task->id))
                ids << task->id;
        }
    }
    const std::optional<QSet<QString>> deleted = deletedAmong(db, ids, busyWaitMs);
    // A failed look counts as nothing found; m_found stays as it was, so the next look asks for
    // the same ids again.
    if (!deleted || deleted->isEmpty())
        return {};
    m_found.unite(*deleted);
    return QStringList(deleted->cbegin(), deleted->cend());
}

int DeletesElsewhere::finishedTasksAmong(const QList<const SqlRequest *> &requests) const
{
    // A delete is final whichever comes first: an add after it stores nothing.
    QSet<QString> deleted;
    for (const SqlRequest *request : requests) {
        const std::optional<QStringList> ids = StoreWrites::deletedIds(*request);
        if (!ids)
            return 0;
        for (const QString &id : *ids)
            deleted.insert(id);
    }
    int tasks = 0;
    for (const SqlRequest *request : requests) {
        // A null task counts as one: with tasks a, b and a null one, a in m_found and b deleted by
        // a request, the sum is 0 + 0 + 1 = 1.
        for (const TaskPtr &task : StoreWrites::storedTasks(*request))
            tasks += !task || !(m_found.contains(task->id) || deleted.contains(task->id));
    }
    return tasks;
}

void DeletesElsewhere::waitEnded()
{
    m_found.clear();
}

void DeletesElsewhere::watch(const QList<SqlRequest> &requests)
{
    for (const SqlRequest &request : requests) {
        for (const TaskPtr &task : StoreWrites::storedTasks(request)) {
            // Ids in m_found are skipped, so this has to run before waitEnded() empties it.
            if (task && !m_found.contains(task->id))
                m_watched.insert(task->id);
        }
    }
    // A deadline already set stays, so later writes do not push the look back.
    if (!m_watched.isEmpty() && !m_watchDue)
        m_watchDue = QDeadlineTimer(kKeptFileRetryMs);
}

std::optional<QDeadlineTimer> DeletesElsewhere::watchDue() const
{
    return m_watchDue;
}

bool DeletesElsewhere::takeDueWatch()
{
    if (!m_watchDue || !m_watchDue->hasExpired())
        return false;
    m_watchDue.reset();
    return true;
}

QStringList DeletesElsewhere::lookAtWatched(const QSqlDatabase &db, bool goOn)
{
    const QStringList ids(m_watched.cbegin(), m_watched.cend());
    const std::optional<QSet<QString>> deleted = deletedAmong(db, ids, BusyRetry::forWrites().busyWaitMs());
    // After a failed look every id stays watched, provided goOn holds.
    if (deleted) {
        for (const QString &id : *deleted)
            m_watched.remove(id);
    }
    if (goOn && !m_watched.isEmpty()) {
        if (!m_watchDue)
            m_watchDue = QDeadlineTimer(kKeptFileRetryMs);
    } else {
        m_watched.clear();
    }
    return deleted ? QStringList(deleted->cbegin(), deleted->cend()) : QStringList();
}

} // namespace cadmora
