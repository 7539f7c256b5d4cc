#pragma once

#include <QSqlDatabase>
#include <QString>

namespace cadmora {

// What it takes to open another connection to the same database: read on the
// thread that owns the given connection, used on the thread that opens the
// new one (a connection belongs to the thread that opened it).
struct DatabaseConnectionSettings
{
    explicit DatabaseConnectionSettings(const QSqlDatabase &db);

    // Opens a connection of that name with the settings every connection of
    // the database threads gets (openWorkerConnection); an invalid one
    // without a database.
    QSqlDatabase open(const QString &name) const;

    bool valid;
    QString driver;
    QString databaseName;
    QString userName;
    QString password;
    QString hostName;
    QString connectOptions;
    int port;
};

// How long SQLite waits for another connection's lock before it refuses.
void setBusyWait(const QSqlDatabase &db, int ms);

// Opens a database thread's connection with the settings every connection
// gets, and lets SQLite wait `busyWaitMs` for a lock; a failure is logged and
// leaves the connection closed.
void openWorkerConnection(QSqlDatabase &db, int busyWaitMs);

} // namespace cadmora
