#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>

#include <optional>

namespace cadmora {

// How long a write waits for another program's lock before the user is told.
inline constexpr int kStoreLockNoticeMs = 2000;

// What the user is told of a wait for another program's lock on the store:
// the number of finished tasks that wait, once a write has waited
// kStoreLockNoticeMs, and again when it changes; the end of that wait; and
// whether any read of the task lists waits, counted over the worker and the
// reader. The write's wait is the worker's alone; told(), ended() and
// readEnded() emit, and so are called without the queue's lock (QueueLock);
// the reads' count has a lock of its own.
class StoreLockNotices : public QObject
{
    Q_OBJECT

public:
    explicit StoreLockNotices(QObject *parent = nullptr);

    // Whether a write that has waited that long is to be told of, or is.
    bool isDue(const QElapsedTimer &waited) const;
    // When a write waiting since then is first to be told of; nothing once
    // it is.
    std::optional<QDeadlineTimer> firstDue(const QElapsedTimer &waited) const;
    // Whether told(`listRead`, `tasks`) would say anything.
    bool changes(bool listRead, int tasks) const;
    // The write that waits (a read of the lists when `listRead`) holds
    // `tasks` finished tasks with those behind it: storeLockWaiting when the
    // number is new, and the read counted as waiting once.
    void told(bool listRead, int tasks);
    // The write that waited is through, or given up: the read it was leaves
    // the count. Then ended() says storeLockEnded, if the wait was told.
    void readEnded();
    void ended();

    // One read more (`waiting`) or less waits for the store, on any thread;
    // storeReadWaiting when whether any does changes.
    void noteReadWait(bool waiting);

signals:
    // As DatabaseThread's signals of the same names.
    void storeLockWaiting(int tasks);
    void storeLockEnded();
    void storeReadWaiting(bool waiting);

private:
    // The number of waiting tasks last told of; -1 while nothing was told.
    int m_lockTold = -1;
    // The write that waits is a list read, counted among the reads.
    bool m_readTold = false;
    // Said in the order of the changes, whichever thread makes them; nobody
    // who is told takes this lock.
    QMutex m_readMutex;
    int m_readsWaiting = 0;
};

} // namespace cadmora
