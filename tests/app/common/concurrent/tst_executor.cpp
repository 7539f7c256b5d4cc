/*
 * Hands callables to TaskExecutor and checks how their outcome comes back through the returned
 * Future. A callable runs on a pool thread, while the handlers given to then() run in the test's
 * own thread once its event loop turns, which the QTRY macros see to. That is why handlers may be
 * attached after the task has started. Later cases cover waiting, gathering, cancelling and
 * deleting an executor. They use semaphores to hold pool threads at a known point, so the order of
 * events does not depend on timing.
 */
#include "app/common/concurrent/concurrent.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <stdexcept>

using namespace cadmora;

namespace {

enum class Outcome { Value, Nothing, StdError, Integer, FutureFamily };

// Runs on a pool thread and ends in one of five ways, by return or by throw. The return after the
// switch serves an int cast to Outcome that matches no enumerator.
QVariant runOutcome(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Value:
        return 42;
    case Outcome::Nothing:
        return QVariant();
    case Outcome::StdError:
        throw std::runtime_error("boom");
    case Outcome::Integer:
        throw 7;
    case Outcome::FutureFamily:
        throw FutureCancelled();
    }
    return QVariant();
}

} // namespace

class tst_Executor : public QObject
{
    Q_OBJECT

private slots:
    void outcomeReachesGuiThread_data();
    void outcomeReachesGuiThread();
    void argumentsReachCallable();
    void voidCallable();
    void idsAndProcessWideInstance();
    void blockingJobsLeaveQtsPoolFree();
    void laterFinisherCompletesLater();
    void waitReturnsAfterWork();
    void gatherExecutorFutures();
    void cancelQueuedRunnable();
    void cancelDoneFutureChangesNothing();
    void ownPoolDeleteLaterWaitsForRunning();
    void cancelForeignFutureFails();
    void handlersDroppedWithContext();
};

void tst_Executor::outcomeReachesGuiThread_data()
{
    // The outcome is stored as an int and cast back in the test, so the enum needs no metatype of
    // its own.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("text");

    QTest::newRow("value") << int(Outcome::Value) << false << "42";
    QTest::newRow("nothing") << int(Outcome::Nothing) << false << "None";
    QTest::newRow("std error") << int(Outcome::StdError) << true << "FutureFailed(boom)";
    // An int is not a std::exception and has no what(), so a fixed text stands in for it.
    QTest::newRow("thrown integer") << int(Outcome::Integer) << true << "FutureFailed(unknown error)";
    // A thrown FutureCancelled is wrapped like other exceptions, so its own text shows up inside
    // the FutureFailed text.
    QTest::newRow("future failure") << int(Outcome::FutureFamily) << true
                                    << "FutureFailed(FutureCanceled())";
}

void tst_Executor::outcomeReachesGuiThread()
{
    QFETCH(int, outcome);
    QFETCH(bool, fails);
    QFETCH(QString, text);

    QThread *gui = QThread::currentThread();
    QThread *successThread = nullptr;
    QThread *failedThread = nullptr;
    QString seen;
    bool finished = false;
    // Nothing is lost if the work ends before then() is called: the completion is delivered
    // through this thread's event loop, which does not turn until the QTRY_VERIFY below.
    FuturePtr future = TaskExecutor::runTask(runOutcome, Outcome(outcome));
    future->then(
        [&](const QVariant &v) {
            successThread = QThread::currentThread();
            seen = variantText(v);
        },
        [&](const FutureFailed &e) {
            failedThread = QThread::currentThread();
            seen = e.toString();
        },
        [&](Future *) { finished = true; });

    QTRY_VERIFY(finished);
    QCOMPARE(seen, text);
    QCOMPARE(future->isFailed(), fails);
    // The handler that matches the outcome must have run in this thread. The next line checks that
    // the other one left its pointer null, so it did not run at all.
    QCOMPARE(fails ? failedThread : successThread, gui);
    QCOMPARE(fails ? successThread : failedThread, nullptr);
    QCOMPARE(future->hasExtra("exception"), fails);
    QCOMPARE(future->hasExtra("result"), !fails);
}

void tst_Executor::argumentsReachCallable()
{
    QVariant received;
    // Arguments after the callable are passed on to it in order. Here a = "x", b = 3 and
    // named["key"] = "v" come back as the list x, 3, v.
    FuturePtr future = TaskExecutor::runTask(
        [](const QString &a, int b, const QVariantMap &named) {
            return QStringList{a, QString::number(b), named.value("key").toString()};
        },
        QStringLiteral("x"), 3, QVariantMap{{"key", "v"}});
    future->then([&](const QVariant &v) { received = v; });
    QTRY_VERIFY(received.isValid());
    QCOMPARE(received.toStringList(), (QStringList{"x", "3", "v"}));
}

void tst_Executor::voidCallable()
{
    std::atomic<bool> ran{false};
    bool succeeded = false;
    // A void callable succeeds with an invalid QVariant. The returned pointer is not kept, so the
    // handler has to run without the caller holding the future.
    TaskExecutor::runTask([&ran] { ran = true; })->then([&](const QVariant &v) {
        succeeded = !v.isValid();
    });
    QTRY_VERIFY(succeeded);
    QVERIFY(ran);
}

void tst_Executor::idsAndProcessWideInstance()
{
    TaskExecutor *executor = TaskExecutor::instance();
    QCOMPARE(TaskExecutor::instance(), executor);
    QVERIFY(!executor->useGlobalThreadPool());
    QVERIFY(executor->threadPool() != QThreadPool::globalInstance());

    // The counter holds the id the next task will get, so it must be read before the tasks start.
    // If it reads 5, the three futures carry 5, 6 and 7.
    const int first = executor->taskCounter();
    QList<FuturePtr> futures;
    for (int i = 0; i < 3; ++i)
        futures << TaskExecutor::runTask([i] { return i; });
    for (int i = 0; i < 3; ++i)
        QCOMPARE(futures.at(i)->getTaskID(), std::optional<int>(first + i));
    QTRY_VERIFY(std::all_of(futures.cbegin(), futures.cend(), [](const FuturePtr &f) { return f->isDone(); }));
    // Finished tasks must leave the executor's count, or it would grow with each run.
    QCOMPARE(executor->taskCount(), 0);
}

// Qt's raster engine paints large areas on Qt's global pool and waits for
// it: jobs that block (a cover cut, a playlist fetch) must not hold it.
void tst_Executor::blockingJobsLeaveQtsPoolFree()
{
    // One job for each thread of Qt's pool: if the jobs landed there, no thread would be left for
    // the runnable started below.
    const int blockers = QThreadPool::globalInstance()->maxThreadCount();
    QSemaphore release;
    std::atomic<int> blocked{0};
    QList<FuturePtr> futures;
    for (int i = 0; i < blockers; ++i) {
        futures << TaskExecutor::runTask([&release, &blocked] {
            ++blocked;
            // The time limit lets the pool threads end even when a check fails before the release.
            release.tryAcquire(1, 30000);
        });
    }
    // The executor's pool may have fewer threads than there are jobs. With 24 jobs and 16 threads,
    // 16 block and 8 stay queued.
    QTRY_COMPARE(blocked.load(), std::min(blockers, TaskExecutor::instance()->threadPool()->maxThreadCount()));

    std::atomic<bool> ran{false};
    QThreadPool::globalInstance()->start([&ran] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran.load(), 5000);

    release.release(blockers);
    // The jobs use the semaphore and counter of this function by reference, so they must end
    // before it returns.
    QTRY_VERIFY(std::all_of(futures.cbegin(), futures.cend(), [](const FuturePtr &f) { return f->isDone(); }));
}

void tst_Executor::laterFinisherCompletesLater()
{
    QSemaphore releaseA;
    QStringList order;
    // A starts first but cannot end until B's handler has run. If completions were delivered in
    // starting order, neither handler would run and the comparison would time out. The case needs
    // two pool threads at once.
    FuturePtr a = TaskExecutor::runTask([&releaseA] {
        releaseA.acquire();
        return QStringLiteral("A");
    });
    FuturePtr b = TaskExecutor::runTask([] { return QStringLiteral("B"); });
    a->then([&](const QVariant &v) { order << v.toString(); });
    b->then([&](const QVariant &v) {
        order << v.toString();
        releaseA.release();
    });
    QTRY_COMPARE(order, (QStringList{"B", "A"}));
}

void tst_Executor::waitReturnsAfterWork()
{
    FuturePtr future = TaskExecutor::runTask([] { return 9; });
    future->wait();
    // wait() blocks this thread, so its event loop has not turned yet. The "result" extra is there
    // already, while isDone() is checked with a QTRY, which lets the completion arrive.
    QCOMPARE(future->getExtra("result"), QVariant(9));
    future->wait(); // the work has ended: a second wait returns too
    QTRY_VERIFY(future->isDone());
    QCOMPARE(future->getResult(), QVariant(9));
}

void tst_Executor::gatherExecutorFutures()
{
    QList<FuturePtr> children;
    for (int i = 0; i < 4; ++i)
        children << TaskExecutor::runTask([i] { return i * i; });
    FuturePtr gathered = Future::gather(children);
    // Waiting on the gathered future waits for the work of its children. Its completion still
    // needs the event loop, so a handler attached after the wait is called.
    gathered->wait();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(children.at(i)->getExtra("result"), QVariant(i * i));
    QVariant result;
    gathered->then([&](const QVariant &v) { result = v; });
    QTRY_VERIFY(result.isValid());
    QCOMPARE(result.toList(), (QVariantList{0, 1, 4, 9}));
}

void tst_Executor::cancelQueuedRunnable()
{
    TaskExecutor executor(false);
    QCOMPARE(executor.threadPool()->maxThreadCount(), 16);
    // With a single thread, the second runnable has to stay in the queue while the first one
    // blocks.
    executor.threadPool()->setMaxThreadCount(1);

    QSemaphore started, release;
    std::atomic<bool> queuedRan{false};
    FuturePtr blocking = executor.asyncRun([&] {
        started.release();
        release.acquire();
        return 1;
    });
    // Makes sure the first runnable holds the only thread before the second is submitted.
    started.acquire();
    FuturePtr queued = executor.asyncRun([&] {
        queuedRan = true;
        return 2;
    });
    // The cancel below is given this parent, so it has to reach the queued child through it.
    FuturePtr gathered = Future::gather({queued});

    std::optional<FutureFailed> failure;
    queued->then([](const QVariant &) { QFAIL("cancelled future succeeded"); },
                 [&](const FutureFailed &e) { failure = e; });
    // QtTest also fails the case if an expected message does not arrive, so this checks the
    // warning as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, "BaseTaskExecutor.cancelTask: 目前好像不能正常工作...");
    executor.cancelTask(gathered);

    // No event loop has turned since the cancel, so cancelTask itself must have run the failure
    // handler.
    QVERIFY(failure);
    QVERIFY(failure->exceptionAs<FutureCancelled>());
    QVERIFY(gathered->isDone());
    release.release();
    QTRY_VERIFY(blocking->isDone());
    // Without draining the pool first, the check below could pass just because the queued runnable
    // had not had its turn yet.
    executor.threadPool()->waitForDone();
    QVERIFY(!queuedRan);
}

void tst_Executor::cancelDoneFutureChangesNothing()
{
    FuturePtr future = TaskExecutor::runTask([] { return 1; });
    QTRY_VERIFY(future->isDone());
    QTest::ignoreMessage(QtWarningMsg, "BaseTaskExecutor.cancelTask: 目前好像不能正常工作...");
    TaskExecutor::instance()->cancelTask(future);
    // The outcome from before the cancel stays: still a success, still 1.
    QVERIFY(!future->isFailed());
    QCOMPARE(future->getResult(), QVariant(1));
}

void tst_Executor::ownPoolDeleteLaterWaitsForRunning()
{
    auto *executor = new TaskExecutor(false);
    executor->threadPool()->setMaxThreadCount(1);
    QSemaphore started, release;
    std::atomic<bool> finished{false};
    std::atomic<bool> queuedRan{false};
    executor->asyncRun([&] {
        started.release();
        QVERIFY(release.tryAcquire(1, 10000));
        finished = true;
    });
    // Dropping the queued runnable destroys its callable, which lets the
    // running one end: so the running one can only end after the drop.
    std::shared_ptr<void> onDrop(nullptr, [&release](void *) { release.release(); });
    executor->asyncRun([&queuedRan, onDrop] { queuedRan = true; });
    // Gives up this function's reference, so the queued callable holds the last one. A shared_ptr
    // runs its deleter even for a null pointer, so dropping the callable releases the semaphore.
    onDrop.reset();
    started.acquire();
    QPointer<TaskExecutor> guard(executor);
    executor->deleteLater();
    // Checked with no event loop in between: deleteLater() itself drops the queue and waits for
    // the running job. The object goes later, when the event loop turns.
    QVERIFY(finished);
    QVERIFY(!queuedRan);
    QTRY_VERIFY(!guard);
}

void tst_Executor::cancelForeignFutureFails()
{
    const FuturePtr foreign = Future::create();
    QTest::ignoreMessage(QtWarningMsg, "BaseTaskExecutor.cancelTask: 目前好像不能正常工作...");
    // A future that this executor did not start is refused with an exception and stays pending.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, TaskExecutor::instance()->cancelTask(foreign));
    QVERIFY(!foreign->isDone());
}

void tst_Executor::handlersDroppedWithContext()
{
    auto context = std::make_unique<QObject>();
    bool called = false;
    bool finished = false;
    FuturePtr future = TaskExecutor::runTask([] { return 1; });
    future->then(context.get(), [&](const QVariant &) { called = true; });
    future->then([&](const QVariant &) { finished = true; });
    // The context dies before the event loop can deliver the completion, so its handler must be
    // dropped. The second handler has no context and shows that the completion did arrive.
    context.reset();
    QTRY_VERIFY(finished);
    QVERIFY(!called);
}

QTEST_GUILESS_MAIN(tst_Executor)
#include "tst_executor.moc"
