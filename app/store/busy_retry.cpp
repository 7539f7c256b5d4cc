#include "busy_retry.h"

#include <QtGlobal>

namespace cadmora {

BusyRetry::BusyRetry(int busyWaitMs, int firstPauseMs, int longestPauseMs, int peeks)
    : m_busyWaitMs(busyWaitMs)
    , m_firstPauseMs(firstPauseMs)
    , m_longestPauseMs(longestPauseMs)
    , m_peeks(peeks)
    , m_pauseMs(firstPauseMs)
{
}

BusyRetry BusyRetry::forWrites()
{
    return BusyRetry(kStoreBusyWaitMs, kStoreRetryPauseMs, kStoreLongestRetryPauseMs, kStorePeekMisses);
}

BusyRetry BusyRetry::forReads()
{
    return BusyRetry(kStoreRetryPauseMs, kStoreRetryPauseMs, kStoreRetryPauseMs, 0);
}

int BusyRetry::busyWaitWithin(const QDeadlineTimer &limit) const
{
    if (limit.isForever())
        return m_busyWaitMs;
    if (limit.hasExpired())
        return 0;
    return int(qBound(qint64(1), limit.remainingTime(), qint64(m_busyWaitMs)));
}

void BusyRetry::paused(bool byPeek)
{
    // A lock that peeks keep finding gone but the write does not (another
    // program's reader in a store without a write-ahead log) is waited out
    // by the pauses alone.
    if (byPeek)
        ++m_misses;
    ++m_tries;
    m_pauseMs = qMin(m_pauseMs * 2, m_longestPauseMs);
}

QString BusyRetry::waitEntry(const QString &what, qint64 waitedMs, const QString &reason, const QString &end) const
{
    return QStringLiteral("%1 waited %2 s for another program's lock on the store (%3), %4 tries: %5")
        .arg(what, QString::number(waitedMs / 1000.0, 'f', 1), reason)
        .arg(m_tries)
        .arg(end);
}

} // namespace cadmora
