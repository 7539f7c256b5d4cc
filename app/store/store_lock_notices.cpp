/*
 * Turns a blocked write's wait into signals that are emitted on changes alone: isDue() and
 * firstDue() time the first notice, told() reports while the wait lasts, readEnded() and then
 * ended() close it.
 */
#include "store_lock_notices.h"

#include <utility>

namespace cadmora {

StoreLockNotices::StoreLockNotices(QObject *parent)
    : QObject(parent)
{
}

bool StoreLockNotices::isDue(const QElapsedTimer &waited) const
{
    return m_lockTold >= 0 || waited.elapsed() >= kStoreLockNoticeMs;
}

std::optional<QDeadlineTimer> StoreLockNotices::firstDue(const QElapsedTimer &waited) const
{
    if (m_lockTold >= 0)
        return std::nullopt;
    // After 500 ms the deadline is 1500 ms away; past 2000 ms it is clamped to 0, due at once, as
    // -1 would mean a deadline that never expires.
    return QDeadlineTimer(qMax(qint64(0), kStoreLockNoticeMs - waited.elapsed()));
}

bool StoreLockNotices::changes(bool listRead, int tasks) const
{
    return (listRead && !m_readTold) || tasks != m_lockTold;
}

void StoreLockNotices::told(bool listRead, int tasks)
{
    if (listRead && !m_readTold) {
        m_readTold = true;
        noteReadWait(true);
    }
    if (tasks == m_lockTold)
        return;
    m_lockTold = tasks;
    emit storeLockWaiting(tasks);
}

void StoreLockNotices::readEnded()
{
    if (std::exchange(m_readTold, false))
        noteReadWait(false);
}

void StoreLockNotices::ended()
{
    if (std::exchange(m_lockTold, -1) >= 0)
        emit storeLockEnded();
}

void StoreLockNotices::noteReadWait(bool waiting)
{
    QMutexLocker locker(&m_readMutex);
    const bool before = m_readsWaiting > 0;
    m_readsWaiting = qMax(0, m_readsWaiting + (waiting ? 1 : -1));
    // Going 0, 1, 2, 1, 0 the count emits twice: true at the first step, false at the last.
    if ((m_readsWaiting > 0) != before)
        emit storeReadWaiting(m_readsWaiting > 0);
}

} // namespace cadmora
