#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace cadmora {

class Logger;

// A QSqlQuery whose executions are checked: a failed statement is written to
// the store's log (cache.log) with its text (placeholders, never the bound values), and
// its error is kept until clearFailure(), so that an operation of several
// statements can tell why it failed.
class SqlQuery : public QSqlQuery
{
public:
    // On `db`, or on the default connection when `db` is invalid.
    explicit SqlQuery(const QSqlDatabase &db = QSqlDatabase());

    // Runs `query` directly, or the prepared statement when it is empty.
    bool exec(const QString &query = QString());
    bool check(bool success);
    QString lastBoundQuery() const;

    // The driver's error of the last statement that failed since
    // clearFailure(); no error when none did.
    QSqlError failure() const { return m_failure; }
    void clearFailure() { m_failure = QSqlError(); }
    // Keeps an error met beside the query (a commit on its connection).
    void noteFailure(const QSqlError &error);

    // Whether the store was busy or locked by another connection: the same
    // statement may go through later, unlike on a full disk or a read-only file.
    static bool isBusy(const QSqlError &error);
    // Why the store refused: SQLite's own words, or the driver's where SQLite
    // gave none; empty for no error.
    static QString reasonOf(const QSqlError &error);

    static Logger &logger();
    // Writes `entry` to the store's log as a note, and to the console: what
    // the next start does with what a quit kept is read in the log.
    static void note(const QString &entry);
    // Writes `entry` to the store's log as a warning; where that log cannot
    // be written, to standard error.
    static void warn(const QString &entry);
    // Writes `entry` to the store's log as an error, and to the console as
    // a critical message: what a quit loses is looked for in the log once
    // the program has gone.
    static void critical(const QString &entry);

    // The owner of the connection `db` tries a statement refused for a lock
    // again and tells of the whole wait itself (BusyRetry::waitEntry): such a
    // refusal on it is kept, not written to the log one by one.
    static void setLocksWaitedOut(const QSqlDatabase &db);

private:
    // Writes `entry` to the store's log with `write`; answers why it could
    // not, nothing once written.
    static std::optional<QString> toLog(void (Logger::*write)(const QString &), const QString &entry);
    // Why the connection cannot run statements; no error while it is open.
    QSqlError connectionError() const;

    QSqlError m_failure;
};

} // namespace cadmora
