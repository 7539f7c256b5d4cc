#pragma once

#include "app/store/entity/task.h"
#include "app/view/task_card_bindings.h"

#include <QList>
#include <QObject>

namespace cadmora {

class TaskCardFocus;

// Selection mode of a list of task cards, driven by the cards' check boxes:
// the check states, kept in the rows so that they hold for rows out of view,
// their count (the last check taken off ends the mode), Select All, and what
// the floating command bar does with the checked rows. It alone changes the
// mode, the count and whether Select All holds, and tells the mode's and the
// count's changes.
class TaskCardSelection : public QObject
{
    Q_OBJECT
public:
    // The list, its rows and cards are reached through `bindings`; the focus
    // goes back to the rows through `focus` when the bar's command ends
    // selection mode.
    TaskCardSelection(TaskCardBindings &bindings, TaskCardFocus &focus);

    bool isSelectionMode() const { return m_selectionMode; }
    // How many rows are checked; 0 whenever the list is not in selection mode.
    int count() const { return m_count; }
    // Select All holds: selection mode has not ended since.
    bool isAllSelected() const { return m_allSelected; }
    // The tasks of the checked rows, top first.
    QList<TaskPtr> checkedTasks() const;

    void setSelectionMode(bool enter);
    // Checks every row; see TaskCardView::selectAll.
    void selectAll();
    // The card's check box was checked or cleared.
    void onCardChecked(TaskCardBase *card, bool checked);
    // A row's check came or went: the count follows, and the mode with it.
    void onRowCheckedChanged(bool checked);
    // Rows went into the list checked (Select All took them in as they were
    // read): the count follows.
    void onCheckedRowsAdded(int added);

    // The bar's Delete: asks, then the list removes the rows still checked.
    void removeSelectedTasks();
    // The bar's Restart: each checked row's card restarts its task.
    void restartSelectedTasks();

signals:
    // After the cards and the bar have followed.
    void selectionModeChanged(bool selectionMode);
    // As the count changes: the checks that start selection mode are told
    // before the mode, and the count's fall to 0 as the mode ends before it.
    void countChanged(int count);

private:
    void setRowChecked(TaskRow *row, bool checked);
    void setCount(int count);

    TaskCardBindings &m_bindings;
    TaskCardFocus &m_focus;
    bool m_selectionMode = false;
    int m_count = 0;
    bool m_allSelected = false;
};

} // namespace cadmora
