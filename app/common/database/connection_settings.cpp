#include "connection_settings.h"

#include "app/common/database/db_initializer.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace cadmora {

DatabaseConnectionSettings::DatabaseConnectionSettings(const QSqlDatabase &db)
    : valid(db.isValid())
    , driver(db.driverName())
    , databaseName(db.databaseName())
    , userName(db.userName())
    , password(db.password())
    , hostName(db.hostName())
    , connectOptions(db.connectOptions())
    , port(db.port())
{
}

QSqlDatabase DatabaseConnectionSettings::open(const QString &name) const
{
    if (!valid)
        return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(databaseName);
    db.setUserName(userName);
    db.setPassword(password);
    db.setHostName(hostName);
    db.setConnectOptions(connectOptions);
    db.setPort(port);
    return db;
}

void setBusyWait(const QSqlDatabase &db, int ms)
{
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
}

void openWorkerConnection(QSqlDatabase &db, int busyWaitMs)
{
    if (!db.open()) {
        qCritical().noquote() << "The database thread could not open its connection:" << db.lastError().text();
        return;
    }
    // The thread waits for a busy store itself, try by try, so that a quit
    // can cut the waiting short; from the first statement on.
    setBusyWait(db, busyWaitMs);
    DBInitializer::tuneConnection(db);
}

} // namespace cadmora
