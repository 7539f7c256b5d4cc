#pragma once

// What the store holds, read as another program reads it: over a connection
// of the test's own to the store's file, opened for the one read, so that
// what is committed there is all that counts.

#include "app/common/setting.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace testsupport {

// The first value the query answers, `binds` filling its placeholders in
// order; no value when there is no row, it is NULL or the file cannot be read.
inline QVariant storedValue(const QString &select, const QVariantList &binds = {},
                            const QString &path = cadmora::DB_PATH())
{
    const QString name = QStringLiteral("stored-rows");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(select);
            for (const QVariant &bind : binds)
                query.addBindValue(bind);
            if (query.exec() && query.next() && !query.isNull(0))
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// The number the query answers; -1 for none.
inline int storedNumber(const QString &select, const QVariantList &binds = {})
{
    const QVariant value = storedValue(select, binds);
    return value.isValid() ? value.toInt() : -1;
}

// The text the query answers; null for none.
inline QString storedText(const QString &select, const QVariantList &binds = {})
{
    return storedValue(select, binds).toString();
}

// The status stored for the task; -1 when there is no row.
inline int storedStatus(const QString &id)
{
    return storedNumber(QStringLiteral("SELECT status FROM tbl_task WHERE id = ?"), {id});
}

// The number of stored tasks in the store at `path`; -1 when it cannot be read.
inline int storedRows(const QString &path = cadmora::DB_PATH())
{
    const QVariant rows = storedValue(QStringLiteral("SELECT COUNT(*) FROM tbl_task"), {}, path);
    return rows.isValid() ? rows.toInt() : -1;
}

} // namespace testsupport
