/*
 * Names the task table and its columns and creates the table through the inherited query().
 */
#include "task_dao.h"

namespace cadmora {

const QString TaskDao::TABLE = QStringLiteral("tbl_task");

// The same twelve columns, in the same order, as in the CREATE TABLE text below; a column added to
// one list has to be added to the other.
const QStringList TaskDao::FIELDS = {
    QStringLiteral("id"),       QStringLiteral("url"),        QStringLiteral("isLive"),
    QStringLiteral("fileName"), QStringLiteral("saveFolder"), QStringLiteral("size"),
    QStringLiteral("isBinaryMerge"), QStringLiteral("isLiveRealTimeMerge"), QStringLiteral("command"),
    QStringLiteral("status"),   QStringLiteral("logFile"),    QStringLiteral("createTime")};

bool TaskDao::createTable()
{
    // SQL cannot bind a table name as a parameter, so the constant is spliced into the text.
    const QString sql = QStringLiteral("\n            CREATE TABLE IF NOT EXISTS ") + TABLE + QStringLiteral(
        "(\n"
        "                id CHAR(32) PRIMARY KEY,\n"
        "                url TEXT,\n"
        "                isLive INTEGER,\n"
        "                fileName TEXT,\n"
        "                saveFolder TEXT,\n"
        "                size TEXT,\n"
        "                isBinaryMerge INTEGER,\n"
        "                isLiveRealTimeMerge INTEGER,\n"
        "                command TEXT,\n"
        "                status INTEGER,\n"
        "                logFile TEXT,\n"
        "                createTime TEXT\n"
        "            )\n        ");
    return query().exec(sql);
}

} // namespace cadmora
