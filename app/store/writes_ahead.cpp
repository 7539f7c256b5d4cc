/*
 * Folds store writes that are still waiting into a few sets, then answers reads as if those writes
 * had already run. Writes must go through add() in their order, since a clear voids what came
 * before it. After that, apply() merges them into a page of stored rows, and rowOf() settles a
 * single id.
 */
#include "writes_ahead.h"

#include "app/store/tables/task_service.h"
#include "app/store/store_writes.h"

#include <algorithm>

namespace cadmora {

namespace {

// The lists' order: newest first, by the stored text and then the id; rows
// without a time last, by id.
bool comesFirst(const TaskSummary &a, const TaskSummary &b)
{
    // QString compares null and empty text as equal, so null is tested apart.
    if (a.createTimeText.isNull() != b.createTimeText.isNull())
        return !a.createTimeText.isNull();
    if (a.createTimeText != b.createTimeText)
        return a.createTimeText > b.createTimeText;
    // Settles equal times: std::sort is not stable and m_added is a hash, so their order would
    // otherwise vary.
    return a.id > b.id;
}

} // namespace

bool WritesAhead::add(const SqlRequest &request)
{
    const StoreWrite *write = StoreWrites::of(request);
    if (!write)
        return true;
    switch (write->effect) {
    case StoreWrite::Effect::Add:
        for (const TaskPtr &task : StoreWrites::records(request)) {
            if (task)
                m_added.insert(task->id, task);
        }
        return true;
    case StoreWrite::Effect::Delete: {
        const QStringList ids = StoreWrites::deletedIds(request).value_or(QStringList());
        for (const QString &id : ids)
            remove(id);
        return true;
    }
    // Voids all that was gathered before; from here on only later adds show.
    case StoreWrite::Effect::Clear:
        m_cleared = true;
        m_removed.clear();
        m_added.clear();
        m_fieldChanged.clear();
        return true;
    case StoreWrite::Effect::ChangeField:
        // The folder ownership is no part of a summary, but of the record.
        if (TaskSummary::columns().contains(request.params.value(QStringLiteral("field")).toString()))
            return false;
        m_fieldChanged.insert(request.params.value(QStringLiteral("id")).toString());
        return true;
    case StoreWrite::Effect::Change:
        break;
    }
    return false;
}

void WritesAhead::remove(const QString &id)
{
    m_added.remove(id);
    if (!m_cleared)
        m_removed.insert(id);
}

WritesAhead::Row WritesAhead::rowOf(const QString &id) const
{
    // An add after its task's delete stores nothing.
    if (m_removed.contains(id))
        return Row::Removed;
    // Asked before m_added: a waiting record does not carry the field change.
    if (m_fieldChanged.contains(id))
        return Row::NotKnown;
    if (m_added.contains(id))
        return Row::Written;
    return m_cleared ? Row::Removed : Row::AsStored;
}

// With a limit of 50 and 3 removed ids, 53 rows are read: even if all 3 fall within them, 50
// remain. After a clear no stored row is used, so no more are needed.
int WritesAhead::extraRows() const
{
    return m_cleared ? 0 : int(m_removed.size());
}

QList<TaskSummary> WritesAhead::apply(const QList<TaskSummary> &stored, int status, int limit,
                                      const std::optional<QPair<QString, QString>> &after) const
{
    QList<TaskSummary> rows;
    QSet<QString> storedIds;
    if (!m_cleared) {
        for (const TaskSummary &summary : stored) {
            if (m_removed.contains(summary.id))
                continue;
            rows << summary;
            storedIds.insert(summary.id);
        }
    }
    // A task stored already keeps its row: its add would be refused.
    for (const TaskPtr &task : m_added) {
        if (task->status != status || storedIds.contains(task->id))
            continue;
        TaskSummary summary = TaskSummary::of(*task);
        if (summary.comesAfter(after))
            rows << summary;
    }
    std::sort(rows.begin(), rows.end(), comesFirst);
    // A negative limit gives an empty page.
    if (rows.size() > limit)
        rows.resize(qMax(0, limit));
    return rows;
}

} // namespace cadmora
