#pragma once

#include "app/store/kept_writes/kept_write.h"
#include "app/store/store_queue.h"

#include <QList>
#include <QString>

namespace cadmora {

class KeptWritesSync;
class QueueLock;

// A keepable write of the requests' queue, with its key in the kept file.
struct QueuedWrite
{
    QString key;
    SqlRequest request;
    // Read from the kept file.
    bool fromFile = false;
};

// The requests' queue as the kept file is decided from: of its keepable
// writes, those that may be wanted there.
struct KeptWritesView
{
    // Given up at the quit's limit: kept once the worker has ended, until
    // then left where they are.
    QList<QueuedWrite> givenUp;
    // The write served, then those queued, in their order.
    QList<QueuedWrite> waiting;
    // Every waiting write goes in the file (a lock was met, a quit began).
    bool keepAll = false;
};

// A request the quit's limit gave up, with why.
struct GivenUpWrite
{
    QueuedWrite write;
    QString why;
    // Whether it can be kept: writes are kept in a file, and this one can be.
    bool keepable = false;
};

// What this program keeps in the file of kept writes, decided from a view
// of the store's queue and what the file holds (KeptWritesSync): the writes
// read from it that have not gone through, those refused again, those in it
// that a quit gave up, and the waiting writes once they are kept (from a
// refusal for a lock, or a quit, on); the file brought to that; its read,
// whose writes go first in the queue; and, at the end, what the quit gave
// up, kept or named in the log.
class KeptWritesPolicy
{
public:
    KeptWritesPolicy(KeptWritesSync &sync, StoreQueue &queue);

    // A write was refused for a lock: what waits is kept from now on, until
    // the wait ends.
    void keepWhatWaits(const QueueLock &) { m_keepWaiting = true; }
    void waitEnded(const QueueLock &) { m_keepWaiting = false; }
    // A quit has begun: every waiting write goes in the file from now on.
    void keepAtQuit(const QueueLock &) { m_quitKeeps = true; }
    bool keepsAtQuit(const QueueLock &) const { return m_quitKeeps; }
    // Whether the waiting writes go in the file.
    bool keepsWaiting(const QueueLock &) const { return m_keepWaiting || m_quitKeeps; }

    // Whether the job's write can be kept; asked once.
    static bool isKeepable(RequestJob &job);
    // The queue as the file is decided from, every waiting write wanted
    // there with `all`; keys are given here.
    KeptWritesView viewOfQueue(const QueueLock &lock, bool all);
    // What this program wants in the file now, in its order; takes the
    // queue's lock.
    QList<KeptWrite> wantedInFile(bool all);
    // Whether the file holds other than wantedInFile(false).
    bool isFileDue(const QueueLock &lock);
    // The same after a job: the entries of the writes through leave the
    // file together, once the next job is not one of them.
    bool isFileDueAfterJob(const QueueLock &lock);
    // The same in a write's pause, while the waiting writes go there.
    bool isFileDueInWait(const QueueLock &lock) { return keepsWaiting(lock) && isFileDue(lock); }
    // Brings this program's entries in the file to what it wants, as
    // KeptWritesSync::bringUpToDate (a change of the file: not under the
    // queue's lock).
    void syncFile(bool all, int lockWaitMs, int ownChangeWaitMs = 0);
    // On the worker: reads the file and queues its writes first, before the
    // requests that came meanwhile, in their order; nothing while another
    // copy holds its lock (read again later). Takes the queue's lock.
    void readFile();

    // Whether the file can be out of date at all: entries of this program
    // are in it, or the waiting writes go there (`keepAll`). When not, the
    // queue need not be looked at.
    bool mayBeDue(bool keepAll) const;
    // What is wanted in the file, in its order.
    QList<KeptWrite> wanted(const KeptWritesView &view) const;
    // Whether the file holds other than that.
    bool isDue(const KeptWritesView &view) const;

    // At the end, once the worker is done: what the queue gave up is kept
    // in the file (with the writes kept again), or named in the log with
    // why; a lock of another copy is waited for up to `lockWaitMs`. Takes
    // the queue's lock.
    void settleGivenUp(int lockWaitMs);
    void settleGivenUp(QList<GivenUpWrite> givenUp, int lockWaitMs);

private:
    KeptWritesSync &m_sync;
    StoreQueue &m_queue;
    // The waiting writes go in the file: a write met a lock.
    bool m_keepWaiting = false;
    // A quit has begun.
    bool m_quitKeeps = false;
    // The file has been read once: what a later read brings is late.
    bool m_readTried = false;
};

} // namespace cadmora
