#include "kept_write_replay.h"

#include "app/store/dao/sql_query.h"
#include "app/store/kept_writes/kept_writes_sync.h"
#include "app/store/tables/task_service.h"

#include <QDebug>

#include <exception>

namespace cadmora {

namespace {

// The records a delete removes, as they are now; none for a clear, and no
// value when the store refused the read (it is busy).
std::optional<QList<TaskPtr>> recordsDeletedBy(TaskService &service, const SqlRequest &request)
{
    const std::optional<QStringList> ids = StoreWrites::deletedIds(request);
    if (!ids || ids->isEmpty())
        return QList<TaskPtr>();
    QVariantList wanted;
    wanted.reserve(ids->size());
    for (const QString &id : *ids)
        wanted << id;
    // A named call: the store's error is that of this read alone.
    QVariant rows;
    try {
        rows = service.call(QStringLiteral("listByIds"), {{QStringLiteral("ids"), wanted}});
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (service.storeError().isValid())
        return std::nullopt;
    return rows.value<QList<TaskPtr>>();
}

} // namespace

KeptWriteReplay::KeptWriteReplay(KeptWritesSync &sync, QObject *parent)
    : QObject(parent)
    , m_sync(sync)
{
}

std::optional<SqlRequest> KeptWriteReplay::withoutStoredTasks(TaskService &service, SqlRequest request)
{
    // A start that stored them may have ended before it could say so.
    const auto isStored = [&service](const TaskPtr &task) {
        return task && service.findBy({{QStringLiteral("id"), task->id}});
    };
    return StoreWrites::withoutTasks(std::move(request), isStored);
}

void KeptWriteReplay::serve(TaskService &service, const KeptWrite &write, bool late, const Serve &serveRequest)
{
    const SqlRequest &request = write.request;
    // A later kept write of a task refused again stays behind it, in its
    // order: served now, the removal of a task the user deleted would find
    // nothing, and the task would be stored at the start after.
    if (m_refusedAgain.touches(request)) {
        m_sync.keepRefusedAgain(write);
        return;
    }
    // What a delete that carries its requester's data removes is read
    // before it goes, before each try while the store refuses the read:
    // that requester is in another start.
    std::optional<QList<TaskPtr>> removed;
    if (request.carried.isEmpty())
        removed.emplace();
    const auto readRemoved = [&] {
        if (!removed)
            removed = recordsDeletedBy(service, request);
    };
    const std::optional<SqlRequest> rest = withoutStoredTasks(service, request);
    const Served served = rest ? serveRequest(*rest, readRemoved) : Served::Through;
    if (served == Served::RefusedAgain) {
        m_sync.keepRefusedAgain(write);
        m_refusedAgain.add(*rest);
        return;
    }
    if (served != Served::Through)
        return;
    if (!removed)
        SqlQuery::critical(QStringLiteral("The rows of a kept delete could not be read before it went (%1): "
                                          "the files of its tasks that it did not carry stay")
                               .arg(StoreWrites::describe(request)));
    tellStored(service, request, late, removed.value_or(QList<TaskPtr>()));
}

void KeptWriteReplay::tellStored(TaskService &service, const SqlRequest &request, bool late,
                                 const QList<TaskPtr> &removed)
{
    if (!request.carried.isEmpty())
        emit keptWriteStored(request, removed);
    if (!late)
        return;
    // As they are stored: an add of a task deleted meanwhile stores nothing.
    QList<TaskPtr> stored;
    for (const TaskPtr &task : StoreWrites::storedTasks(request)) {
        if (!task)
            continue;
        if (TaskPtr row = std::dynamic_pointer_cast<Task>(service.findBy({{QStringLiteral("id"), task->id}})))
            stored << row;
    }
    if (!stored.isEmpty())
        emit keptTasksStoredLater(stored);
    const std::optional<QStringList> deleted = StoreWrites::deletedIds(request);
    if (deleted && !deleted->isEmpty())
        emit keptTasksDeletedLater(*deleted);
}

} // namespace cadmora
