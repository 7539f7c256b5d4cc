#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace cadmora {

struct StoreConnectionSettings;

// How long SQLite waits for another connection's lock before it refuses.
void setBusyWait(const QSqlDatabase &db, int ms);

// A store thread's own connection, made, used and dropped on that thread:
// a connection belongs to the thread that opened it, and so do the queries
// made on it. Each one it opens has a name of its own and what every
// connection of the store threads gets: SQLite's wait for a lock
// (`busyWaitMs`, BusyRetry) from the first statement on, its refusals for a
// lock left to the thread to tell as one wait (SqlQuery::setLocksWaitedOut),
// and the store's tuning; one that cannot be opened is logged, once while
// it fails for the same reason, and stays closed. The one it
// holds at the end is closed and removed then, so what holds queries on it
// must be gone before.
class WorkerConnection
{
public:
    WorkerConnection(QString baseName, int busyWaitMs);
    ~WorkerConnection();
    WorkerConnection(const WorkerConnection &) = delete;
    WorkerConnection &operator=(const WorkerConnection &) = delete;

    // Invalid until one is made; the same object throughout.
    const QSqlDatabase &database() const { return m_db; }

    // Opens a clone of the connection `sourceName` under the base name, when
    // there is such a connection.
    void cloneOf(const QString &sourceName);
    // Opens one to the store `settings` name (none: an invalid
    // connection) in place of the one it holds: `repoint` is given the new
    // one before the old one closes, so that the queries on the old go first.
    void switchTo(const StoreConnectionSettings *settings,
                  const std::function<void(const QSqlDatabase &)> &repoint);
    // Closes it and opens it anew: the file may have been mended meanwhile.
    void reopen();

private:
    void open(QSqlDatabase &db);
    void drop();

    QString m_baseName;
    int m_busyWaitMs;
    int m_opened = 0;
    QString m_name;
    QSqlDatabase m_db;
    std::optional<QString> m_openFailure; // the last one logged; none once one opens
};

} // namespace cadmora
