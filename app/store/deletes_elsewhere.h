#pragma once

#include "app/store/request_bus.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

namespace cadmora {

// The tasks whose writes waited for another program's lock, deleted in the
// store meanwhile by another copy of this program that read them from the
// kept file: their writes store nothing of them, and they leave the lists.
// Looked for in the store's table of deleted ids while the writes wait,
// and, once a write is through, at a pace of its own while the kept file is
// there (that copy may store its delete after). Used by the store's worker
// alone.
class DeletesElsewhere
{
public:
    // Which of the tasks `requests` store the table of deleted ids on `db`
    // notes as deleted and were not found so before in this wait (SQLite's wait
    // `busyWaitMs` after the look).
    QStringList lookAmong(const QSqlDatabase &db, const QList<SqlRequest> &requests, int busyWaitMs);
    // The finished tasks the waiting `requests` store, but those found
    // deleted in this wait and those one of them deletes (this program's
    // own delete of a task that waits: its add then stores nothing).
    int finishedTasksAmong(const QList<const SqlRequest *> &requests) const;
    // The wait is over: what was found in it no longer counts.
    void waitEnded();

    // A write that waited is through: the tasks of `requests`, it and the
    // writes behind it, are watched. Those behind were in the kept file as
    // much, and may go through without a wait of their own.
    void watch(const QList<SqlRequest> &requests);
    // When the watched tasks are to be looked at; nothing when none is.
    std::optional<QDeadlineTimer> watchDue() const;
    // Whether that look is due now; it is then no longer.
    bool takeDueWatch();
    // Looks at them on `db`: those deleted now, no longer watched. They stay
    // watched while `goOn` (the kept file is there).
    QStringList lookAtWatched(const QSqlDatabase &db, bool goOn);

private:
    // Found deleted during this wait: not counted.
    QSet<QString> m_found;
    QSet<QString> m_watched;
    std::optional<QDeadlineTimer> m_watchDue;
};

} // namespace cadmora
