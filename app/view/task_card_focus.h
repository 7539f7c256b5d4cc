#pragma once

#include "app/store/entity/task.h"
#include "app/view/task_card_bindings.h"

#include <Qt>

#include <functional>

namespace cadmora {

struct TaskRow;

// The keyboard in a list of task cards. The list is one stop of its window's
// Tab chain, which hands the focus to the row in view; from there Tab goes
// through each card's controls and on to the next row's, scrolling it into
// view, and leaves the list after the last row (Backtab likewise upwards).
// The card with the focus keeps its row while it scrolls out of view, and
// when the row goes the focus goes to the row that takes its place.
class TaskCardFocus
{
public:
    // The list, its cards and places are reached through `bindings`.
    explicit TaskCardFocus(TaskCardBindings &bindings);

    // A card made for the list: its controls are reached through the list,
    // never through the window's chain, where they stand in the order of
    // making rather than of their rows.
    void adoptCard(TaskCardBase *card);
    // The bound card whose control has the focus, or null.
    TaskCardBase *focusedCard() const;
    // Whether some of the card with the focus is in view.
    bool isFocusedCardShown() const;
    // Gives the focus to the first (or the last) row wholly in view, to the
    // control in the place of the one that has it.
    void focusRowInView(bool last);
    // The list as a stop of the chain got the focus: it passes it on to a
    // row in view.
    void focusIn(Qt::FocusReason reason);
    // Tab and Backtab from a card's control, and a control that hides; false
    // when no card of the list has the focus.
    bool focusNextPrevChild(bool next);
    // Into the rows in view, or, without rows, out of the list.
    void focusIntoRows(Qt::FocusReason reason);

    // Where the focus was when its row went with others.
    struct Handover
    {
        int index = -1;
        // Among its card's stops, as focusRow takes it.
        int control = 0;
        Qt::FocusReason reason = Qt::OtherFocusReason;
    };
    // Before the rows `removed` picks go: when the focus is on one of them,
    // it is dropped, and where it was kept for handOver.
    Handover takeFrom(const std::function<bool(const TaskRow &)> &removed);
    // Once they went: the focus goes to the row that took the place of the
    // one it was on.
    void handOver(const Handover &handover);

private:
    // Where `control` is among the card's keyboard stops, for focusRow: from
    // the start, but the last one's from the end.
    static int stopOf(const TaskCardBase *card, QWidget *control);
    // Gives the focus to the row's control at `control` of its stops (the
    // last one past the end, from the end when negative).
    bool focusRow(int index, int control, Qt::FocusReason reason);
    // To the stop of the window's chain before or after the list.
    void focusOutside(bool next);
    void onFocusOutlivedTask(TaskCardBase *card, const TaskPtr &asked, int control, Qt::FocusReason reason);

    TaskCardBindings &m_bindings;
};

} // namespace cadmora
