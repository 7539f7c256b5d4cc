/*
 * Hands the task store's operations to a single TaskDao and translates between the general
 * EntityPtr records of ServiceBase and the TaskPtr values that requests carry. The constructor
 * adds two operations that are called by name, with their parameters taken from NamedParams. The
 * service keeps no task data or error state of its own.
 */
#include "task_service.h"

#include "app/common/database/utils/errors.h"

namespace cadmora {

namespace {

// Throws before a null record could be dereferenced; add() and modifyById() go through it. The
// list methods hand their lists on unchecked.
const Entity &record(const EntityPtr &entity)
{
    if (!entity)
        throw InvalidArgumentError(QStringLiteral("No task was given"));
    return *entity;
}

// The text a creation time is stored as: Qt's SQLite driver writes a
// QDateTime in this form; a text is taken as it is.
QString storedTimeText(const QVariant &value)
{
    // Milliseconds are part of the text. An invalid date gives a null text.
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return value.toDateTime().isValid() ? value.toDateTime().toString(Qt::ISODateWithMs) : QString();
    return value.toString();
}

} // namespace

TaskService::TaskService(const QSqlDatabase &db)
    : m_taskDao(std::make_unique<TaskDao>(db))
{
    // The names listed here must be the ones the function reads below. The function captures
    // `this`, so it may run only while the service lives.
    addOperation(QStringLiteral("listSummaries"),
                 {QStringLiteral("status"), QStringLiteral("limit"), QStringLiteral("after")},
                 [this](const NamedParams &p) {
                     // The cursor is a list of exactly two values, creation time then id. With any
                     // other size, such as an empty list, `cursor` stays unset.
                     const QVariantList after = p.value(QStringLiteral("after")).toList();
                     std::optional<QPair<QString, QString>> cursor;
                     if (after.size() == 2)
                         cursor = qMakePair(storedTimeText(after.at(0)), after.at(1).toString());
                     return QVariant::fromValue(listSummaries(p.value(QStringLiteral("status")).toInt(),
                                                              p.value(QStringLiteral("limit")).toInt(), cursor));
                 });
    addOperation(QStringLiteral("removeBatch"), {QStringLiteral("ids")}, [this](const NamedParams &p) {
        return QVariant(removeBatch(p.value(QStringLiteral("ids")).toList()));
    });
}

TaskService::~TaskService() = default;

bool TaskService::createTable() { return m_taskDao->createTable(); }
EntityPtr TaskService::findBy(const ConditionMap &condition) { return m_taskDao->selectBy(condition); }
QList<EntityPtr> TaskService::listBy(const ConditionMap &condition) { return m_taskDao->listBy(condition); }
QList<EntityPtr> TaskService::listAll() { return m_taskDao->listAll(); }
QList<EntityPtr> TaskService::listByIds(const QVariantList &ids) { return m_taskDao->listByIds(ids); }

bool TaskService::modify(const QVariant &id, const QString &field, const QVariant &value)
{
    return m_taskDao->update(id, field, value);
}

bool TaskService::modifyById(const EntityPtr &task) { return m_taskDao->updateById(record(task)); }
bool TaskService::modifyByIds(const QList<EntityPtr> &users) { return m_taskDao->updateByIds(users); }
bool TaskService::add(const EntityPtr &task) { return m_taskDao->insert(record(task)); }
bool TaskService::addBatch(const QList<EntityPtr> &users) { return m_taskDao->insertBatch(users); }
bool TaskService::removeById(const QVariant &id) { return m_taskDao->deleteById(id); }
bool TaskService::removeByIds(const QVariantList &ids) { return m_taskDao->deleteByIds(ids); }
bool TaskService::clearTable() { return m_taskDao->clearTable(); }
// The DAO object stays and is given the new connection, so the operations added in the constructor
// go on working through it.
void TaskService::setDatabase(const QSqlDatabase &db) { m_taskDao->setDatabase(db); }
QList<EntityPtr> TaskService::listLike(const ConditionMap &condition) { return m_taskDao->listLike(condition); }
int TaskService::count() { return m_taskDao->count(); }

QList<TaskSummary> TaskService::listSummaries(int status, int limit,
                                              const std::optional<QPair<QString, QString>> &after)
{
    return m_taskDao->listSummaries(status, limit, after);
}

// Uses deleteByIdBatch(), a different DAO call from the deleteByIds() behind removeByIds().
bool TaskService::removeBatch(const QVariantList &ids) { return m_taskDao->deleteByIdBatch(ids); }

// The error is held by the DAO, so it lasts there until clearStoreError() or until the DAO itself
// changes it.
QSqlError TaskService::storeError() const { return m_taskDao->storeError(); }
void TaskService::clearStoreError() { m_taskDao->clearStoreError(); }

// No record gives an invalid QVariant. An entity that is not a Task gives a valid one holding a
// null TaskPtr, so a reader must check the pointer as well.
QVariant TaskService::recordToVariant(const EntityPtr &entity) const
{
    return entity ? QVariant::fromValue(std::dynamic_pointer_cast<Task>(entity)) : QVariant();
}

// The list keeps its length and order: an entity that is not a Task leaves a null at its place.
QVariant TaskService::recordsToVariant(const QList<EntityPtr> &entities) const
{
    QList<TaskPtr> tasks;
    tasks.reserve(entities.size());
    for (const EntityPtr &entity : entities)
        tasks << std::dynamic_pointer_cast<Task>(entity);
    return QVariant::fromValue(tasks);
}

// The variant's type is compared exactly, so a TaskPtr has to be recognised here before it can be
// passed on as an EntityPtr. Other types are left to the base class.
EntityPtr TaskService::recordFromVariant(const QVariant &value) const
{
    if (value.metaType() == QMetaType::fromType<TaskPtr>())
        return value.value<TaskPtr>();
    return ServiceBase::recordFromVariant(value);
}

QList<EntityPtr> TaskService::recordsFromVariant(const QVariant &value) const
{
    if (value.metaType() == QMetaType::fromType<QList<TaskPtr>>()) {
        // Copied one by one: a TaskPtr converts to an EntityPtr, but a QList of the one is an
        // unrelated type to a QList of the other. Null tasks are carried along.
        QList<EntityPtr> records;
        for (const TaskPtr &task : value.value<QList<TaskPtr>>())
            records << task;
        return records;
    }
    return ServiceBase::recordsFromVariant(value);
}

} // namespace cadmora
