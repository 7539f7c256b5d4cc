/*
 * Copies a connection's settings into plain values, from which open() registers a second
 * connection without touching the QSqlDatabase they came from.
 */
#include "connection_settings.h"

namespace cadmora {

StoreConnectionSettings::StoreConnectionSettings(const QSqlDatabase &db)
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

QSqlDatabase StoreConnectionSettings::open(const QString &name) const
{
    if (!valid)
        return QSqlDatabase();
    // addDatabase replaces a connection already registered under this name, so the name must not
    // belong to one still in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(databaseName);
    db.setUserName(userName);
    db.setPassword(password);
    db.setHostName(hostName);
    db.setConnectOptions(connectOptions);
    db.setPort(port);
    return db;
}

} // namespace cadmora
