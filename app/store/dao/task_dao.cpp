#include "task_dao.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace cadmora {

const QString TaskDao::TABLE = QStringLiteral("tbl_task");

const QStringList TaskDao::FIELDS = {
    QStringLiteral("id"),       QStringLiteral("url"),        QStringLiteral("isLive"),
    QStringLiteral("fileName"), QStringLiteral("saveFolder"), QStringLiteral("size"),
    QStringLiteral("isBinaryMerge"), QStringLiteral("isLiveRealTimeMerge"), QStringLiteral("command"),
    QStringLiteral("status"),   QStringLiteral("logFile"),    QStringLiteral("createTime")};

const QString TaskDao::FOLDER_TABLE = QStringLiteral("tbl_task_folder");

const QString TaskDao::DELETED_TABLE = QStringLiteral("tbl_task_deleted");

namespace {

QString createDeletedTable()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + TaskDao::DELETED_TABLE
        + QStringLiteral("(id CHAR(32) PRIMARY KEY)");
}

} // namespace

const QString TaskDao::FOLDER_FIELD = QStringLiteral("ownsTmpFolder");

const QString TaskDao::FOLDER_MARK_FIELD = QStringLiteral("tmpFolderMark");

const QString TaskDao::VIDEO_MARK_FIELD = QStringLiteral("videoMark");

const QString TaskDao::LIVE_KNOWN_FIELD = QStringLiteral("liveKnown");

bool TaskDao::createTable()
{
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
    const bool created = query().exec(sql);
    if (query().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + FOLDER_TABLE
                     + QStringLiteral("(id CHAR(32) PRIMARY KEY, ") + FOLDER_FIELD + QStringLiteral(" INTEGER, ")
                     + FOLDER_MARK_FIELD + QStringLiteral(" TEXT, ") + VIDEO_MARK_FIELD + QStringLiteral(" TEXT, ")
                     + LIVE_KNOWN_FIELD + QStringLiteral(" INTEGER)")))
        addFolderColumns();
    query().exec(createDeletedTable());
    // Only speeds up the lists' paging: a table that cannot take it still works.
    query().exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + TABLE + QStringLiteral("_status_createTime ON ")
                 + TABLE + QStringLiteral(" (status, createTime)"));
    query().finish();
    return created;
}

bool TaskDao::storeFolderOwnership(const QVariant &id, bool owns, const QString &mark, const QString &videoMark,
                                   bool liveKnown)
{
    const auto text = [](const QString &value) { return value.isEmpty() ? QVariant() : QVariant(value); };
    SqlQuery &q = query();
    // The columns added later, each with its value; only an entry that needs
    // one writes it. An untold kind is 0, a told one no value, as in every
    // entry written before the column was there.
    QList<QPair<QString, QVariant>> later;
    if (!videoMark.isEmpty())
        later.append({VIDEO_MARK_FIELD, videoMark});
    if (!liveKnown)
        later.append({LIVE_KNOWN_FIELD, 0});
    if (!later.isEmpty()) {
        QString columns;
        for (const auto &[column, value] : std::as_const(later))
            columns += QStringLiteral(", ") + column;
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO ") + FOLDER_TABLE + QStringLiteral(" (id, ") + FOLDER_FIELD
                  + QStringLiteral(", ") + FOLDER_MARK_FIELD + columns + QStringLiteral(") SELECT id, ?, ?")
                  + QStringLiteral(", ?").repeated(later.size()) + QStringLiteral(" FROM ") + TABLE
                  + QStringLiteral(" WHERE id = ?"));
        q.addBindValue(owns ? 1 : 0);
        q.addBindValue(owns ? text(mark) : QVariant());
        for (const auto &[column, value] : std::as_const(later))
            q.addBindValue(value);
        q.addBindValue(id);
        const bool ran = q.exec();
        const QSqlError error = q.lastError();
        q.finish();
        if (ran || SqlQuery::isBusy(error))
            return ran;
        // A folder table that could not be given these columns (another
        // program held the lock at the start) keeps the ownership as before:
        // the video is then told by its birth time. A task whose kind it
        // cannot keep as untold, which may have recorded, keeps neither its
        // folder nor its video: both then stay when it goes, and a Restart
        // takes over neither.
        if (!liveKnown)
            owns = false;
    }
    if (owns) {
        // Only for a stored row, so that no entry comes before its task.
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO ") + FOLDER_TABLE + QStringLiteral(" (id, ") + FOLDER_FIELD
                  + QStringLiteral(", ") + FOLDER_MARK_FIELD + QStringLiteral(") SELECT id, 1, ? FROM ") + TABLE
                  + QStringLiteral(" WHERE id = ?"));
        q.addBindValue(text(mark));
    } else {
        q.prepare(QStringLiteral("DELETE FROM ") + FOLDER_TABLE + QStringLiteral(" WHERE id = ?"));
    }
    q.addBindValue(id);
    const bool ran = q.exec();
    q.finish();
    // Without the folder table (not made at the start: another program held
    // the lock) no task owns a folder, so there is nothing to release.
    return ran || (!owns && !hasFolderTable());
}

bool TaskDao::storeFolderRelease(const QVariant &id)
{
    // The video's mark stays: the task still owns its video. So does an
    // untold kind.
    SqlQuery &q = query();
    q.prepare(QStringLiteral("UPDATE ") + FOLDER_TABLE + QStringLiteral(" SET ") + FOLDER_FIELD
              + QStringLiteral(" = 0, ") + FOLDER_MARK_FIELD + QStringLiteral(" = NULL WHERE id = ?"));
    q.addBindValue(id);
    bool ran = q.exec();
    if (ran) {
        q.prepare(QStringLiteral("DELETE FROM ") + FOLDER_TABLE + QStringLiteral(" WHERE id = ? AND ")
                  + VIDEO_MARK_FIELD + QStringLiteral(" IS NULL AND ") + LIVE_KNOWN_FIELD + QStringLiteral(" IS NULL"));
        q.addBindValue(id);
        q.exec();
    }
    q.finish();
    return ran || !hasFolderTable();
}

bool TaskDao::hasFolderTable()
{
    SqlQuery &q = query();
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(FOLDER_TABLE);
    // A statement that fails tells nothing: the table counts as there.
    const bool found = !q.exec() || q.next();
    q.finish();
    return found;
}

std::optional<QSet<QString>> TaskDao::deletedAmong(const QSqlDatabase &db, const QStringList &ids)
{
    QSet<QString> deleted;
    QSqlQuery look(db);
    for (qsizetype from = 0; from < ids.size(); from += kValuesPerStatement) {
        const QStringList chunk = ids.mid(from, kValuesPerStatement);
        if (!look.prepare(QStringLiteral("SELECT id FROM %1 WHERE id IN (%2)")
                              .arg(DELETED_TABLE, placeholders(chunk.size()))))
            return std::nullopt;
        for (const QString &id : chunk)
            look.addBindValue(id);
        if (!look.exec())
            return std::nullopt;
        while (look.next())
            deleted.insert(look.value(0).toString());
    }
    return deleted;
}

void TaskDao::readFolderOwnership(const QList<EntityPtr> &tasks)
{
    QVariantList ids;
    ids.reserve(tasks.size());
    for (const EntityPtr &task : tasks) {
        if (task)
            ids << task->value(QStringLiteral("id"));
    }
    // Every failed run that made its folder owns it, every finished one its
    // video: the entries are read by id, never the whole table. A statement
    // that fails reads as owning nothing, which keeps the folders and the
    // videos of later runs.
    struct Entry
    {
        bool owns = false;
        QVariant folderMark; // null: not known
        QVariant videoMark;
        bool liveKnown = true;
    };
    QHash<QString, Entry> entries;
    SqlQuery &q = query();
    // A folder table that could not be given the later columns (another
    // program held the lock at the start) is read without them, the newest
    // first: they are added in this order.
    const QStringList later{VIDEO_MARK_FIELD, LIVE_KNOWN_FIELD};
    qsizetype laterThere = later.size();
    for (qsizetype from = 0; from < ids.size(); from += kValuesPerStatement) {
        const QVariantList chunk = ids.mid(from, kValuesPerStatement);
        const auto run = [&] {
            QString columns;
            for (qsizetype i = 0; i < later.size(); ++i)
                columns += QStringLiteral(", ") + (i < laterThere ? later.at(i) : QStringLiteral("NULL"));
            q.prepare(QStringLiteral("SELECT id, ") + FOLDER_FIELD + QStringLiteral(", ") + FOLDER_MARK_FIELD + columns
                      + QStringLiteral(" FROM ") + FOLDER_TABLE + QStringLiteral(" WHERE id IN (")
                      + placeholders(chunk.size()) + QLatin1Char(')'));
            for (const QVariant &id : chunk)
                q.addBindValue(id);
            return q.exec();
        };
        bool ran = run();
        while (!ran && laterThere > 0 && !SqlQuery::isBusy(q.lastError())) {
            --laterThere;
            ran = run();
        }
        if (ran) {
            while (q.next()) {
                Entry entry;
                entry.owns = q.value(1).toInt() == 1;
                entry.folderMark = entry.owns && !q.isNull(2) ? q.value(2) : QVariant();
                entry.videoMark = q.isNull(3) ? QVariant() : q.value(3);
                entry.liveKnown = q.isNull(4) || q.value(4).toInt() != 0;
                entries.insert(q.value(0).toString(), entry);
            }
        }
    }
    q.finish();
    for (const EntityPtr &task : tasks) {
        if (!task)
            continue;
        const Entry entry = entries.value(task->value(QStringLiteral("id")).toString());
        task->setValue(FOLDER_FIELD, entry.owns);
        task->setValue(FOLDER_MARK_FIELD, entry.folderMark);
        task->setValue(VIDEO_MARK_FIELD, entry.videoMark);
        task->setValue(LIVE_KNOWN_FIELD, entry.liveKnown);
    }
}

bool TaskDao::deleteWithFolderOwnership(const QVariantList &ids)
{
    const QString id = QStringLiteral("id");
    // Without the folder table the rows go alone: no entry is left behind.
    const bool ran = noteDeleted(ids) && deleteWhereIn(TABLE, id, ids)
        && (deleteWhereIn(FOLDER_TABLE, id, ids) || !hasFolderTable());
    query().finish();
    return ran;
}

bool TaskDao::clearWithFolderOwnership()
{
    const bool ran = query().exec(createDeletedTable())
        && query().exec(QStringLiteral("INSERT OR IGNORE INTO ") + DELETED_TABLE + QStringLiteral(" (id) SELECT id FROM ")
                        + TABLE)
        && query().exec(QStringLiteral("DELETE FROM ") + TABLE)
        && (query().exec(QStringLiteral("DELETE FROM ") + FOLDER_TABLE) || !hasFolderTable());
    query().finish();
    return ran;
}

bool TaskDao::noteDeleted(const QVariantList &ids)
{
    if (!query().exec(createDeletedTable()))
        return false;
    return execInChunks(ids, [](qsizetype count) {
        return QStringLiteral("INSERT OR IGNORE INTO ") + DELETED_TABLE + QStringLiteral(" (id) VALUES ")
            + placeholders(count, QStringLiteral("(?)"));
    });
}

std::optional<bool> TaskDao::isDeleted(const QVariant &id)
{
    SqlQuery &q = query();
    // Without the table nothing was deleted yet: the first delete makes it.
    if (!q.prepare(QStringLiteral("SELECT 1 FROM ") + DELETED_TABLE + QStringLiteral(" WHERE id = ?"))) {
        const bool busy = SqlQuery::isBusy(q.lastError());
        if (busy)
            q.check(false);
        q.finish();
        return busy ? std::nullopt : std::optional<bool>(false);
    }
    q.addBindValue(id);
    if (!q.exec()) {
        q.finish();
        return std::nullopt;
    }
    const bool deleted = q.next();
    q.finish();
    return deleted;
}

bool TaskDao::dropRemovedFolderOwnership()
{
    if (!hasFolderTable())
        return true;
    const bool ran = query().exec(QStringLiteral("DELETE FROM ") + FOLDER_TABLE
                                  + QStringLiteral(" WHERE id NOT IN (SELECT id FROM ") + TABLE + QLatin1Char(')'));
    query().finish();
    return ran;
}

bool TaskDao::addFolderColumns()
{
    SqlQuery &q = query();
    QStringList found;
    if (!q.exec(QStringLiteral("PRAGMA table_info(") + FOLDER_TABLE + QLatin1Char(')')))
        return false;
    while (q.next())
        found << q.value(1).toString();
    // Added, never made anew: an earlier version on the same store names its
    // columns when it writes, so the columns do not hinder it. In the order
    // they came: a table lacks only the last few.
    const QList<QPair<QString, QString>> columns{{FOLDER_MARK_FIELD, QStringLiteral("TEXT")},
                                                 {VIDEO_MARK_FIELD, QStringLiteral("TEXT")},
                                                 {LIVE_KNOWN_FIELD, QStringLiteral("INTEGER")}};
    bool ran = true;
    for (const auto &[column, type] : columns) {
        if (ran && !found.contains(column))
            ran = q.exec(QStringLiteral("ALTER TABLE ") + FOLDER_TABLE + QStringLiteral(" ADD COLUMN ") + column
                         + QLatin1Char(' ') + type);
    }
    q.finish();
    return ran;
}

QList<TaskSummary> TaskDao::listSummaries(int status, int limit, const std::optional<QPair<QString, QString>> &after)
{
    const QString select = QStringLiteral("SELECT ") + TaskSummary::columns().join(QLatin1Char(','))
        + QStringLiteral(" FROM ") + TABLE + QStringLiteral(" WHERE status = ?");
    // Rows without a time come last, by id: their own statement, so that the
    // range over the times keeps to the index.
    const QString untimed = select + QStringLiteral(" AND createTime IS NULL%1 ORDER BY id DESC LIMIT ?");

    SqlQuery &q = query();
    // A statement that does not prepare (a damaged file, a table gone) is not
    // run: its reason stays the store's error, not a count of parameters.
    const auto prepared = [&q](const QString &statement) { return q.check(q.prepare(statement)); };
    QList<TaskSummary> summaries;
    bool whole = false;
    if (after && after->first.isNull()) {
        if (prepared(untimed.arg(QStringLiteral(" AND id < ?")))) {
            q.addBindValue(status);
            q.addBindValue(after->second);
            q.addBindValue(limit);
            whole = readSummaries(q, summaries);
        }
    } else {
        QString sql = select;
        // The first term is what the index can range over; the second picks
        // among the rows of the same time. The cursor is bound as the stored
        // text, so that the range starts at that very row.
        if (after)
            sql += QStringLiteral(" AND createTime <= ? AND (createTime < ? OR id < ?)");
        sql += QStringLiteral(" ORDER BY createTime DESC, id DESC LIMIT ?");
        if (prepared(sql)) {
            q.addBindValue(status);
            if (after) {
                q.addBindValue(after->first);
                q.addBindValue(after->first);
                q.addBindValue(after->second);
            }
            q.addBindValue(limit);
            whole = readSummaries(q, summaries);
            // The first page has the untimed rows in its order already.
            if (whole && after && summaries.size() < limit) {
                whole = prepared(untimed.arg(QString()));
                if (whole) {
                    q.addBindValue(status);
                    q.addBindValue(limit - int(summaries.size()));
                    whole = readSummaries(q, summaries);
                }
            }
        }
    }
    q.finish();
    // Part of a page would read as the end of the list.
    if (!whole)
        summaries.clear();
    return summaries;
}

bool TaskDao::readSummaries(SqlQuery &q, QList<TaskSummary> &summaries)
{
    if (!q.exec())
        return false;
    const QSqlRecord record = q.record();
    const int id = record.indexOf(QStringLiteral("id"));
    const int fileName = record.indexOf(QStringLiteral("fileName"));
    const int saveFolder = record.indexOf(QStringLiteral("saveFolder"));
    const int size = record.indexOf(QStringLiteral("size"));
    const int isLive = record.indexOf(QStringLiteral("isLive"));
    const int isBinaryMerge = record.indexOf(QStringLiteral("isBinaryMerge"));
    const int isLiveRealTimeMerge = record.indexOf(QStringLiteral("isLiveRealTimeMerge"));
    const int statusColumn = record.indexOf(QStringLiteral("status"));
    const int createTime = record.indexOf(QStringLiteral("createTime"));
    const auto text = [&q](int column) { return q.isNull(column) ? QString() : q.value(column).toString(); };
    while (q.next()) {
        TaskSummary summary;
        summary.id = text(id);
        summary.fileName = text(fileName);
        summary.saveFolder = text(saveFolder);
        summary.size = text(size);
        summary.isLive = q.value(isLive).toBool();
        summary.isBinaryMerge = q.value(isBinaryMerge).toBool();
        summary.isLiveRealTimeMerge = q.value(isLiveRealTimeMerge).toBool();
        summary.status = q.value(statusColumn).toInt();
        summary.createTimeText = text(createTime);
        summary.createTime = QDateTime::fromString(summary.createTimeText, Qt::ISODateWithMs);
        summaries.append(std::move(summary));
    }
    // A row that cannot be read (a damaged page) ends the rows early, with
    // an error of its own: the page is not whole.
    return q.check(!q.lastError().isValid());
}

} // namespace cadmora
