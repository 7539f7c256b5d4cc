#include "task_executor.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstdio>
#include <stdexcept>

namespace cadmora {

int cpu_count()
{
    return 8;
}

BaseTaskExecutor::BaseTaskExecutor(bool useGlobalThreadPool)
    : QObject(nullptr)
    , m_useGlobalThreadPool(useGlobalThreadPool)
    , m_threadPool(useGlobalThreadPool ? QThreadPool::globalInstance() : new QThreadPool(this))
{
    if (!useGlobalThreadPool)
        m_threadPool->setMaxThreadCount(2 * cpu_count());
}

BaseTaskExecutor::~BaseTaskExecutor()
{
    // Runnables of our own pool must not outlive the executor they report to.
    if (!m_useGlobalThreadPool) {
        m_threadPool->clear();
        m_threadPool->waitForDone();
    }
}

void BaseTaskExecutor::deleteLater()
{
    if (!m_useGlobalThreadPool) {
        m_threadPool->clear();
        m_threadPool->waitForDone();
    }
    // The pool is our child and goes with us.
    QObject::deleteLater();
}

void BaseTaskExecutor::_taskRun(concurrent::BaseTask *task, const FuturePtr &future)
{
    const int id = m_taskCounter;
    m_tasks.insert(id, Entry{task, task->guard(), task->sharedSignal(), future});
    future->setTaskID(id);
    connect(task->signal(), &concurrent::WorkerSignal::finished, this, &BaseTaskExecutor::_taskDone,
            Qt::QueuedConnection);
    m_threadPool->start(task);
    ++m_taskCounter;
}

void BaseTaskExecutor::_taskDone(const FuturePtr &fut)
{
    // Keep the future alive while its handlers run, even after its entry is gone.
    const FuturePtr future = fut;
    if (const std::optional<int> id = future->getTaskID())
        m_tasks.remove(*id);
    const QVariant exception = future->getExtra(QStringLiteral("exception"));
    try {
        if (exception.isValid() && exception.metaType() == QMetaType::fromType<std::exception_ptr>()
            && exception.value<std::exception_ptr>()) {
            future->setFailed(exception.value<std::exception_ptr>());
        } else {
            future->setResult(future->getExtra(QStringLiteral("result")));
        }
    } catch (const std::exception &e) {
        // A cancelled future meets its late completion here, or a handler threw.
        qWarning().noquote() << "Future" << future->getTaskID().value_or(-1)
                             << "not completed:" << e.what();
    } catch (...) {
        qWarning().noquote() << "Future" << future->getTaskID().value_or(-1)
                             << "not completed: a handler threw";
    }
}

void BaseTaskExecutor::_taskCancel(const FuturePtr &fut)
{
    QList<FuturePtr> stack{fut};
    while (!stack.isEmpty()) {
        const FuturePtr f = stack.takeLast();
        if (!f->hasChildren() && !f->isDone()) {
            _taskSingleCancel(f);
            f->setFailed(FutureCancelled());
        }
        stack.append(f->getChildren());
    }
}

void BaseTaskExecutor::_taskSingleCancel(const FuturePtr &fut)
{
    const std::optional<int> id = fut->getTaskID();
    const auto it = id ? m_tasks.find(*id) : m_tasks.end();
    if (it == m_tasks.end())
        throw std::out_of_range(
            QStringLiteral("No runnable with id %1").arg(id ? QString::number(*id) : QStringLiteral("None"))
                .toStdString());
    Entry &entry = it.value();
    QMutexLocker locker(&entry.guard->mutex);
    if (entry.guard->finished)
        std::puts("The runnable has already been deleted");
    if (entry.guard->started)
        return;
    // Not started: the runnable is still in the queue, so the pointer is live.
    if (m_threadPool->tryTake(entry.runnable)) {
        locker.unlock();
        delete entry.runnable;
        m_tasks.erase(it);
    }
}

void BaseTaskExecutor::cancelTask(const FuturePtr &fut)
{
    qWarning("BaseTaskExecutor.cancelTask: 目前好像不能正常工作...");
    _taskCancel(fut);
}

namespace {

// The application's destructor waits for Qt's global pool; the executor's
// own pool is waited for alongside it, so no job outlives the application.
void waitForExecutorPool()
{
    TaskExecutor::instance()->threadPool()->waitForDone();
}

} // namespace

TaskExecutor *TaskExecutor::instance()
{
    // Lives until the process ends; nothing deletes it. Its jobs block (a
    // cover cut, a playlist fetch): on Qt's global pool they would hold up
    // the window's painting, which Qt's raster engine spreads over that pool.
    static TaskExecutor *const globalInstance = [] {
        auto *executor = new TaskExecutor(false);
        qAddPostRoutine(waitForExecutorPool);
        return executor;
    }();
    return globalInstance;
}

} // namespace cadmora
