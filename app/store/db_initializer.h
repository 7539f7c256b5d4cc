#pragma once

#include <QString>

class QSqlDatabase;

namespace cadmora {

// Opens the application's one SQLite connection at start-up and makes sure
// the task table exists.
class DBInitializer
{
public:
    static inline const QString CONNECTION_NAME = QStringLiteral("main");
    // The store file: DB_PATH() of the data folder.
    static QString STORE_FILE();

    // Registers and opens the connection CONNECTION_NAME, checks that the file
    // is a valid database file, creates the task table when it is missing and
    // checks that the file can be written. On any failure, writes "Database
    // connection failed" to the "database" log, leaves the connection closed
    // and answers false, so that the program can end before any window;
    // errorString, when given, then receives the reason in words a user can
    // read.
    static bool init(QString *errorString = nullptr);

    // Per-connection settings of an open connection: the syncing that suits
    // the file's journal mode (init puts the store in WAL mode).
    static void tuneConnection(const QSqlDatabase &db);
};

} // namespace cadmora
