/*
 * Keeps rows in display order in a vector that owns them, beside a hash of plain pointers by id.
 * Removal clears a row's hash entry before its ownership passes to the caller, who may then
 * destroy it.
 */
#include "app/view/task_rows.h"

#include <algorithm>
#include <iterator>

namespace cadmora {

int TaskRows::indexOf(const TaskRow *row) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto &held) { return held.get() == row; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void TaskRows::insert(int index, std::vector<std::unique_ptr<TaskRow>> rows,
                      const std::function<bool(const TaskRow &)> &takesId)
{
    // Runs before the move below, which leaves null pointers in `rows`. Of two rows with one id,
    // the later takes it.
    for (const auto &row : rows) {
        if (!takesId || takesId(*row))
            m_byId.insert(row->id(), row.get());
    }
    m_rows.insert(m_rows.begin() + index, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

void TaskRows::forget(const TaskRow *row)
{
    const auto it = m_byId.constFind(row->id());
    // With rows A and B of one id and the entry on B, removing A leaves B findable.
    if (it != m_byId.constEnd() && it.value() == row)
        m_byId.erase(it);
}

std::unique_ptr<TaskRow> TaskRows::take(TaskRow *row)
{
    const int index = indexOf(row);
    if (index < 0)
        return nullptr;
    forget(row);
    std::unique_ptr<TaskRow> taken = std::move(m_rows[size_t(index)]);
    m_rows.erase(m_rows.begin() + index);
    return taken;
}

std::vector<std::unique_ptr<TaskRow>> TaskRows::takeAll(const std::function<bool(const TaskRow &)> &removed)
{
    std::vector<std::unique_ptr<TaskRow>> taken;
    std::vector<std::unique_ptr<TaskRow>> kept;
    kept.reserve(m_rows.size());
    // Rows moved out leave nulls in m_rows until it is replaced below, so `removed` must not walk
    // this list.
    for (auto &row : m_rows) {
        if (removed(*row)) {
            forget(row.get());
            taken.push_back(std::move(row));
        } else {
            kept.push_back(std::move(row));
        }
    }
    m_rows = std::move(kept);
    return taken;
}

} // namespace cadmora
