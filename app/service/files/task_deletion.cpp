#include "task_deletion.h"

#include "app/store/request_bus.h"
#include "app/store/entity/task_summary.h"

#include <QSet>

#include <utility>

namespace cadmora {

namespace {

// The names of what a delete carries (carried).
const QString kCarriedParts = QStringLiteral("parts");
const QString kCarriedTasks = QStringLiteral("tasks");

} // namespace

// Lives while the delete takes tasks or any of its parts is under way.
struct TaskDeletion::State
{
    QPointer<TaskFileRemover> remover;
    TaskFileRemover::Parts parts;
    Told told;
    Refused refused;
    TaskFileRemover::Outcome outcome;
    int partsUnderWay = 0;
    bool open = true;

    void partDone()
    {
        --partsUnderWay;
        tellWhenDone();
    }
    void tellWhenDone()
    {
        if (open || partsUnderWay > 0 || !told)
            return;
        // Once: a late answer finds nothing more to tell.
        const Told tell = std::exchange(told, Told());
        tell(outcome);
    }
};

TaskDeletion::TaskDeletion(TaskFileRemover *remover, TaskFileRemover::Parts parts, Told told, Refused refused)
    : m_state(std::make_shared<State>())
{
    m_state->remover = remover;
    m_state->parts = parts;
    m_state->refused = std::move(refused);
    if (parts)
        m_state->told = std::move(told);
}

TaskDeletion::~TaskDeletion()
{
    m_state->open = false;
    m_state->tellWhenDone();
}

void TaskDeletion::add(const QList<TaskPtr> &tasks)
{
    if (tasks.isEmpty())
        return;
    const std::shared_ptr<State> state = m_state;
    // Texts, not variants: the request is copied for the store thread
    // item by item when it holds variants, which for a long history keeps
    // this thread busy.
    QStringList ids;
    ids.reserve(tasks.size());
    for (const TaskPtr &task : tasks)
        ids << task->id;
    // One task's record goes by its id, a selection's in one transaction.
    const bool one = ids.size() == 1;
    const QString method = one ? QStringLiteral("removeById") : QStringLiteral("removeBatch");
    const NamedParams which = one ? NamedParams{{QStringLiteral("id"), ids.first()}}
                                  : NamedParams{{QStringLiteral("ids"), ids}};
    if (!state->parts || !state->remover) {
        // Answered all the same: a refusal leaves the rows where they are.
        sqlRequestWithError(
            nullptr, QStringLiteral("taskService"), method,
            [state, tasks](const QVariant &dropped, const QString &storeError) {
                if (!dropped.toBool() && state->refused)
                    state->refused(tasks, storeError);
            },
            which);
        return;
    }
    ++state->partsUnderWay;
    // The tasks with what tells their files apart; a stored row's summary
    // leaves out whether its run made the folder and which file its video
    // is: those rows are read first. Answers come in the order of the
    // requests, so the rows are in before the delete's answer.
    auto full = std::make_shared<QList<TaskPtr>>();
    QStringList stored;
    for (const TaskPtr &task : tasks) {
        if (TaskSummary::isSummaryOf(*task))
            stored << task->id;
        else
            *full << task;
    }
    auto hold = std::make_shared<TaskFileRemover::Hold>(state->remover->hold(tasks, state->parts));
    if (!stored.isEmpty()) {
        // A row that is gone already answers nothing, and its files stay.
        sqlRequest(
            QStringLiteral("taskService"), QStringLiteral("listByIds"),
            [full](const QVariant &answer) { *full += answer.value<QList<TaskPtr>>(); },
            {{QStringLiteral("ids"), stored}});
    }
    // Should the delete wait past this program's end, its removals go with it.
    sqlRequestWithError(
        nullptr, QStringLiteral("taskService"), method,
        [state, tasks, full, hold](const QVariant &dropped, const QString &storeError) {
            // The names stay pending until the remover has the files in hand.
            const TaskFileRemover::Hold held = std::exchange(*hold, TaskFileRemover::Hold());
            if (!state->remover) {
                // At the end of the program: nothing goes, nobody is told.
                state->partDone();
                return;
            }
            if (!dropped.toBool()) {
                // The rows stay, and so do their files: the refusal tells of both.
                if (state->refused)
                    state->refused(tasks, storeError);
                state->partDone();
                return;
            }
            state->remover->remove(*full, state->parts, [state](const TaskFileRemover::Outcome &outcome) {
                state->outcome.add(outcome);
                state->partDone();
            });
        },
        which, carried(state->parts, *full));
}

NamedParams TaskDeletion::carried(TaskFileRemover::Parts parts, const QList<TaskPtr> &tasks)
{
    return {{kCarriedParts, int(parts)}, {kCarriedTasks, QVariant::fromValue(tasks)}};
}

void TaskDeletion::carryOut(TaskFileRemover *remover, const SqlRequest &write, const QList<TaskPtr> &removed,
                            Told told)
{
    const TaskFileRemover::Parts parts(write.carried.value(kCarriedParts).toInt());
    if (!remover || !parts)
        return;
    QList<TaskPtr> tasks = write.carried.value(kCarriedTasks).value<QList<TaskPtr>>();
    QSet<QString> known;
    for (const TaskPtr &task : std::as_const(tasks))
        known.insert(task->id);
    // A row gone already (another copy's delete) names nothing: its files stay.
    for (const TaskPtr &row : removed) {
        if (!known.contains(row->id))
            tasks << row;
    }
    remover->remove(tasks, parts, [told = std::move(told)](const TaskFileRemover::Outcome &outcome) {
        if (told)
            told(outcome);
    });
}

} // namespace cadmora
