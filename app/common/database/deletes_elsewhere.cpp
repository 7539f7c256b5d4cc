/*
 * Finds out which tasks with writes still held by this program have their id noted in the store's
 * table of deleted ids. Two sets under `m_mutex` carry the state: `m_found`, filled by
 * lookAmong(), read by finishedTasksOf() and emptied by waitEnded(), and `m_watched`, filled by
 * watch() and worked off by lookAtWatched(). The database is read with the mutex released, so a
 * slow look does not hold up the other methods.
 */
#include "deletes_elsewhere.h"

#include "app/common/database/busy_retry.h"
#include "app/common/database/dao/task_dao.h"
#include "app/common/database/kept_writes_sync.h"
#include "app/common/database/store_writes.h"
#include "app/common/database/worker_connection.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <algorithm>

namespace cadmora {

namespace {

// Which of `ids` the record of deleted ids notes: a look not logged and
// without SQLite's wait, which is `busyWaitMs` again after; no value when it
// could not be read (a lock that holds readers too).
std::optional<QSet<QString>> deletedAmong(const QSqlDatabase &db, const QStringList &ids, int busyWaitMs)
{
    // Well below the least number of bound values SQLite builds accept.
    constexpr qsizetype kIdsPerLook = 500;
    QSet<QString> deleted;
    // No ids means none deleted, which differs from no value: the look did not fail.
    if (ids.isEmpty())
        return deleted;
    setBusyWait(db, 0);
    const auto restoreWait = qScopeGuard([&] { setBusyWait(db, busyWaitMs); });
    QSqlQuery look(db);
    // 1200 ids take three looks, of 500, 500 and 200; if one fails, what the earlier ones found is
    // dropped too.
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerLook) {
        const QStringList chunk = ids.mid(from, kIdsPerLook);
        if (!look.prepare(QStringLiteral("SELECT id FROM %1 WHERE id IN (%2)")
                              .arg(TaskDao::DELETED_TABLE, QStringList(chunk.size(), QStringLiteral("?")).join(','))))
            return std::nullopt;
        for (const QString &id : chunk)
            look.addBindValue(id);
        if (!look.exec())
            return std::nullopt;
        while (look.next())
            deleted.insert(look.value(0).toString());
    }
    look.finish();
    return deleted;
}

} // namespace

// Answers only what is newly found: ids already in `m_found` are not asked for, so a repeated call
// does not report them again until waitEnded(). A look that failed gives an empty list, like one
// that found nothing.
QStringList DeletesElsewhere::lookAmong(const QSqlDatabase &db, const QList<SqlRequest> &requests, int busyWaitMs)
{
    QStringList ids;
    {
        QMutexLocker locker(&m_mutex);
        for (const SqlRequest &request : requests) {
            for (const TaskPtr &task : StoreWrites::storedTasks(request)) {
                if (task && !m_found.contains(task->id))
                    ids << task->id;
            }
        }
    }
    const std::optional<QSet<QString>> deleted = deletedAmong(db, ids, busyWaitMs);
    if (!deleted || deleted->isEmpty())
        return {};
    QMutexLocker locker(&m_mutex);
    m_found.unite(*deleted);
    return QStringList(deleted->cbegin(), deleted->cend());
}

// A request of five tasks with two in `m_found` gives 3. A null task counts as finished.
int DeletesElsewhere::finishedTasksOf(const SqlRequest &request) const
{
    const QList<TaskPtr> tasks = StoreWrites::storedTasks(request);
    QMutexLocker locker(&m_mutex);
    return int(std::count_if(tasks.cbegin(), tasks.cend(),
                             [this](const TaskPtr &task) { return !task || !m_found.contains(task->id); }));
}

void DeletesElsewhere::waitEnded()
{
    QMutexLocker locker(&m_mutex);
    m_found.clear();
}

void DeletesElsewhere::watch(const SqlRequest &request)
{
    QMutexLocker locker(&m_mutex);
    for (const TaskPtr &task : StoreWrites::storedTasks(request)) {
        if (task && !m_found.contains(task->id))
            m_watched.insert(task->id);
    }
    // A deadline already running is left alone; otherwise each further request would push the look
    // back.
    if (!m_watched.isEmpty() && !m_watchDue)
        m_watchDue = QDeadlineTimer(kKeptFileRetryMs);
}

std::optional<QDeadlineTimer> DeletesElsewhere::watchDue() const
{
    QMutexLocker locker(&m_mutex);
    return m_watchDue;
}

// Test and reset happen under one lock, so one expiry answers true once. The watched ids stay for
// lookAtWatched().
bool DeletesElsewhere::takeDueWatch()
{
    QMutexLocker locker(&m_mutex);
    if (!m_watchDue || !m_watchDue->hasExpired())
        return false;
    m_watchDue.reset();
    return true;
}

QStringList DeletesElsewhere::lookAtWatched(const QSqlDatabase &db, bool goOn)
{
    QStringList ids;
    {
        QMutexLocker locker(&m_mutex);
        ids = QStringList(m_watched.cbegin(), m_watched.cend());
    }
    const std::optional<QSet<QString>> deleted = deletedAmong(db, ids, BusyRetry::forWrites().busyWaitMs());
    QMutexLocker locker(&m_mutex);
    if (deleted) {
        for (const QString &id : *deleted)
            m_watched.remove(id);
    }
    // After a failed look nothing was removed above, so with `goOn` the same ids are tried again
    // at the next deadline.
    if (goOn && !m_watched.isEmpty()) {
        if (!m_watchDue)
            m_watchDue = QDeadlineTimer(kKeptFileRetryMs);
    } else {
        m_watched.clear();
    }
    return deleted ? QStringList(deleted->cbegin(), deleted->cend()) : QStringList();
}

} // namespace cadmora
