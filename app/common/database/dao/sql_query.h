#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace cadmora {

class Logger;

// A QSqlQuery whose executions are checked: a failed statement is written to
// the "cache" log with its text (placeholders, never the bound values).
class SqlQuery : public QSqlQuery
{
public:
    // On `db`, or on the default connection when `db` is invalid.
    explicit SqlQuery(const QSqlDatabase &db = QSqlDatabase());

    // Runs `query` directly, or the prepared statement when it is empty.
    bool exec(const QString &query = QString());
    bool check(bool success);
    QString lastBoundQuery() const;

    static Logger &logger();
};

} // namespace cadmora
