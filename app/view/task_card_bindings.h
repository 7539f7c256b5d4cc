#pragma once

#include "app/store/entity/task.h"

#include <QList>
#include <QRect>
#include <Qt>

class QWidget;

namespace cadmora {

class TaskCardBase;
class TaskCommandBarView;
class TaskRows;
struct TaskRow;

// All that the helpers of a list of task cards (the keyboard, the selection)
// reach of it: its widget and its rows, which card is bound to which row,
// where rows are in view, the moves on rows that only the list makes and
// what the list tells of what they did. The list implements it; nothing
// else of it is theirs.
class TaskCardBindings
{
public:
    // The list as a widget: the parent of its cards, one stop of its
    // window's Tab chain.
    virtual QWidget *listWidget() = 0;
    // Its rows, top first.
    virtual const TaskRows &listRows() const = 0;
    // The floating bar of its selection mode.
    virtual TaskCommandBarView *commandBar() = 0;

    // The card bound to the row, the row bound to the card; null for none.
    virtual TaskCardBase *boundCard(const TaskRow *row) const = 0;
    virtual TaskRow *boundRow(TaskCardBase *card) const = 0;
    virtual QList<TaskCardBase *> boundCards() const = 0;
    // The index of the bound card's row, -1 for none.
    virtual int indexOfCard(const TaskCardBase *card) const = 0;
    // The card showing the row, or one bound to it until the next use: lets
    // an action reach a row in the card's own way, shown or not.
    virtual TaskCardBase *actingCard(TaskRow *row) = 0;

    // Scrolls the row into view.
    virtual void showRow(int index) = 0;
    // Binds a card to every row in view now, not in a later turn.
    virtual void bindShownRows() = 0;
    // The first (or last) row wholly in view, else partly; -1 without rows.
    virtual int rowInView(bool last) = 0;
    // The part of the list that its ancestors let show, in its own coordinates.
    virtual QRect shownRect() const = 0;

    // What a confirmed Delete does to the checked rows, as the list does it.
    virtual void removeCheckedRows(bool deleteFile) = 0;

    // The list tells that the focus had no row left to go to, and that a
    // delete was confirmed for a task whose row left it meanwhile.
    virtual void tellFocusLeftEmptyList(Qt::FocusReason reason) = 0;
    virtual void tellDeleteConfirmedElsewhere(const TaskPtr &task, bool deleteFile) = 0;

protected:
    ~TaskCardBindings() = default;
};

} // namespace cadmora
