#pragma once

#include "future.h"
#include "task.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace cadmora {

// The number of threads an executor with its own pool is sized by (twice it).
int cpu_count();

// Runs callables on a thread pool and completes their futures on the thread
// that owns the executor.
class BaseTaskExecutor : public QObject
{
    Q_OBJECT

public:
    explicit BaseTaskExecutor(bool useGlobalThreadPool = true);
    ~BaseTaskExecutor() override;

    bool useGlobalThreadPool() const { return m_useGlobalThreadPool; }
    QThreadPool *threadPool() const { return m_threadPool; }
    int taskCount() const { return int(m_tasks.size()); }
    int taskCounter() const { return m_taskCounter; }

    // With a pool of its own: drops the queued runnables and waits for the
    // running ones before the executor is scheduled for deletion.
    void deleteLater();

    // Deprecated: warns, then cancels the future and the futures under it.
    void cancelTask(const FuturePtr &fut);

protected:
    void _taskRun(concurrent::BaseTask *task, const FuturePtr &future);
    void _taskCancel(const FuturePtr &fut);
    void _taskSingleCancel(const FuturePtr &fut);

private:
    void _taskDone(const FuturePtr &fut);

    struct Entry
    {
        concurrent::BaseTask *runnable = nullptr;
        std::shared_ptr<concurrent::RunGuard> guard;
        std::shared_ptr<concurrent::WorkerSignal> signal;
        FuturePtr future;
    };

    bool m_useGlobalThreadPool;
    QThreadPool *m_threadPool;
    QHash<int, Entry> m_tasks;
    int m_taskCounter = 0;
};

class TaskExecutor : public BaseTaskExecutor
{
    Q_OBJECT

public:
    using BaseTaskExecutor::BaseTaskExecutor;

    // Runs `target(args...)` on the pool and returns its future at once. The
    // arguments are copied; the callable's value (none for void) is the
    // future's result.
    template<class F, class... Args>
    FuturePtr asyncRun(F &&target, Args &&...args)
    {
        FuturePtr future = Future::create();
        auto bound = [fn = std::forward<F>(target),
                      tuple = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...)]() mutable {
            return std::apply(
                [&fn](auto &...unpacked) { return toVariant([&] { return std::invoke(fn, unpacked...); }); },
                tuple);
        };
        _taskRun(new concurrent::Task(taskCounter(), future, std::move(bound)), future);
        return future;
    }

    // The process-wide executor on Qt's global pool, made on first use.
    static TaskExecutor *instance();

    template<class F, class... Args>
    static FuturePtr runTask(F &&task, Args &&...args)
    {
        return instance()->asyncRun(std::forward<F>(task), std::forward<Args>(args)...);
    }

private:
    template<class G>
    static QVariant toVariant(G &&call)
    {
        using R = std::invoke_result_t<G>;
        if constexpr (std::is_void_v<R>) {
            call();
            return QVariant();
        } else if constexpr (std::is_same_v<std::decay_t<R>, QVariant>) {
            return call();
        } else {
            return QVariant::fromValue(call());
        }
    }
};

} // namespace cadmora
