#pragma once

#include "app/store/store_queue.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QScopeGuard>

#include <utility>

namespace cadmora {

// The lock of the store's queue (StoreQueue::mutex), held while this object
// lives. It is taken this way alone, and these are its rules:
// - It guards the queue (its jobs and their keys, the job served, those
//   given up), the store thread's own state (whether it has started or
//   stops, the quit's limit, what the quit dropped, the worker's
//   connection) and the moments the kept-writes policy knows (a wait, a
//   quit). They are read and changed only while it is held; a function that
//   needs it held takes a QueueLock.
// - It is held for nothing else. What may wait or call out runs without it
//   (without()): a statement on the store (SQLite waits for another
//   program's lock, and the window's thread takes this lock to queue a
//   request), a change of the kept file (it waits for another copy's lock),
//   a signal (a receiver on the same thread may make a request), and
//   whatever takes this lock itself, which is not taken twice.
// - A change of the kept file (KeptWritesSync) decides what it wants under
//   this lock: this lock is taken inside that change, never the other way
//   round. The locks of the kept file's state and of the reader are taken
//   inside this one, last.
// - What was read under it may have changed once it was let go (without(),
//   waitForWake()): it is read again after.
class QueueLock
{
public:
    explicit QueueLock(StoreQueue &queue);
    Q_DISABLE_COPY_MOVE(QueueLock)

    // Runs `call` with the lock let go, and holds it again once `call` has
    // returned (or thrown); answers what `call` answers.
    template <typename Call>
    decltype(auto) without(Call &&call)
    {
        m_locker.unlock();
        const auto again = qScopeGuard([this] { m_locker.relock(); });
        return std::forward<Call>(call)();
    }

    // Lets the lock go until the queue is woken (StoreQueue::wakeUp) or
    // `until` is up; held again on return.
    void waitForWake(QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));

private:
    StoreQueue &m_queue;
    QMutexLocker<QMutex> m_locker;
};

} // namespace cadmora
