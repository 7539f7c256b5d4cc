/*
 * Runs a callable on a pool thread and reports its end through the future's extras, leaving the
 * completion of the future to the receiver of the finished signal. The guard's flags bracket the
 * run: started before the callable is entered, finished after the report.
 */
#include "task.h"

namespace cadmora::concurrent {

WorkerSignal::WorkerSignal()
    : QObject(nullptr)
{
}

// The semaphore is reached through _future, as the parameter has been moved from; _future is
// declared earlier and its shared reference keeps the pointer valid.
BaseTask::BaseTask(int id, FuturePtr future)
    : _signal(new WorkerSignal, [](WorkerSignal *signal) { signal->deleteLater(); })
    , _future(std::move(future))
    , _id(id)
    , _semaphore(_future->semaphore())
    , _guard(std::make_shared<RunGuard>())
{
}

BaseTask::~BaseTask() = default;

void BaseTask::_taskDone(const QList<QPair<QString, QVariant>> &values)
{
    for (const auto &value : values)
        _future->setExtra(value.first, value.second);
    emit _signal->finished(_future);
    _semaphore->release(1);
}

Task::Task(int id, FuturePtr future, std::function<QVariant()> target)
    : BaseTask(id, std::move(future))
    , _target(std::move(target))
{
}

void Task::run()
{
    {
        QMutexLocker locker(&_guard->mutex);
        _guard->started = true;
    }
    QVariant result;
    std::exception_ptr error;
    try {
        result = _target();
    } catch (...) {
        // Whatever was thrown fails the future: an exception leaving run()
        // would end the process.
        error = std::current_exception();
    }
    if (error)
        _taskDone({{QStringLiteral("exception"), QVariant::fromValue(error)}});
    else
        _taskDone({{QStringLiteral("result"), result}});
    QMutexLocker locker(&_guard->mutex);
    _guard->finished = true;
}

} // namespace cadmora::concurrent
