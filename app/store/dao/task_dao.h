#pragma once

#include "app/store/dao/dao_base.h"
#include "app/store/entity/task_summary.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace cadmora {

// Data access for the table "tbl_task", and for "tbl_task_folder" beside it,
// which holds an entry for each stored task that owns its temporary folder
// (Task::ownsTmpFolder), knows which file its video is (Task::videoMark) or
// whose kind was never told (Task::liveKnown), and "tbl_task_deleted", the ids of the tasks deleted: a write of such a
// task that was kept or waited elsewhere (another copy of the program, a
// kept file) and comes after its delete stores nothing.
// Earlier versions of the program share the store and
// insert into the task table by position, so its columns stay as they are;
// they know nothing of the other table, and an entry whose task's row they
// removed counts for nothing.
class TaskDao : public DaoBase
{
public:
    using DaoBase::DaoBase;

    static const QString TABLE;
    static const QStringList FIELDS;
    static const QString FOLDER_TABLE;
    static const QString DELETED_TABLE;
    // The fields of a task kept in the folder table, not in the task table:
    // the ownership, which folder it is, which file its video is, and
    // whether its kind was told. The columns but the first were added
    // later: an entry written without them (an earlier version's) has no
    // marks, and a told kind.
    static const QString FOLDER_FIELD;
    static const QString FOLDER_MARK_FIELD;
    static const QString VIDEO_MARK_FIELD;
    static const QString LIVE_KNOWN_FIELD;

    QString table() const override { return TABLE; }
    QStringList fields() const override { return FIELDS; }

    // Creates the three tables when they are missing; stored rows are kept. A table of an earlier
    // version gets the index that pages by status and creation time, a folder
    // table the later columns. The
    // result is the task table's: without the folder table, every task reads
    // as owning no folder.
    bool createTable() override;

    // Stores whether the task of that id owns its temporary folder, the mark
    // of that folder and the mark of its video (none: not known), and
    // whether its kind was told; an id without a stored row gets no entry.
    // True when the statement ran, and for a release when there is no
    // folder table to release from.
    bool storeFolderOwnership(const QVariant &id, bool owns, const QString &mark = QString(),
                              const QString &videoMark = QString(), bool liveKnown = true);
    // The task of that id owns no temporary folder from now on; its video's
    // mark and an untold kind stay. True as storeFolderOwnership for a
    // release.
    bool storeFolderRelease(const QVariant &id);
    // Sets each task's ownership, marks and whether its kind was told as
    // stored, reading the entries of these tasks' ids only, a statement for
    // each few hundred of them.
    void readFolderOwnership(const QList<EntityPtr> &tasks);
    // Deletes the task rows of these ids and their entries, a statement for
    // each few hundred ids, in the caller's transaction, and notes the ids as
    // deleted, also those without a row (a task not stored yet): true when
    // every statement ran (without a folder table, the rows alone).
    bool deleteWithFolderOwnership(const QVariantList &ids);
    // Deletes every task row and entry, in the caller's transaction; their
    // ids are noted as deleted.
    bool clearWithFolderOwnership();
    // Whether the task of that id was deleted; no value when that could not
    // be read (storeError() says why: a lock to wait for).
    std::optional<bool> isDeleted(const QVariant &id);
    // Which of `ids` the table of deleted ids notes, on `db`: a look of its
    // own, not logged (a refusal for a lock is no failure to tell); no value
    // when it could not be read.
    static std::optional<QSet<QString>> deletedAmong(const QSqlDatabase &db, const QStringList &ids);

    // Up to `limit` summaries of the tasks of `status`, newest first (ties by
    // id, highest first; rows without a creation time last); with `after`
    // (the stored creation time text, null for none, and the id of the last
    // summary of the page before) the ones that follow it. Rows stored or
    // removed meanwhile neither repeat nor hide others. Empty when a
    // statement fails, also after some rows; storeError() then says why.
    QList<TaskSummary> listSummaries(int status, int limit, const std::optional<QPair<QString, QString>> &after);

    // Drops the entries whose task's row is gone: an earlier version removes
    // rows without them. True once done, and at once without a folder table.
    bool dropRemovedFolderOwnership();

private:
    // Gives a folder table of an earlier version the later columns.
    bool addFolderColumns();
    // Whether the folder table is there (or cannot be looked up).
    bool hasFolderTable();
    // Makes the table of deleted ids when it is missing (a start while
    // another program held the lock could not) and notes the ids there.
    bool noteDeleted(const QVariantList &ids);
    // Appends the rows of the statement prepared and bound in `q`.
    static bool readSummaries(SqlQuery &q, QList<TaskSummary> &summaries);
};

} // namespace cadmora
