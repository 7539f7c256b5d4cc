#include "sql_query.h"

#include "app/common/logger.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>

namespace cadmora {

namespace {

// Set on a connection's driver: its owner waits out a lock and tells of it.
constexpr const char *kLocksWaitedOut = "cadmoraLocksWaitedOut";
// The store's log is "cache" on disk (cache.log) and in the console's notes,
// as it always was: users' reports name it so.
constexpr const char *kStoreLogName = "cache";

} // namespace

SqlQuery::SqlQuery(const QSqlDatabase &db)
    : QSqlQuery(db)
{
}

Logger &SqlQuery::logger()
{
    static const std::shared_ptr<Logger> storeLog = Logger::get(QString::fromLatin1(kStoreLogName));
    return *storeLog;
}

bool SqlQuery::exec(const QString &query)
{
    const bool success = query.isEmpty() ? QSqlQuery::exec() : QSqlQuery::exec(query);
    return check(success);
}

bool SqlQuery::check(bool success)
{
    if (success)
        return true;
    QSqlError error = lastError();
    // On a connection that is not open a statement fails without an error of
    // its own: the connection's tells why (the file could not be opened).
    if (!error.isValid())
        error = connectionError();
    if (error.isValid() && error.type() != QSqlError::NoError) {
        m_failure = error;
        if (isBusy(error) && driver() && driver()->property(kLocksWaitedOut).toBool())
            return false;
        const QString entry = QLatin1Char('"') + error.text() + QStringLiteral("\" for query \"")
            + lastBoundQuery() + QLatin1Char('"');
        // The result still tells the caller.
        if (const std::optional<QString> why = toLog(&Logger::error, entry))
            qCritical().noquote() << entry << "(cache log unavailable:" << *why << ")";
    }
    return false;
}

std::optional<QString> SqlQuery::toLog(void (Logger::*write)(const QString &), const QString &entry)
{
    try {
        (logger().*write)(entry);
    } catch (const std::exception &e) {
        // The log folder may be unwritable.
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

void SqlQuery::note(const QString &entry)
{
    qInfo().noquote() << entry;
    if (const std::optional<QString> why = toLog(&Logger::info, entry))
        qInfo().noquote() << "(cache log unavailable:" << *why << ")";
}

void SqlQuery::warn(const QString &entry)
{
    if (const std::optional<QString> why = toLog(&Logger::warning, entry))
        qWarning().noquote() << entry << "(cache log unavailable:" << *why << ")";
}

void SqlQuery::critical(const QString &entry)
{
    qCritical().noquote() << entry;
    if (const std::optional<QString> why = toLog(&Logger::error, entry))
        qCritical().noquote() << "(cache log unavailable:" << *why << ")";
}

void SqlQuery::setLocksWaitedOut(const QSqlDatabase &db)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(kLocksWaitedOut, true);
}

QSqlError SqlQuery::connectionError() const
{
    const QSqlDriver *connection = driver();
    if (connection && connection->isOpen() && !connection->isOpenError())
        return QSqlError();
    const QSqlError error = connection ? connection->lastError() : QSqlError();
    return error.isValid() ? error
                           : QSqlError(QString(), QStringLiteral("the database is not open"), QSqlError::ConnectionError);
}

void SqlQuery::noteFailure(const QSqlError &error)
{
    if (error.isValid() && error.type() != QSqlError::NoError)
        m_failure = error;
}

bool SqlQuery::isBusy(const QSqlError &error)
{
    // SQLITE_BUSY and SQLITE_LOCKED, also as extended codes.
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    return isNumber && (code == 5 || code == 6);
}

QString SqlQuery::reasonOf(const QSqlError &error)
{
    if (!error.isValid())
        return QString();
    return !error.databaseText().isEmpty() ? error.databaseText() : error.driverText();
}

QString SqlQuery::lastBoundQuery() const
{
    return lastQuery();
}

} // namespace cadmora
