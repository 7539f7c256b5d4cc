#pragma once

#include "app/store/entity/task.h"
#include "app/store/request_bus.h"
#include "app/store/entity/task_summary.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

namespace cadmora {

// The writes of this program that a read is served ahead of (they wait for
// another program's lock), as the read must see them: the tasks they store
// and the ones they remove. With them a page of stored summaries, or a task
// read by its id, is answered as it would have been in its turn.
class WritesAhead
{
public:
    // What a read of one task by its id sees of the writes: the row as
    // stored, the record a write stores (when none is stored), none, or
    // what cannot be told (a change of one of its fields): that read keeps
    // its turn.
    enum class Row { AsStored, Written, Removed, NotKnown };

    // Takes the write in, after those taken before; false for one whose
    // effect on the lists it cannot tell (the read then keeps its turn).
    // A request that writes nothing changes nothing.
    bool add(const SqlRequest &request);

    // How many more stored rows a page must read, so that it is still whole
    // once the removed ones are left out.
    int extraRows() const;
    // `stored`, read with extraRows() more than `limit` after `after` (as
    // TaskService::listSummaries pages), as it would be after the writes.
    QList<TaskSummary> apply(const QList<TaskSummary> &stored, int status, int limit,
                             const std::optional<QPair<QString, QString>> &after) const;

    Row rowOf(const QString &id) const;
    // The record a write stores under that id (Row::Written), or null.
    TaskPtr written(const QString &id) const { return m_added.value(id); }

private:
    void remove(const QString &id);

    QSet<QString> m_removed;
    bool m_cleared = false;
    QHash<QString, TaskPtr> m_added;
    // Ids of which a field no list shows is changed.
    QSet<QString> m_fieldChanged;
};

} // namespace cadmora
