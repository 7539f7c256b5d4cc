/*
 * Works out which writes of the store's queue belong in the kept file, and compares them by key
 * with what KeptWritesSync knows to be there. The queue goes through viewOfQueue() and wanted(),
 * then either to isDue(), which only answers, or by way of syncFile() into a change of the file.
 * readFile() runs the other way and puts the file's writes at the head of the queue.
 * settleGivenUp() empties the queue's list of given-up writes at the end. The queue is looked at
 * under its lock, while reads and changes of the file start without it.
 */
#include "kept_writes_policy.h"

#include "app/store/dao/sql_query.h"
#include "app/store/kept_writes/kept_writes_file.h"
#include "app/store/kept_writes/kept_writes_sync.h"
#include "app/store/queue_lock.h"
#include "app/store/store_writes.h"

#include <QDebug>
#include <QPair>
#include <QSet>

#include <optional>
#include <utility>
#include <variant>

namespace cadmora {

KeptWritesPolicy::KeptWritesPolicy(KeptWritesSync &sync, StoreQueue &queue)
    : m_sync(sync)
    , m_queue(queue)
{
}

bool KeptWritesPolicy::isKeepable(RequestJob &job)
{
    // The answer is stored in the job, so later views of the queue do not examine the request
    // again.
    if (!job.keepable)
        job.keepable = StoreWrites::isWrite(job.request) && KeptWritesFile::canKeep(job.request);
    return *job.keepable;
}

KeptWritesView KeptWritesPolicy::viewOfQueue(const QueueLock &lock, bool all)
{
    KeptWritesView view;
    view.keepAll = all || keepsWaiting(lock);
    // Without a key a given-up write cannot have an entry in the file, and wanted() would pass it
    // over; settleGivenUp() gives it a key if it can be kept.
    for (const auto &given : std::as_const(m_queue.givenUp)) {
        if (!given.first.key.isEmpty())
            view.givenUp << QueuedWrite{given.first.key, given.first.request, given.first.fromFile};
    }
    const auto add = [&](StoreJob &queued) {
        // Only a request can be kept.
        auto *request = std::get_if<RequestJob>(&queued);
        if (!request)
            return;
        RequestJob &job = *request;
        // Neither in the file nor wanted there: not worth asking whether it can be kept.
        if (!job.fromFile && !view.keepAll && job.key.isEmpty())
            return;
        if (!isKeepable(job))
            return;
        // The key goes into the queued job, not just the view. With a new key at each view, the
        // write would never match its own entry, and the file would look out of date each time.
        if (job.key.isEmpty())
            job.key = KeptWritesFile::newKey();
        view.waiting << QueuedWrite{job.key, job.request, job.fromFile};
    };
    if (m_queue.serving)
        add(*m_queue.serving);
    for (StoreJob &job : m_queue.jobs)
        add(job);
    return view;
}

QList<KeptWrite> KeptWritesPolicy::wantedInFile(bool all)
{
    // Reached from KeptWritesSync::plan() with the file's mutex already held, so the queue's lock
    // comes second, as QueueLock's rules ask.
    const QueueLock lock(m_queue);
    return wanted(viewOfQueue(lock, all));
}

bool KeptWritesPolicy::isFileDue(const QueueLock &lock)
{
    if (!mayBeDue(keepsWaiting(lock)))
        return false;
    return isDue(viewOfQueue(lock, false));
}

bool KeptWritesPolicy::isFileDueAfterJob(const QueueLock &lock)
{
    // Null when the queue is empty or its head is no request. With A, B and C read from the file,
    // the answer is false after A and after B, as the next job is still one of them; after C all
    // three entries can leave in one change.
    const auto *next = m_queue.jobs.isEmpty() ? nullptr : std::get_if<RequestJob>(&m_queue.jobs.head());
    if (next && (next->fromFile || m_sync.isInFile(next->key)))
        return false;
    return isFileDue(lock);
}

void KeptWritesPolicy::syncFile(bool all, int lockWaitMs, int ownChangeWaitMs)
{
    m_sync.bringUpToDate([this, all] { return wantedInFile(all); }, lockWaitMs, ownChangeWaitMs);
}

void KeptWritesPolicy::readFile()
{
    // False for the first attempt alone, even if that one found the file locked and brought
    // nothing.
    const bool late = std::exchange(m_readTried, true);
    const std::optional<QList<KeptWrite>> writes = m_sync.read();
    if (!writes)
        return;
    // Taken after the read, which may wait for another copy. Keys and jobs are then added under
    // one hold of the lock: if a change saw the keys without their jobs, it would take the entries
    // out of the file.
    const QueueLock lock(m_queue);
    m_sync.taken(*writes);
    // Before the requests that came meanwhile, in their order.
    for (auto it = writes->crbegin(); it != writes->crend(); ++it)
        m_queue.jobs.prepend(RequestJob{it->request, it->key, true, late, true});
}

bool KeptWritesPolicy::mayBeDue(bool keepAll) const
{
    return m_sync.isOn() && (keepAll || m_sync.anyInFile());
}

QList<KeptWrite> KeptWritesPolicy::wanted(const KeptWritesView &view) const
{
    // Each key is listed once, the first mention winning. inFileDiffersFrom() compares sizes, so a
    // key listed twice would make the file look out of date.
    QList<KeptWrite> wanted = m_sync.refusedAgain();
    QSet<QString> keys;
    for (const KeptWrite &write : std::as_const(wanted))
        keys.insert(write.key);
    const auto add = [&](const QueuedWrite &write) {
        if (!keys.contains(write.key)) {
            keys.insert(write.key);
            wanted << KeptWrite{write.key, write.request};
        }
    };
    // A given-up write that has an entry must be listed, or the next change would take it out
    // before settleGivenUp() runs.
    for (const QueuedWrite &write : view.givenUp) {
        if (m_sync.isInFile(write.key))
            add(write);
    }
    // A write put in the file during a wait is still listed after waitEnded(): keepAll may be
    // false by then, but its entry is there and stays as long as its job waits.
    for (const QueuedWrite &write : view.waiting) {
        if (write.fromFile || view.keepAll || m_sync.isInFile(write.key))
            add(write);
    }
    return wanted;
}

bool KeptWritesPolicy::isDue(const KeptWritesView &view) const
{
    return m_sync.inFileDiffersFrom(wanted(view));
}

void KeptWritesPolicy::settleGivenUp(int lockWaitMs)
{
    QList<GivenUpWrite> givenUp;
    {
        const QueueLock lock(m_queue);
        // Only copied here, since settling takes the file's mutex, which must not be taken inside
        // this lock. isKeepable() may write to the job, so it is asked while the lock is held.
        for (auto &[job, why] : m_queue.givenUp)
            givenUp << GivenUpWrite{{job.key, job.request, job.fromFile}, why, m_sync.isOn() && isKeepable(job)};
        m_queue.givenUp.clear();
    }
    settleGivenUp(std::move(givenUp), lockWaitMs);
}

void KeptWritesPolicy::settleGivenUp(QList<GivenUpWrite> givenUp, int lockWaitMs)
{
    QList<QPair<SqlRequest, QString>> kept;
    // In the file already: kept whatever becomes of the change.
    QList<QPair<SqlRequest, QString>> keptBefore;
    QList<QPair<SqlRequest, QString>> lost;
    QString why;
    // The lambda runs inside this call, even when no path is set, so the lists are filled whatever
    // settle() answers.
    const bool changed = m_sync.settle(
        [&] {
            QList<KeptWrite> keep;
            for (GivenUpWrite &given : givenUp) {
                QueuedWrite &write = given.write;
                if (given.keepable) {
                    if (write.key.isEmpty())
                        write.key = KeptWritesFile::newKey();
                    keep << KeptWrite{write.key, write.request};
                    // Those read from the file were kept already.
                    if (write.fromFile)
                        continue;
                    (m_sync.isInFile(write.key) ? keptBefore : kept) << qMakePair(write.request, given.why);
                } else {
                    lost << qMakePair(write.request, given.why);
                }
            }
            return keep;
        },
        &why, lockWaitMs);
    if (changed || !keptBefore.isEmpty()) {
        const QString &path = m_sync.path();
        // In the log, where it is looked for after the program has gone.
        const auto tellKept = [&path](const SqlRequest &request, const QString &givenUpBecause) {
            SqlQuery::warn(QStringLiteral("Database request kept for the next start in %1: %2, %3")
                               .arg(path, StoreWrites::describe(request), givenUpBecause));
        };
        for (const auto &[request, givenUpBecause] : std::as_const(keptBefore))
            tellKept(request, givenUpBecause);
        // Whether these are kept depends on the change: if it failed, they join the lost ones with
        // both reasons, and so this must come before the loop that names those.
        for (const auto &[request, givenUpBecause] : std::as_const(kept)) {
            if (why.isEmpty())
                tellKept(request, givenUpBecause);
            else
                lost << qMakePair(request, QStringLiteral("%1; it could not be kept in %2 (%3)")
                                               .arg(givenUpBecause, path, why));
        }
        // With new writes at stake, the reason is already in each one's own message; it is told
        // separately only when there were none.
        if (!why.isEmpty() && kept.isEmpty())
            SqlQuery::critical(
                QStringLiteral("The kept writes in %1 could not be brought up to date: %2").arg(path, why));
    }
    // What a quit gives up is lost: each is named, a finished task's row above all.
    for (const auto &[request, givenUpBecause] : std::as_const(lost))
        SqlQuery::critical(QStringLiteral("Database request dropped at quit: %1, %2")
                               .arg(StoreWrites::describe(request), givenUpBecause));
}

} // namespace cadmora
