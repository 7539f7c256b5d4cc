#pragma once

#include <QSqlDatabase>
#include <QString>

namespace cadmora {

// What it takes to open another connection to the same store: read on the
// thread that owns the given connection, used on the thread that opens the
// new one (a connection belongs to the thread that opened it).
struct StoreConnectionSettings
{
    explicit StoreConnectionSettings(const QSqlDatabase &db);

    // Makes a connection of that name to the store, not opened yet
    // (WorkerConnection opens it); an invalid one without a database.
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

} // namespace cadmora
