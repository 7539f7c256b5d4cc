#pragma once

#include "app/common/database/entity/task.h"

#include <QList>

namespace cadmora {

class TaskCardBase;
class TaskCardFocus;
class TaskCardView;
struct TaskRow;

// Selection mode of a list of task cards, driven by the cards' check boxes:
// the check states, kept in the rows so that they hold for rows out of view,
// their count (the last check taken off ends the mode), Select All, and what
// the floating command bar does with the checked rows.
class TaskCardSelection
{
public:
    // What the selection needs of its list beyond its widget, its rows and
    // its mode's public state: the cards bound to rows, and the moves on the
    // rows that only the list makes.
    class Rows
    {
    public:
        // The card bound to the row, the row bound to the card; null for none.
        virtual TaskCardBase *boundCard(const TaskRow *row) const = 0;
        virtual TaskRow *boundRow(TaskCardBase *card) const = 0;
        virtual QList<TaskCardBase *> boundCards() const = 0;
        // The card showing the row, or one bound to it until the next use.
        virtual TaskCardBase *actingCard(TaskRow *row) = 0;
        // The rows' heights or places changed (the check boxes take room).
        virtual void placesChanged() = 0;
        // What a confirmed Delete does to the checked rows, as the list does it.
        virtual void removeChecked(bool deleteFile) = 0;

    protected:
        ~Rows() = default;
    };

    // The focus goes back to the rows through `focus` when the bar's command
    // ends selection mode.
    TaskCardSelection(TaskCardView *list, Rows &rows, TaskCardFocus &focus);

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
    Rows &m_rows;
    TaskCardFocus &m_focus;
    bool m_allSelected = false;
};

} // namespace cadmora
