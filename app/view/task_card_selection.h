#pragma once

#include "app/common/database/entity/task.h"

#include <QList>

namespace cadmora {

class TaskCardBase;
class TaskCardView;
struct TaskRow;

// Selection mode of a list of task cards, driven by the cards' check boxes:
// the check states, kept in the rows so that they hold for rows out of view,
// their count (the last check taken off ends the mode), Select All, and what
// the floating command bar does with the checked rows.
class TaskCardSelection
{
public:
    explicit TaskCardSelection(TaskCardView *list);

    void setMode(bool enter);
    // Checks every row; see TaskCardView::selectAll.
    void selectAll();
    // Select All holds: selection mode has not ended since.
    bool isAllSelected() const { return m_allSelected; }
    // The card's check box was checked or cleared.
    void onCardChecked(TaskCardBase *card, bool checked);
    // A row's check came or went: the count follows, and the mode with it.
    void onRowCheckedChanged(bool checked);
    // The tasks of the checked rows, top first.
    QList<TaskPtr> checkedTasks() const;
    // Each checked row's card removes its task (rows out of view act through
    // a card bound to them for the moment).
    void removeCheckedRows(bool deleteFile);

    // The bar's Delete: asks, then the list removes the rows still checked.
    void removeSelectedTasks();
    // The bar's Restart: each checked row's card restarts its task.
    void restartSelectedTasks();

private:
    void setRowChecked(TaskRow *row, bool checked);

    TaskCardView *const m_list;
    bool m_allSelected = false;
};

} // namespace cadmora
