#pragma once

#include "app/store/entity/task.h"
#include "app/store/entity/task_summary.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace cadmora {

// One row of a task list: its task, and whether it is checked. A task of this
// session keeps the record it shares with the download service (in-memory
// state included); a stored one keeps only its summary, and a card that shows
// it gets a record made from that.
struct TaskRow
{
    TaskPtr task;
    TaskSummary summary;
    bool checked = false;
    // At the list's card width and mode; 0 until sized.
    int height = 0;
    // The file name on one line in the cards' font; below 0 until measured.
    float nameWidth = -1;

    const QString &id() const { return task ? task->id : summary.id; }
    const QString &fileName() const { return task ? task->fileName : summary.fileName; }
    bool isLive() const { return task ? task->isLive : summary.isLive; }
    TaskPtr record() const { return task ? task : summary.toTask(); }
};

// The rows of a list in display order (index 0 is the top) and by task id.
// Several rows of one id may exist; the id finds the one it was last given to.
class TaskRows
{
public:
    int count() const { return int(m_rows.size()); }
    TaskRow *at(int index) const { return m_rows[size_t(index)].get(); }
    // A walk over the rows: linear.
    int indexOf(const TaskRow *row) const;
    TaskRow *find(const QString &id) const { return m_byId.value(id); }

    // Inserts the rows in their order at `index`; each takes its id over
    // unless `takesId` says no.
    void insert(int index, std::vector<std::unique_ptr<TaskRow>> rows,
                const std::function<bool(const TaskRow &)> &takesId = {});
    // Takes the row out; its id finds nothing afterwards.
    std::unique_ptr<TaskRow> take(TaskRow *row);
    // Takes out every row `removed` picks, in one pass; answers them in
    // display order.
    std::vector<std::unique_ptr<TaskRow>> takeAll(const std::function<bool(const TaskRow &)> &removed);

    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

private:
    void forget(const TaskRow *row);

    std::vector<std::unique_ptr<TaskRow>> m_rows;
    QHash<QString, TaskRow *> m_byId;
};

} // namespace cadmora
