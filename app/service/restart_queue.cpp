#include "app/service/restart_queue.h"

#include "app/service/download_task_service.h"
#include "app/service/z3i8ze_service.h"
#include "app/store/entity/task_summary.h"

#include <QPointer>

namespace cadmora {

RestartQueue::RestartQueue(QObject *parent)
    : QObject(parent)
{
}

bool RestartQueue::add(const TaskPtr &task)
{
    if (!z3i8zeService()->isAvailable())
        return false;
    m_queue.enqueue(task);
    runNext();
    return true;
}

void RestartQueue::runNext()
{
    // A start may wait for the stream probe in a nested event loop, where
    // more requests come: they wait their turn.
    if (m_running)
        return;
    m_running = true;
    QPointer<RestartQueue> self(this);
    while (!m_queue.isEmpty()) {
        const TaskPtr task = m_queue.dequeue();
        if (TaskSummary::isSummaryOf(*task)) {
            // A stored row's record leaves the command out: it is read first,
            // and the requests after it wait for it.
            downloadTaskService()->readStoredTask(task, this, [this](const TaskPtr &stored) {
                QPointer<RestartQueue> self(this);
                start(stored);
                if (!self)
                    return;
                m_running = false;
                runNext();
            });
            return;
        }
        start(task);
        if (!self)
            return;
    }
    m_running = false;
}

void RestartQueue::start(const TaskPtr &task)
{
    QPointer<RestartQueue> self(this);
    QString refusal;
    QString renamedTo;
    DownloadNamePlanner::NameTaken takenBy = DownloadNamePlanner::NameTaken::File;
    const bool started = downloadTaskService()->restart(task, &refusal, &renamedTo, &takenBy);
    if (!self)
        return;
    emit restarted(started, refusal, renamedTo, takenBy);
}

} // namespace cadmora
