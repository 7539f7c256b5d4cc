#include "app/view/task_card_selection.h"

#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_command_bar_view.h"
#include "app/view/task_card_focus.h"
#include "app/view/task_rows.h"

#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/label.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace cadmora {

TaskCardSelection::TaskCardSelection(TaskCardBindings &bindings, TaskCardFocus &focus)
    : m_bindings(bindings)
    , m_focus(focus)
{
}

void TaskCardSelection::setSelectionMode(bool enter)
{
    if (enter == m_selectionMode)
        return;
    m_selectionMode = enter;
    // Rows first: what the cards report on leaving then changes nothing.
    if (!enter) {
        for (const auto &row : m_bindings.listRows())
            row->checked = false;
    }
    for (TaskCardBase *card : m_bindings.boundCards())
        card->setSelectionMode(enter);
    TaskCommandBarView *bar = m_bindings.commandBar();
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
        setCount(0);
        m_allSelected = false;
    }
    emit selectionModeChanged(enter);
}

void TaskCardSelection::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    emit countChanged(count);
}

void TaskCardSelection::selectAll()
{
    int checked = 0;
    for (const auto &row : m_bindings.listRows()) {
        if (!row->checked) {
            row->checked = true;
            ++checked;
        }
    }
    if (checked > 0) {
        setCount(m_count + checked);
        setSelectionMode(true);
        for (TaskCardBase *card : m_bindings.boundCards())
            card->setChecked(true);
    }
    m_allSelected = m_selectionMode;
}

void TaskCardSelection::onCardChecked(TaskCardBase *card, bool checked)
{
    if (TaskRow *row = m_bindings.boundRow(card))
        setRowChecked(row, checked);
}

void TaskCardSelection::setRowChecked(TaskRow *row, bool checked)
{
    if (row->checked == checked)
        return;
    row->checked = checked;
    if (TaskCardBase *card = m_bindings.boundCard(row))
        card->setChecked(checked);
    onRowCheckedChanged(checked);
}

void TaskCardSelection::onRowCheckedChanged(bool checked)
{
    if (checked) {
        setCount(m_count + 1);
        setSelectionMode(true);
        return;
    }
    setCount(m_count - 1);
    if (m_count == 0)
        setSelectionMode(false);
}

void TaskCardSelection::onCheckedRowsAdded(int added)
{
    if (added == 0)
        return;
    setCount(m_count + added);
    setSelectionMode(true);
}

void TaskCardSelection::removeSelectedTasks()
{
    QPointer<QWidget> self(m_bindings.listWidget());
    // Only a task of this session can be running: a stored row's record is
    // not made for it (a long history would have one made for every row).
    QList<TaskPtr> running;
    for (const auto &row : m_bindings.listRows()) {
        if (row->checked && row->task && row->task->isRunning())
            running << row->task;
    }
    QPointer<DeleteTaskDialog> dialog = new DeleteTaskDialog(m_bindings.listWidget()->window(), true, false);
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
    m_bindings.removeCheckedRows(deleteFile);
    for (const TaskPtr &task : std::as_const(running)) {
        if (!self)
            return;
        if (!task->isRunning() && !m_bindings.listRows().find(task->id))
            m_bindings.tellDeleteConfirmedElsewhere(task, deleteFile);
    }
}

QList<TaskPtr> TaskCardSelection::checkedTasks() const
{
    QList<TaskPtr> checked;
    for (const auto &row : m_bindings.listRows()) {
        if (row->checked)
            checked << row->record();
    }
    return checked;
}

void TaskCardSelection::restartSelectedTasks()
{
    const QList<TaskPtr> checked = checkedTasks();
    // A restart may wait for the stream probe, during which rows may go.
    QPointer<QWidget> self(m_bindings.listWidget());
    for (const TaskPtr &task : checked) {
        if (!self)
            return;
        if (TaskRow *row = m_bindings.listRows().find(task->id))
            m_bindings.actingCard(row)->restart();
    }
}

} // namespace cadmora
