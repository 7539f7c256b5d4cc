#pragma once

#include <QString>

namespace cadmora {

// Opens the application's one SQLite connection at start-up and makes sure
// the task table exists.
class DBInitializer
{
public:
    static inline const QString CONNECTION_NAME = QStringLiteral("main");
    // The database file: DB_PATH() of the data folder.
    static QString CACHE_FILE();

    // Registers and opens the connection CONNECTION_NAME, then creates the
    // task table when it is missing. On failure to open, writes "Database
    // connection failed" to the "database" log and answers false, so that the
    // program can end before any window.
    static bool init();
};

} // namespace cadmora
