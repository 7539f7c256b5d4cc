#pragma once

#include "future.h"

#include <QMutex>
#include <QObject>
#include <QRunnable>

#include <functional>
#include <memory>

namespace cadmora {

// The runnables live in a namespace of their own: the task record of the
// store is cadmora::Task.
namespace concurrent {

// Carries a runnable's end to the executor's thread. It belongs to the thread
// that built the runnable and outlives the runnable (shared, deleted through
// its thread's event loop).
class WorkerSignal : public QObject
{
    Q_OBJECT

public:
    WorkerSignal();

signals:
    void finished(cadmora::FuturePtr future);
};

// Tells the executor whether the pool has started a runnable, so that a
// cancellation never touches a runnable that may already be gone.
struct RunGuard
{
    QMutex mutex;
    bool started = false;
    bool finished = false;
};

class BaseTask : public QRunnable
{
public:
    BaseTask(int id, FuturePtr future);
    ~BaseTask() override;

    WorkerSignal *signal() const { return _signal.get(); }
    std::shared_ptr<WorkerSignal> sharedSignal() const { return _signal; }
    std::shared_ptr<RunGuard> guard() const { return _guard; }
    int id() const { return _id; }
    FuturePtr future() const { return _future; }

protected:
    // Records the outcome as extras of the future, announces the end, then
    // releases the future's semaphore (in this order: waiters may read the
    // extras as soon as they resume).
    void _taskDone(const QList<QPair<QString, QVariant>> &values);

    std::shared_ptr<WorkerSignal> _signal;
    FuturePtr _future;
    int _id;
    QSemaphore *_semaphore;
    std::shared_ptr<RunGuard> _guard;
};

// Runs one callable; its arguments are bound into it. The callable's value
// becomes the extra "result"; anything it throws becomes the extra
// "exception" (a std::exception_ptr). Nothing escapes run().
class Task : public BaseTask
{
public:
    Task(int id, FuturePtr future, std::function<QVariant()> target);

    void run() override;

private:
    std::function<QVariant()> _target;
};

} // namespace concurrent
} // namespace cadmora
