#include "worker_connection.h"

#include "app/store/connection_settings.h"
#include "app/store/dao/sql_query.h"
#include "app/store/db_initializer.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace cadmora {

void setBusyWait(const QSqlDatabase &db, int ms)
{
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
}

WorkerConnection::WorkerConnection(QString baseName, int busyWaitMs)
    : m_baseName(std::move(baseName))
    , m_busyWaitMs(busyWaitMs)
{
}

WorkerConnection::~WorkerConnection()
{
    drop();
}

void WorkerConnection::cloneOf(const QString &sourceName)
{
    if (!QSqlDatabase::contains(sourceName))
        return;
    drop();
    m_name = m_baseName;
    m_db = QSqlDatabase::cloneDatabase(sourceName, m_name);
    open(m_db);
}

void WorkerConnection::switchTo(const StoreConnectionSettings *settings,
                                const std::function<void(const QSqlDatabase &)> &repoint)
{
    const QString name = QStringLiteral("%1-%2").arg(m_baseName).arg(++m_opened);
    QSqlDatabase next = settings ? settings->open(name) : QSqlDatabase();
    if (next.isValid())
        open(next);
    repoint(next);
    drop();
    m_db = next;
    m_name = name;
}

void WorkerConnection::reopen()
{
    m_db.close();
    open(m_db);
}

void WorkerConnection::open(QSqlDatabase &db)
{
    if (!db.open()) {
        // Tried again at each request: said once, not at each try.
        const QString why = db.lastError().text();
        if (std::exchange(m_openFailure, why) != std::optional<QString>(why))
            SqlQuery::critical(QStringLiteral("The database thread could not open its connection: ") + why);
        return;
    }
    m_openFailure.reset();
    // The thread waits for a busy store itself, try by try, so that a quit
    // can cut the waiting short; from the first statement on. It tells of
    // each wait once, as a whole.
    setBusyWait(db, m_busyWaitMs);
    SqlQuery::setLocksWaitedOut(db);
    DBInitializer::tuneConnection(db);
}

void WorkerConnection::drop()
{
    m_db.close();
    m_db = QSqlDatabase();
    if (!m_name.isEmpty())
        QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

} // namespace cadmora
