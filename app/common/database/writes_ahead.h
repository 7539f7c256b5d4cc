#pragma once

#include "app/common/database/database.h"
#include "app/common/database/entity/task_summary.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

namespace cadmora {

// The writes of this program that a list read is served ahead of (they wait
// for another program's lock), as the read must see them: the tasks they
// store and the ones they remove. With them a page of stored summaries is
// answered as it would have been in its turn.
class WritesAhead
{
public:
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

private:
    void remove(const QString &id);

    QSet<QString> m_removed;
    bool m_cleared = false;
    QHash<QString, TaskPtr> m_added;
};

} // namespace cadmora
