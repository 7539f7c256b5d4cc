/*
 * Moves keyboard focus between the cards of a task list, whose rows have cards only while bound.
 * It keeps no focus state of its own: the current card is worked out from QApplication's focus
 * widget, and rows, cards and scrolling come from the bindings. Row moves funnel into focusRow,
 * which scrolls, binds and then focuses. Removing rows takes two calls around the change: takeFrom
 * while the rows still exist, handOver once they are gone.
 */
#include "app/view/task_card_focus.h"

#include "app/components/task_cards/task_card_base.h"
#include "app/view/task_rows.h"

#include "toolkit/common/keyboard_focus.h"

#include <QApplication>

namespace cadmora {

namespace {

bool isTabReachable(const QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->window() == window
        && w->isVisibleTo(window);
}

} // namespace

TaskCardFocus::TaskCardFocus(TaskCardBindings &bindings)
    : m_bindings(bindings)
{
}

void TaskCardFocus::adoptCard(TaskCardBase *card)
{
    // Only the Tab bit is cleared, so a control that took focus by click still does, and setFocus
    // works on it regardless of policy.
    for (QWidget *control : card->controls())
        control->setFocusPolicy(Qt::FocusPolicy(control->focusPolicy() & ~Qt::TabFocus));
    QObject::connect(card, &TaskCardBase::focusOutlivedTask, m_bindings.listWidget(),
                     [this, card](const TaskPtr &asked, int control, Qt::FocusReason reason) {
                         onFocusOutlivedTask(card, asked, control, reason);
                     });
}

// The result is a position focusRow understands. With three stops, the middle one gives 1 and the
// last gives -1; a single stop gives 0, and so does a control that is not among the stops.
int TaskCardFocus::stopOf(const TaskCardBase *card, QWidget *control)
{
    const QList<QWidget *> stops = card->keyboardStops();
    const int stop = qMax(0, int(stops.indexOf(control)));
    // The last stays the last (a card's Delete): the card that takes the
    // place may be of another kind, with more stops between.
    return stops.size() > 1 && stop == stops.size() - 1 ? -1 : stop;
}

TaskCardBase *TaskCardFocus::focusedCard() const
{
    QWidget *list = m_bindings.listWidget();
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == list || !list->isAncestorOf(focus))
        return nullptr;
    // The ancestor check above guarantees that this climb meets the list; without it the loop
    // would run past the top-level widget into null.
    QWidget *w = focus;
    while (w->parentWidget() != list)
        w = w->parentWidget();
    auto *card = qobject_cast<TaskCardBase *>(w);
    // A card can be a child of the list without standing for a row, such as a spare or measuring
    // card; those count as no focused card.
    return card && m_bindings.boundRow(card) ? card : nullptr;
}

TaskCardFocus::Handover TaskCardFocus::takeFrom(const std::function<bool(const TaskRow &)> &removed)
{
    Handover handover;
    TaskCardBase *focused = focusedCard();
    if (!focused || !removed(*m_bindings.boundRow(focused)))
        return handover;
    handover.index = m_bindings.indexOfCard(focused);
    QWidget *focus = QApplication::focusWidget();
    handover.control = stopOf(focused, focus);
    handover.reason = lumetta::followingFocusReason(focus);
    // Counts off the removed rows above. With the focus on row 5 and rows 2, 3 and 5 going, the
    // index becomes 3, which is where the former row 6 ends up.
    for (int i = handover.index - 1; i >= 0; --i) {
        if (removed(*m_bindings.listRows().at(i)))
            --handover.index;
    }
    // Dropped before its card hides, which would have Qt move it on.
    focus->clearFocus();
    return handover;
}

void TaskCardFocus::handOver(const Handover &handover)
{
    const int count = m_bindings.listRows().count();
    // An index of -1 means the focus was not on a removed row, so nothing moves. If the tail of
    // the list went, the new last row is used.
    if (handover.index >= 0 && count > 0)
        focusRow(qMin(handover.index, count - 1), handover.control, handover.reason);
    else if (handover.index >= 0)
        m_bindings.tellFocusLeftEmptyList(handover.reason);
}

bool TaskCardFocus::focusRow(int index, int control, Qt::FocusReason reason)
{
    if (index < 0 || index >= m_bindings.listRows().count())
        return false;
    m_bindings.showRow(index);
    // The row's card now, not in a later turn.
    m_bindings.bindShownRows();
    TaskCardBase *card = m_bindings.boundCard(m_bindings.listRows().at(index));
    if (!card)
        return false;
    const QList<QWidget *> stops = card->keyboardStops();
    if (stops.isEmpty())
        return false;
    // Out-of-range positions are clamped: with three stops, -1 gives 2, -5 gives 0 and 7 gives 2.
    const qsizetype at =
        control < 0 ? qMax<qsizetype>(0, stops.size() + control) : qMin<qsizetype>(control, stops.size() - 1);
    stops.at(at)->setFocus(reason);
    return true;
}

void TaskCardFocus::focusIntoRows(Qt::FocusReason reason)
{
    if (!focusRow(m_bindings.rowInView(reason == Qt::BacktabFocusReason), reason == Qt::BacktabFocusReason ? -1 : 0,
                  reason)
        && m_bindings.listRows().count() == 0)
        m_bindings.tellFocusLeftEmptyList(reason);
}

void TaskCardFocus::focusOutside(bool next)
{
    QWidget *list = m_bindings.listWidget();
    QWidget *top = list->window();
    // The focus chain is a ring, so coming back to the list ends the search; the focus then stays
    // where it is.
    for (QWidget *w = next ? list->nextInFocusChain() : list->previousInFocusChain(); w && w != list;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!list->isAncestorOf(w) && isTabReachable(w, top)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TaskCardFocus::focusIn(Qt::FocusReason reason)
{
    if (m_bindings.listRows().count() == 0 && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
        // Nothing to stop at: Tab goes on past the empty list.
        focusOutside(reason == Qt::TabFocusReason);
        return;
    }
    focusIntoRows(reason);
}

bool TaskCardFocus::focusNextPrevChild(bool next)
{
    TaskCardBase *card = focusedCard();
    if (!card || !m_bindings.listWidget()->isVisible())
        return false;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const int index = m_bindings.indexOfCard(card);
    // The next control of the card in reading order; the focus may be on one
    // just hidden (the check box as selection mode ends).
    const QList<QWidget *> &controls = card->controls();
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    const qsizetype step = next ? 1 : -1;
    // A focus widget that is not itself one of the controls starts the search at the card's near
    // end for the direction of travel.
    const qsizetype from = at < 0 ? (next ? 0 : controls.size() - 1) : at + step;
    for (qsizetype i = from; i >= 0 && i < controls.size(); i += step) {
        QWidget *control = controls.at(i);
        if (control->isVisibleTo(card) && control->isEnabled()) {
            // The focused card keeps its row even when scrolled away, so the row is brought back
            // into view first.
            m_bindings.showRow(index);
            control->setFocus(reason);
            return true;
        }
    }
    // Stepping past either end makes focusRow refuse the index, for example -1 on Backtab from row
    // 0, and that is what leads out of the list.
    if (!focusRow(index + int(step), next ? 0 : -1, reason))
        focusOutside(next);
    return true;
}

bool TaskCardFocus::isFocusedCardShown() const
{
    const TaskCardBase *card = focusedCard();
    return card && m_bindings.shownRect().intersects(card->geometry());
}

void TaskCardFocus::focusRowInView(bool last)
{
    TaskCardBase *card = focusedCard();
    if (!card)
        return;
    QWidget *focus = QApplication::focusWidget();
    // Counted from the start even for the last stop, unlike stopOf: the third of three stops leads
    // to the third of four, not to the fourth.
    const int control = qMax(0, int(card->keyboardStops().indexOf(focus)));
    focusRow(m_bindings.rowInView(last), control, lumetta::followingFocusReason(focus));
}

void TaskCardFocus::onFocusOutlivedTask(TaskCardBase *card, const TaskPtr &asked, int control, Qt::FocusReason reason)
{
    // The focus came back to a card that shows another task by now, or went
    // elsewhere as the card had left the view: it goes to the asked task's
    // row, or, when that left the list, into the rows.
    const TaskRows &rows = m_bindings.listRows();
    // Looked up by id, since the task may have a different card or index by now.
    TaskRow *row = rows.find(asked->id);
    const int index = row ? rows.indexOf(row) : -1;
    const int stop = stopOf(card, card->controls().value(control));
    if (index < 0 || !focusRow(index, stop, reason))
        focusIntoRows(reason);
}

} // namespace cadmora
