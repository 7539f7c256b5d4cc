#include "task_service.h"

#include "app/store/utils/errors.h"

namespace cadmora {

namespace {

const Entity &record(const EntityPtr &entity)
{
    if (!entity)
        throw InvalidArgumentError(QStringLiteral("No task was given"));
    return *entity;
}

// A transaction on the DAO's connection, rolled back unless committed (also
// when an exception passes). A refused begin or commit is noted on the DAO's
// query, so that its reason (a lock to wait for, a full disk) is answered.
class Transaction
{
public:
    explicit Transaction(DaoBase &dao)
        : m_dao(dao)
        , m_db(dao.getDatabase())
        , m_open(m_db.transaction())
    {
        if (!m_open)
            m_dao.query().noteFailure(m_db.lastError());
    }
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    Transaction(const Transaction &) = delete;
    bool isOpen() const { return m_open; }
    Transaction &operator=(const Transaction &) = delete;

    bool commit()
    {
        if (!m_open)
            return false;
        m_open = false;
        if (m_db.commit())
            return true;
        m_dao.query().noteFailure(m_db.lastError());
        m_db.rollback();
        return false;
    }

private:
    DaoBase &m_dao;
    QSqlDatabase m_db;
    bool m_open;
};

} // namespace

TaskService::TaskService(const QSqlDatabase &db)
    : m_taskDao(std::make_unique<TaskDao>(db))
{
    addOperation(QStringLiteral("listSummaries"),
                 {QStringLiteral("status"), QStringLiteral("limit"), QStringLiteral("after")},
                 [this](const NamedParams &p) {
                     return QVariant::fromValue(listSummaries(p.value(QStringLiteral("status")).toInt(),
                                                              p.value(QStringLiteral("limit")).toInt(),
                                                              summaryCursor(p.value(QStringLiteral("after")))));
                 });
    addOperation(QStringLiteral("removeBatch"), {QStringLiteral("ids")}, [this](const NamedParams &p) {
        return QVariant(removeBatch(p.value(QStringLiteral("ids")).toList()));
    });
    addOperation(QStringLiteral("tidyUp"), {}, [this](const NamedParams &) { return QVariant(tidyUp()); });
}

TaskService::~TaskService() = default;

QString TaskService::storedTimeText(const QVariant &value)
{
    // A text is taken as it is.
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return TaskSummary::timeText(value.toDateTime());
    return value.toString();
}

std::optional<QPair<QString, QString>> TaskService::summaryCursor(const QVariant &after)
{
    const QVariantList cursor = after.toList();
    if (cursor.size() != 2)
        return std::nullopt;
    return qMakePair(storedTimeText(cursor.at(0)), cursor.at(1).toString());
}

bool TaskService::createTable() { return m_taskDao->createTable(); }

EntityPtr TaskService::findBy(const ConditionMap &condition)
{
    EntityPtr task = m_taskDao->selectBy(condition);
    if (task)
        m_taskDao->readFolderOwnership({task});
    return task;
}

QList<EntityPtr> TaskService::listBy(const ConditionMap &condition)
{
    return withFolderOwnership(m_taskDao->listBy(condition));
}

QList<EntityPtr> TaskService::listAll() { return withFolderOwnership(m_taskDao->listAll()); }

QList<EntityPtr> TaskService::listByIds(const QVariantList &ids)
{
    return withFolderOwnership(m_taskDao->listByIds(ids));
}

QList<EntityPtr> TaskService::listLike(const ConditionMap &condition)
{
    return withFolderOwnership(m_taskDao->listLike(condition));
}

QList<EntityPtr> TaskService::withFolderOwnership(const QList<EntityPtr> &tasks)
{
    m_taskDao->readFolderOwnership(tasks);
    return tasks;
}

bool TaskService::modify(const QVariant &id, const QString &field, const QVariant &value)
{
    if (field == TaskDao::FOLDER_FIELD)
        return value.toBool() ? m_taskDao->storeFolderOwnership(id, true) : m_taskDao->storeFolderRelease(id);
    return m_taskDao->update(id, field, value);
}

bool TaskService::modifyById(const EntityPtr &task)
{
    return writeWithFolderOwnership(record(task), &TaskDao::updateById);
}

bool TaskService::modifyByIds(const QList<EntityPtr> &users)
{
    return writeEachWithFolderOwnership(users, &TaskDao::updateById);
}

bool TaskService::add(const EntityPtr &task) { return writeWithFolderOwnership(record(task), &TaskDao::insert); }

bool TaskService::addBatch(const QList<EntityPtr> &users)
{
    return writeEachWithFolderOwnership(users, &TaskDao::insert);
}

bool TaskService::storeFolderOwnership(const Entity &task)
{
    // A list's summary is read without the ownership: it keeps what is stored.
    if (const auto *full = dynamic_cast<const Task *>(&task); full && TaskSummary::isSummaryOf(*full))
        return true;
    return m_taskDao->storeFolderOwnership(task.value(QStringLiteral("id")),
                                           task.get(TaskDao::FOLDER_FIELD, false).toBool(),
                                           task.get(TaskDao::FOLDER_MARK_FIELD).toString(),
                                           task.get(TaskDao::VIDEO_MARK_FIELD).toString(),
                                           task.get(TaskDao::LIVE_KNOWN_FIELD, true).toBool());
}

bool TaskService::writeRow(const Entity &task, bool (DaoBase::*write)(const Entity &))
{
    // A delete is final: a copy of the program that kept the task's add, or
    // tried it again, after another copy's delete went through stores nothing.
    if (write == &TaskDao::insert) {
        const std::optional<bool> deleted = m_taskDao->isDeleted(task.value(QStringLiteral("id")));
        if (!deleted)
            return false;
        if (*deleted)
            return true;
    }
    if (!(m_taskDao.get()->*write)(task))
        return false;
    if (storeFolderOwnership(task))
        return true;
    // A refused claim leaves the row owning no folder, which keeps the folder:
    // the task is stored all the same. A refused release would leave the
    // folder to the task, and a refusal for a lock must leave nothing behind,
    // since the whole write is tried again.
    return task.get(TaskDao::FOLDER_FIELD, false).toBool() && !SqlQuery::isBusy(m_taskDao->storeError());
}

bool TaskService::writeWithFolderOwnership(const Entity &task, bool (DaoBase::*write)(const Entity &))
{
    // Outside a transaction of its own the row would be written at once,
    // whatever became of its ownership.
    Transaction transaction(*m_taskDao);
    return transaction.isOpen() && writeRow(task, write) && transaction.commit();
}

bool TaskService::writeEachWithFolderOwnership(const QList<EntityPtr> &tasks,
                                               bool (DaoBase::*write)(const Entity &))
{
    if (tasks.isEmpty())
        return true;
    // All or nothing: a busy store is tried again with the whole batch, which
    // must not meet rows of its own from the try before.
    Transaction transaction(*m_taskDao);
    if (!transaction.isOpen())
        return false;
    for (const EntityPtr &task : tasks) {
        if (!writeRow(record(task), write))
            return false;
    }
    return transaction.commit();
}

bool TaskService::removeById(const QVariant &id) { return removeWithFolderOwnership({id}); }
bool TaskService::removeByIds(const QVariantList &ids) { return removeWithFolderOwnership(ids); }
bool TaskService::removeBatch(const QVariantList &ids) { return removeWithFolderOwnership(ids); }
bool TaskService::tidyUp() { return m_taskDao->dropRemovedFolderOwnership(); }

bool TaskService::clearTable()
{
    Transaction transaction(*m_taskDao);
    return transaction.isOpen() && m_taskDao->clearWithFolderOwnership() && transaction.commit();
}

bool TaskService::removeWithFolderOwnership(const QVariantList &ids)
{
    if (ids.isEmpty())
        return true;
    // Rows and entries go together or not at all: an entry left behind would
    // hand its folder to a row of that id stored later.
    Transaction transaction(*m_taskDao);
    return transaction.isOpen() && m_taskDao->deleteWithFolderOwnership(ids) && transaction.commit();
}

void TaskService::setDatabase(const QSqlDatabase &db) { m_taskDao->setDatabase(db); }
std::optional<int> TaskService::count() { return m_taskDao->count(); }

QList<TaskSummary> TaskService::listSummaries(int status, int limit,
                                              const std::optional<QPair<QString, QString>> &after)
{
    return m_taskDao->listSummaries(status, limit, after);
}

QSqlError TaskService::storeError() const { return m_taskDao->storeError(); }
void TaskService::clearStoreError() { m_taskDao->clearStoreError(); }

QVariant TaskService::recordToVariant(const EntityPtr &entity) const
{
    return entity ? QVariant::fromValue(std::dynamic_pointer_cast<Task>(entity)) : QVariant();
}

QVariant TaskService::recordsToVariant(const QList<EntityPtr> &entities) const
{
    QList<TaskPtr> tasks;
    tasks.reserve(entities.size());
    for (const EntityPtr &entity : entities)
        tasks << std::dynamic_pointer_cast<Task>(entity);
    return QVariant::fromValue(tasks);
}

EntityPtr TaskService::recordFromVariant(const QVariant &value) const
{
    if (value.metaType() == QMetaType::fromType<TaskPtr>())
        return value.value<TaskPtr>();
    return ServiceBase::recordFromVariant(value);
}

QList<EntityPtr> TaskService::recordsFromVariant(const QVariant &value) const
{
    if (value.metaType() == QMetaType::fromType<QList<TaskPtr>>()) {
        QList<EntityPtr> records;
        for (const TaskPtr &task : value.value<QList<TaskPtr>>())
            records << task;
        return records;
    }
    return ServiceBase::recordsFromVariant(value);
}

} // namespace cadmora
