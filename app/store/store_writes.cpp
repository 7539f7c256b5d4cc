/*
 * Answers questions about a request from one table of writes, whose entries tell what a write does
 * and which parameter names its tasks. of() finds the entry by method name, and the other
 * functions branch on its effect and names, so a new entry of a known kind needs no change in
 * them. The answers come from the request alone; the store is not asked. TouchedTasks adds them up
 * over several requests, to tell whether another one concerns the same tasks.
 */
#include "store_writes.h"

#include <algorithm>

namespace cadmora {

namespace {

using Effect = StoreWrite::Effect;
using Names = StoreWrite::Names;

const QString TASK = QStringLiteral("task");
const QString TASKS = QStringLiteral("users");
const QString ID = QStringLiteral("id");
const QString IDS = QStringLiteral("ids");

// The ids a write names by its `id` or `ids` parameter.
QStringList namedIds(const StoreWrite &write, const SqlRequest &request)
{
    if (write.names == Names::Id)
        return {request.params.value(ID).toString()};
    // The ids keep the order given, duplicates included; a write that names its tasks by records
    // leaves the list empty.
    QStringList ids;
    if (write.names == Names::Ids) {
        for (const QVariant &id : request.params.value(IDS).toList())
            ids << id.toString();
    }
    return ids;
}

} // namespace

const QList<StoreWrite> &StoreWrites::all()
{
    // Built once and never changed, because of() hands out pointers to its entries.
    static const QList<StoreWrite> writes{
        {QLatin1String("add"), Effect::Add, Names::Task},
        {QLatin1String("addBatch"), Effect::Add, Names::Tasks},
        {QLatin1String("modify"), Effect::ChangeField, Names::Id},
        {QLatin1String("modifyById"), Effect::Change, Names::Task},
        {QLatin1String("modifyByIds"), Effect::Change, Names::Tasks},
        {QLatin1String("removeById"), Effect::Delete, Names::Id},
        {QLatin1String("removeByIds"), Effect::Delete, Names::Ids},
        {QLatin1String("removeBatch"), Effect::Delete, Names::Ids},
        {QLatin1String("clearTable"), Effect::Clear, Names::Nothing},
    };
    return writes;
}

const StoreWrite *StoreWrites::of(const SqlRequest &request)
{
    if (request.service != QLatin1String("taskService"))
        return nullptr;
    const QList<StoreWrite> &writes = all();
    const auto it = std::find_if(writes.cbegin(), writes.cend(),
                                 [&request](const StoreWrite &write) { return request.method == write.method; });
    return it == writes.cend() ? nullptr : &*it;
}

QList<TaskPtr> StoreWrites::records(const SqlRequest &request)
{
    const StoreWrite *write = of(request);
    if (!write)
        return {};
    if (write->names == Names::Task) {
        if (const TaskPtr task = request.params.value(TASK).value<TaskPtr>())
            return {task};
    } else if (write->names == Names::Tasks) {
        // Null records in the list are passed on, so a caller has to test each one, as
        // touchedIds() does.
        return request.params.value(TASKS).value<QList<TaskPtr>>();
    }
    return {};
}

QList<TaskPtr> StoreWrites::storedTasks(const SqlRequest &request)
{
    const StoreWrite *write = of(request);
    return write && write->effect == Effect::Add ? records(request) : QList<TaskPtr>();
}

std::optional<QSet<QString>> StoreWrites::touchedIds(const SqlRequest &request)
{
    const StoreWrite *write = of(request);
    if (!write || write->effect == Effect::Clear)
        return std::nullopt;
    QSet<QString> ids;
    // A write names either records or ids, so one of the two loops adds nothing: `addBatch` of a
    // and b gives {a, b} here, `removeByIds` of c gives {c} in the next.
    for (const TaskPtr &task : records(request)) {
        if (task)
            ids.insert(task->id);
    }
    for (const QString &id : namedIds(*write, request))
        ids.insert(id);
    return ids;
}

std::optional<QStringList> StoreWrites::deletedIds(const SqlRequest &request)
{
    const StoreWrite *write = of(request);
    if (!write || !write->notesDeleted())
        return QStringList();
    // Must stay apart from the empty list above: that one means no task is deleted, no value means
    // that all are.
    if (write->effect == Effect::Clear)
        return std::nullopt;
    return namedIds(*write, request);
}

std::optional<SqlRequest> StoreWrites::withoutTasks(SqlRequest request,
                                                    const std::function<bool(const TaskPtr &)> &isStored)
{
    const StoreWrite *write = of(request);
    // Anything but an add comes back whole, and `isStored` is not asked about its tasks.
    if (!write || write->effect != Effect::Add)
        return request;
    if (write->names == Names::Task) {
        if (isStored(request.params.value(TASK).value<TaskPtr>()))
            return std::nullopt;
    } else if (write->names == Names::Tasks) {
        QList<TaskPtr> tasks = request.params.value(TASKS).value<QList<TaskPtr>>();
        tasks.removeIf(isStored);
        // Of a batch a, b, c with b stored, a request for a and c goes on; with all three stored
        // nothing is left to send. A batch that was empty from the start ends here too.
        if (tasks.isEmpty())
            return std::nullopt;
        // The request was taken by value, so the caller's own keeps its full list.
        request.params.insert(TASKS, QVariant::fromValue(tasks));
    }
    return request;
}

void TouchedTasks::add(const SqlRequest &request)
{
    // Once a request covers every task, m_every stays set, and later ids no longer matter.
    if (const std::optional<QSet<QString>> ids = StoreWrites::touchedIds(request))
        m_ids.unite(*ids);
    else
        m_every = true;
}

bool TouchedTasks::touches(const SqlRequest &request) const
{
    if (m_every)
        return true;
    // With nothing added yet even a clear touches nothing, so this comes before the request is
    // looked at.
    if (m_ids.isEmpty())
        return false;
    // After writes to a and b, a change of b touches them and a change of c does not. A request
    // without a set of ids, such as a clear or a read, counts as touching.
    const std::optional<QSet<QString>> ids = StoreWrites::touchedIds(request);
    return !ids || ids->intersects(m_ids);
}

QString StoreWrites::describe(const SqlRequest &request)
{
    // A ConnectionJob that did not come as a request holds an empty one, known by its missing
    // method.
    if (request.method.isEmpty())
        return QStringLiteral("a change of connection");
    QString text = QStringLiteral("`%1.%2`").arg(request.service, request.method);
    const StoreWrite *write = of(request);
    if (write && write->effect == StoreWrite::Effect::Add && write->names == StoreWrite::Names::Task) {
        for (const TaskPtr &task : records(request))
            text += QStringLiteral(" of task `%1` (id %2)").arg(task->fileName, task->id);
    }
    // A delete holds its tasks' ids alone.
    if (write && write->effect == StoreWrite::Effect::Delete) {
        // One id reads "of task id 7", three read "of 3 tasks", which keeps the log entry short
        // for a large delete.
        const QStringList ids = namedIds(*write, request);
        text += ids.size() == 1 ? QStringLiteral(" of task id %1").arg(ids.first())
                                : QStringLiteral(" of %1 tasks").arg(ids.size());
    }
    return text;
}

} // namespace cadmora
