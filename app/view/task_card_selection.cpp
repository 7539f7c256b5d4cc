#include "app/view/task_card_selection.h"

#include "app/components/task_card.h"
#include "app/view/task_card_view.h"

#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/label.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace cadmora {

TaskCardSelection::TaskCardSelection(TaskCardView *list, Rows &rows, TaskCardFocus &focus)
    : m_list(list)
    , m_rows(rows)
    , m_focus(focus)
{
}

void TaskCardSelection::setMode(bool enter)
{
    if (enter == m_list->isSelectionMode)
        return;
    m_list->isSelectionMode = enter;
    // Rows first: what the cards report on leaving then changes nothing.
    if (!enter) {
        for (const auto &row : m_list->rows)
            row->checked = false;
    }
    for (TaskCardBase *card : m_rows.boundCards())
        card->setSelectionMode(enter);
    TaskCommandBarView *bar = m_list->commandView;
    if (enter) {
        bar->show();
        bar->raise();
    } else {
        // The bar's command ended selection mode: the focus goes back to the
        // rows, before Qt takes it from the hiding bar to wherever.
        QWidget *focus = QApplication::focusWidget();
        if (focus && bar->isAncestorOf(focus))
            m_focus.focusIntoRows(lumetta::followingFocusReason(focus));
        bar->hide();
        m_list->selectionCount = 0;
        m_allSelected = false;
    }
    // The check boxes take room from the names.
    m_rows.placesChanged();
}

void TaskCardSelection::selectAll()
{
    bool any = false;
    for (const auto &row : m_list->rows) {
        if (!row->checked) {
            row->checked = true;
            ++m_list->selectionCount;
            any = true;
        }
    }
    if (any) {
        setMode(true);
        for (TaskCardBase *card : m_rows.boundCards())
            card->setChecked(true);
    }
    m_allSelected = m_list->isSelectionMode;
}

void TaskCardSelection::onCardChecked(TaskCardBase *card, bool checked)
{
    if (TaskRow *row = m_rows.boundRow(card))
        setRowChecked(row, checked);
}

void TaskCardSelection::setRowChecked(TaskRow *row, bool checked)
{
    if (row->checked == checked)
        return;
    row->checked = checked;
    if (TaskCardBase *card = m_rows.boundCard(row))
        card->setChecked(checked);
    onRowCheckedChanged(checked);
}

void TaskCardSelection::onRowCheckedChanged(bool checked)
{
    if (checked) {
        ++m_list->selectionCount;
        setMode(true);
        return;
    }
    --m_list->selectionCount;
    if (m_list->selectionCount == 0)
        setMode(false);
}

void TaskCardSelection::removeSelectedTasks()
{
    QPointer<TaskCardView> self(m_list);
    // Only a task of this session can be running: a stored row's record is
    // not made for it (a long history would have one made for every row).
    QList<TaskPtr> running;
    for (const auto &row : m_list->rows) {
        if (row->checked && row->task && row->task->isRunning())
            running << row->task;
    }
    QPointer<DeleteTaskDialog> dialog = new DeleteTaskDialog(m_list->window(), true, false);
    dialog->contentLabel->setText(
        QCoreApplication::translate("TaskCardView", "Are you sure to delete these selected tasks?"));
    dialog->deleteFileCheckBox->setChecked(false);
    const bool accepted = dialog->exec();
    if (!dialog)
        return;
    const bool deleteFile = dialog->deleteFileCheckBox->isChecked();
    dialog->deleteLater();
    if (!accepted || !self)
        return;
    // Collected now: downloads that ended while the question was open have
    // taken their rows away already. Where those went decides what becomes
    // of them, as for one card's question.
    m_rows.removeChecked(deleteFile);
    for (const TaskPtr &task : std::as_const(running)) {
        if (!self)
            return;
        if (!task->isRunning() && !self->rows.find(task->id))
            emit self->deleteConfirmedElsewhere(task, deleteFile);
    }
}

QList<TaskPtr> TaskCardSelection::checkedTasks() const
{
    QList<TaskPtr> checked;
    for (const auto &row : m_list->rows) {
        if (row->checked)
            checked << row->record();
    }
    return checked;
}

void TaskCardSelection::removeCheckedRows(bool deleteFile)
{
    const QList<TaskPtr> checked = checkedTasks();
    QPointer<TaskCardView> self(m_list);
    for (const TaskPtr &task : checked) {
        // Each removal takes its row away before the next is looked for; the
        // list may go with one.
        if (!self)
            return;
        TaskRow *row = self->rows.find(task->id);
        if (row && row->checked)
            m_rows.actingCard(row)->removeTask(deleteFile);
    }
}

void TaskCardSelection::restartSelectedTasks()
{
    const QList<TaskPtr> checked = checkedTasks();
    // A re-run may wait for the stream probe, during which rows may go.
    QPointer<TaskCardView> self(m_list);
    for (const TaskPtr &task : checked) {
        if (!self)
            return;
        if (TaskRow *row = self->rows.find(task->id))
            m_rows.actingCard(row)->redownload();
    }
}

} // namespace cadmora
