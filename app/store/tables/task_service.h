#pragma once

#include "app/store/dao/task_dao.h"
#include "app/store/entity/task.h"
#include "app/store/tables/service_base.h"

#include <memory>

namespace cadmora {

// The task service: every operation forwards to its TaskDao. A task's folder
// ownership (Task::ownsTmpFolder, with the folder's Task::tmpFolderMark), its
// video's mark (Task::videoMark) and whether its kind was told
// (Task::liveKnown) are kept in a table of their own:
// written with the task's row, in the same transaction (a list's summary,
// read without them, leaves them as stored), the ownership also by "modify"
// with the field "ownsTmpFolder" (without a mark; the video's stays); read back with
// every full record; and deleted with the
// row, in the same transaction. A delete is final: the ids it names stay
// noted (TaskDao), and a later add of such a task stores nothing and answers
// true, as if stored and deleted in their order. Named calls
// answer tasks as TaskPtr and lists of them as QList<TaskPtr>, and take the
// parameters `task` (a TaskPtr) and `users` (a QList<TaskPtr>).
//
// Besides the operations of every service, the task lists page through the
// stored tasks by name: "listSummaries" (`status`, `limit`, and `after`: no
// value for the first page, else a QVariantList of the creation time as
// stored (its text; a QDateTime is taken in the stored form) and id of the
// last summary of the page before; answers QList<TaskSummary>, empty when
// the store could not be read, storeError() saying why), and
// drop a selection: "removeBatch" (`ids`; answers whether its transaction
// committed); and "tidyUp" (see below).
class TaskService : public ServiceBase
{
public:
    explicit TaskService(const QSqlDatabase &db = QSqlDatabase());
    ~TaskService() override;

    TaskDao *taskDao() const { return m_taskDao.get(); }

    bool createTable() override;
    EntityPtr findBy(const ConditionMap &condition) override;
    QList<EntityPtr> listBy(const ConditionMap &condition) override;
    QList<EntityPtr> listAll() override;
    QList<EntityPtr> listByIds(const QVariantList &ids) override;
    bool modify(const QVariant &id, const QString &field, const QVariant &value) override;
    bool modifyById(const EntityPtr &task) override;
    bool modifyByIds(const QList<EntityPtr> &users) override;
    bool add(const EntityPtr &task) override;
    bool addBatch(const QList<EntityPtr> &users) override;
    bool removeById(const QVariant &id) override;
    bool removeByIds(const QVariantList &ids) override;
    bool clearTable() override;
    void setDatabase(const QSqlDatabase &db) override;
    QList<EntityPtr> listLike(const ConditionMap &condition) override;
    std::optional<int> count() override;

    QSqlError storeError() const override;

    QList<TaskSummary> listSummaries(int status, int limit, const std::optional<QPair<QString, QString>> &after);
    // The text a creation time is stored as (a text as it is; none for none).
    static QString storedTimeText(const QVariant &value);
    // The cursor of "listSummaries" from its `after`; none for the first page.
    static std::optional<QPair<QString, QString>> summaryCursor(const QVariant &after);
    bool removeBatch(const QVariantList &ids);
    // "tidyUp": drops what no stored task needs any more (the folder entries
    // of tasks an earlier version removed); true once done. Left out of
    // createTable, which makes the tables also while another program holds
    // the lock; the store's thread puts it off then (DatabaseThread).
    bool tidyUp();

protected:
    void clearStoreError() override;
    QVariant recordToVariant(const EntityPtr &entity) const override;
    QVariant recordsToVariant(const QList<EntityPtr> &entities) const override;
    EntityPtr recordFromVariant(const QVariant &value) const override;
    QList<EntityPtr> recordsFromVariant(const QVariant &value) const override;

private:
    QList<EntityPtr> withFolderOwnership(const QList<EntityPtr> &tasks);
    bool storeFolderOwnership(const Entity &task);
    // Writes the task's row by `write` and its ownership in the caller's
    // transaction: false when the transaction must not commit (the row was
    // refused, or its ownership in a way that would not keep the folder).
    bool writeRow(const Entity &task, bool (DaoBase::*write)(const Entity &));
    // Writes the task's row by `write` and its ownership, in one transaction:
    // false when it did not begin, writeRow refused or the commit failed.
    bool writeWithFolderOwnership(const Entity &task, bool (DaoBase::*write)(const Entity &));
    // As a batch, in one transaction that is written whole or not at all:
    // true once it committed (at once for no tasks).
    bool writeEachWithFolderOwnership(const QList<EntityPtr> &tasks, bool (DaoBase::*write)(const Entity &));
    // Removes the rows of these ids and their ownership in one transaction:
    // true once it committed (at once for no ids).
    bool removeWithFolderOwnership(const QVariantList &ids);

    std::unique_ptr<TaskDao> m_taskDao;
};

} // namespace cadmora
