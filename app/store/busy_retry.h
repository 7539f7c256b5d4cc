#pragma once

#include <QDeadlineTimer>
#include <QString>

namespace cadmora {

// A store that is busy or locked (another program writes to it) is waited
// for, request by request in their order: each try lets SQLite wait this long
// for the lock, short, so that a write refused for a lock is in the kept file
// at once, and so is a task that finishes meanwhile (SQLite's wait is woken
// by no new request). A refused try is followed by a pause of the second
// figure, doubled at each further refusal up to the third, so that a long
// lock fills the store's log slowly. A quit keeps to its own time limit
// (shutdown).
inline constexpr int kStoreBusyWaitMs = 100;
inline constexpr int kStoreRetryPauseMs = 250;
inline constexpr int kStoreLongestRetryPauseMs = 10000;
// How often a pause peeks whether the lock has gone: the write is tried
// again soon after it goes, and no peek is written to the log. After this
// many peeks that found it gone while the write was refused again, the
// pauses of that write go without peeks.
inline constexpr int kStorePeekMs = 100;
inline constexpr int kStorePeekMisses = 3;

// How one operation that the store refuses for a lock is tried again, by the
// writer and the list reader alike: how long SQLite waits for the lock at
// each try, the pause before the next try, and whether that pause peeks for
// the lock's end.
class BusyRetry
{
public:
    // The writer's: short tries (kStoreBusyWaitMs); pauses from
    // kStoreRetryPauseMs, doubled up to kStoreLongestRetryPauseMs, that peek
    // every kStorePeekMs until kStorePeekMisses peeks found the lock gone
    // while the write was refused again.
    static BusyRetry forWrites();
    // The reader's: tries and pauses of kStoreRetryPauseMs, the same each
    // time and without peeks, so that a refusal is told and a stop is not
    // held up.
    static BusyRetry forReads();

    // SQLite's wait at each try.
    int busyWaitMs() const { return m_busyWaitMs; }
    // The same within a quit's time limit (forever: none): cut to the time
    // left, 0 once it is up.
    int busyWaitWithin(const QDeadlineTimer &limit) const;
    // The pause before the next try. A quit has a time limit of its own: it
    // ends a long pause, and then the pauses stay short.
    int pauseMs(bool quitting = false) const { return quitting ? m_firstPauseMs : m_pauseMs; }
    // Whether that pause peeks for the lock's end.
    bool peeks() const { return m_misses < m_peeks; }
    // The pause went by; `byPeek`: a peek that found the lock gone ended it
    // (and the try after it may be refused all the same).
    void paused(bool byPeek);
    // The tries so far: one more than the pauses gone by.
    int tries() const { return m_tries; }
    // The one entry the log keeps of a wait, once it is over (a refusal of
    // each try would fill the log with the same words): `what` waited
    // `waitedMs` for a lock, refused for `reason` (SQLite's words), over
    // tries(), and how it ended, `end`.
    QString waitEntry(const QString &what, qint64 waitedMs, const QString &reason, const QString &end) const;

private:
    BusyRetry(int busyWaitMs, int firstPauseMs, int longestPauseMs, int peeks);

    int m_busyWaitMs;
    int m_firstPauseMs;
    int m_longestPauseMs;
    int m_peeks;
    int m_pauseMs;
    int m_misses = 0;
    int m_tries = 1;
};

} // namespace cadmora
