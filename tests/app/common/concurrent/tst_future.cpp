/*
 * Completes Future objects by hand, without an executor, and checks what their handlers, accessors
 * and texts report. setResult and setFailed call the handlers directly, so most cases compare
 * right after the call, without turning an event loop. A future can be completed once, and
 * handlers must be attached before that to be called. The gather cases complete child futures in a
 * chosen order and follow how the parent collects their results and failures. Waits that might
 * block run on a thread of their own.
 */
#include "app/common/concurrent/future.h"

#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace cadmora;

namespace {

std::exception_ptr boom()
{
    return std::make_exception_ptr(std::runtime_error("boom"));
}

// Far longer than a wait that returns takes, even on a loaded machine; a
// wait that blocks never returns at all.
constexpr auto kWaitBound = std::chrono::seconds(5);

// Whether waiting on `future` returns within kWaitBound, twice and by both
// names, on a thread of its own: a wait that blocks is left behind there,
// holding the future, so that the case fails instead of hanging.
bool waitReturns(const FuturePtr &future)
{
    // Shared with the waiter, because a waiter left behind may still use the promise after this
    // function has returned.
    auto returned = std::make_shared<std::promise<void>>();
    std::future<void> answer = returned->get_future();
    std::thread waiter([future, returned] {
        future->wait();
        // The second wait shows that the first one did not use up what lets a wait return.
        future->synchronize();
        returned->set_value();
    });
    if (answer.wait_for(kWaitBound) != std::future_status::ready) {
        // Destroying a std::thread that is still joinable ends the program, so a blocked one has
        // to be let go first.
        waiter.detach();
        return false;
    }
    waiter.join();
    return true;
}

} // namespace

class tst_Future : public QObject
{
    Q_OBJECT

private slots:
    // Each text is built while the rows are made, so the test function itself has only strings to
    // compare.
    void failureTexts_data();
    void failureTexts();
    void gatheredFailureIteration();
    void newFuture();
    void completionOrder_data();
    void completionOrder();
    void secondCompletionRefused_data();
    void secondCompletionRefused();
    void handlersAttachedLaterNeverRun();
    void onlySuccessHandlerOnFailure();
    void extras();
    void equality_data();
    void equality();
    void gatherInOrderOfChildren();
    void gatherWithFailedChild();
    void childCompletedByPartialHandler_data();
    void childCompletedByPartialHandler();
    void gatherAlreadyDone();
    void gatherEmpty();
    void gatherNested();
    void waitOnDoneFutureReturns_data();
    void waitOnDoneFutureReturns();

private:
    // The child named in the "gathered one pair" row. It is never completed, so it prints as
    // Future:(None) there.
    Future m_child;
};

void tst_Future::failureTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("error") << FutureFailed(boom()).toString() << "FutureFailed(boom)";
    // A failure made without an exception prints None in its place.
    QTest::newRow("nothing") << FutureFailed().toString() << "FutureFailed(None)";
    QTest::newRow("cancelled") << FutureFailed(std::make_exception_ptr(FutureCancelled())).toString()
                               << "FutureFailed(FutureCanceled())";
    // On its own a FutureCancelled prints its bare text; in the row above it is the exception held
    // by a FutureFailed and is printed inside that.
    QTest::newRow("cancelled alone") << FutureCancelled().toString() << "FutureCanceled()";
    QTest::newRow("gathered empty") << GatheredFutureFailed().toString() << "GatheredFutureFailed([])";

    QTest::newRow("gathered one pair")
        << GatheredFutureFailed({{QPointer<Future>(&m_child), FutureFailed(boom())}}).toString()
        << "GatheredFutureFailed([(Future:(None), FutureFailed(boom))])";
    // A FutureFailed put into another one is not unwrapped: both levels stay in the text.
    QTest::newRow("wrapped twice")
        << FutureFailed(std::make_exception_ptr(FutureFailed(boom()))).toString()
        << "FutureFailed(FutureFailed(boom))";
}

void tst_Future::failureTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void tst_Future::gatheredFailureIteration()
{
    Future a, b;
    const GatheredFutureFailed failure({{&a, FutureFailed(boom())}, {&b, FutureFailed()}});
    QCOMPARE(failure.size(), 2);
    // The second pass shows that iterating leaves no position behind: each loop starts again at
    // the first pair and keeps the order given.
    for (int pass = 0; pass < 2; ++pass) {
        QList<Future *> seen;
        for (const auto &pair : failure)
            seen << pair.first.data();
        QCOMPARE(seen, (QList<Future *>{&a, &b}));
    }
}

void tst_Future::newFuture()
{
    Future future;
    // The id is an optional and stays empty here, as no executor has started this future.
    QVERIFY(!future.getTaskID());
    QVERIFY(!future.isDone());
    QVERIFY(!future.isFailed());
    QVERIFY(!future.hasChildren());
    QVERIFY(!future.hasException());
    // The two texts differ by a colon: debugText() has one before the bracket, displayText() does
    // not.
    QCOMPARE(future.debugText(), QStringLiteral("Future:(None)"));
    QCOMPARE(future.displayText(), QStringLiteral("Future(None)"));
}

void tst_Future::completionOrder_data()
{
    QTest::addColumn<bool>("fail");
    QTest::addColumn<QStringList>("expected");

    // The callback set with setCallback or setFailedCallback comes first, then the matching then()
    // handler, then the done handler, which runs for both outcomes.
    QTest::newRow("success") << false << QStringList{"callback", "result:5", "done"};
    QTest::newRow("failure") << true << QStringList{"failedCallback", "failed:FutureFailed(boom)", "done"};
}

void tst_Future::completionOrder()
{
    QFETCH(bool, fail);
    QFETCH(QStringList, expected);

    Future future;
    QStringList seen;
    future.setCallback([&](const QVariant &) { seen << "callback"; });
    // This callback is handed the future, not the failure; the failure goes to the second handler
    // of then().
    future.setFailedCallback([&](Future *f) {
        QCOMPARE(f, &future);
        seen << "failedCallback";
    });
    Future *chained = future.then([&](const QVariant &v) { seen << "result:" + v.toString(); },
                                  [&](const FutureFailed &e) { seen << "failed:" + e.toString(); },
                                  [&](Future *f) {
                                      // The future counts as done by the time this handler runs,
                                      // so the handler may read its state.
                                      QVERIFY(f->isDone());
                                      seen << "done";
                                  });
    // then() returns the same future, not a new one for the handler's outcome, so chained calls
    // add handlers to one completion.
    QCOMPARE(chained, &future);

    if (fail)
        future.setFailed(boom());
    else
        future.setResult(5);

    QCOMPARE(seen, expected);
    QVERIFY(future.isDone());
    QCOMPARE(future.isFailed(), fail);
    QCOMPARE(future.hasException(), fail);
    if (fail) {
        QVERIFY(!future.getResult().isValid());
        // The exception comes back with its original type, so callers can tell failures apart by
        // type and not just by text.
        QCOMPARE(future.getException()->exceptionAs<std::runtime_error>()->what(), std::string("boom"));
    } else {
        QCOMPARE(future.getResult(), QVariant(5));
    }
}

void tst_Future::secondCompletionRefused_data()
{
    QTest::addColumn<bool>("firstFails");
    QTest::addColumn<bool>("secondFails");
    QTest::newRow("result then result") << false << false;
    QTest::newRow("result then failure") << false << true;
    QTest::newRow("failure then result") << true << false;
}

void tst_Future::secondCompletionRefused()
{
    QFETCH(bool, firstFails);
    QFETCH(bool, secondFails);

    Future future;
    int calls = 0;
    // Both handlers raise one counter, so a second completion would show whichever way it went.
    future.then([&](const QVariant &) { ++calls; }, [&](const FutureFailed &) { ++calls; });
    if (firstFails)
        future.setFailed(boom());
    else
        future.setResult(1);
    QCOMPARE(calls, 1);

    try {
        if (secondFails)
            future.setFailed(boom());
        else
            future.setResult(2);
        // Reached if the second completion does not throw.
        QFAIL("second completion accepted");
    } catch (const std::runtime_error &e) {
        QCOMPARE(e.what(), std::string("Future already done"));
    }
    QCOMPARE(calls, 1);
    QCOMPARE(future.isFailed(), firstFails);
    // The refused completion must leave no trace: after a result of 1, the attempt with 2 still
    // leaves 1, and after a failure the result stays invalid.
    QCOMPARE(future.getResult(), firstFails ? QVariant() : QVariant(1));
}

void tst_Future::handlersAttachedLaterNeverRun()
{
    Future future;
    future.setResult(3);
    bool called = false;
    // The empty braces leave out the failure handler, so only success and done are watched.
    future.then([&](const QVariant &) { called = true; }, {}, [&](Future *) { called = true; });
    // Gives a call that was queued instead of made directly the chance to show up.
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

void tst_Future::onlySuccessHandlerOnFailure()
{
    Future future;
    bool called = false;
    future.then([&](const QVariant &) { called = true; });
    // With no failure handler attached the failure is neither thrown nor lost: it stays readable
    // through getException().
    future.setFailed(FutureCancelled());
    QVERIFY(!called);
    QCOMPARE(future.getException()->toString(), QStringLiteral("FutureFailed(FutureCanceled())"));
}

void tst_Future::extras()
{
    Future future;
    future.setExtra("none", QVariant());
    // A stored invalid value and a missing one look the same through getExtra(); hasExtra() tells
    // them apart.
    QVERIFY(future.hasExtra("none"));
    QVERIFY(!future.getExtra("none").isValid());
    QVERIFY(!future.hasExtra("never"));
    QVERIFY(!future.getExtra("never").isValid());
    future.setExtra("x", 1);
    future.setExtra("x", 2);
    // member() reads the same extras, and the later of two values under one name wins.
    QCOMPARE(future.member("x"), QVariant(2));
}

void tst_Future::equality_data()
{
    QTest::addColumn<QVariant>("left");
    QTest::addColumn<QVariant>("right");
    QTest::addColumn<bool>("equal");
    // An invalid QVariant in a row means that the future is left pending, not that it is given an
    // empty result.
    QTest::newRow("both pending") << QVariant() << QVariant() << true;
    QTest::newRow("same value") << QVariant(1) << QVariant(1) << true;
    QTest::newRow("different values") << QVariant(1) << QVariant(2) << false;
    // Values are compared without turning the text into a bool.
    QTest::newRow("text is not a flag") << QVariant("false") << QVariant(false) << false;
}

void tst_Future::equality()
{
    QFETCH(QVariant, left);
    QFETCH(QVariant, right);
    QFETCH(bool, equal);
    Future a, b;
    if (left.isValid())
        a.setResult(left);
    if (right.isValid())
        b.setResult(right);
    // Equality goes by state and result, not by identity: these are two separate objects, and a ==
    // b holds when both have the result 1.
    QCOMPARE(a == b, equal);
}

void tst_Future::gatherInOrderOfChildren()
{
    const FuturePtr a = Future::create();
    const FuturePtr b = Future::create();
    const FuturePtr gathered = Future::gather({a, b});
    QList<Future *> partial;
    // Tells of each child as it completes, so it follows the order of completion, while the result
    // list follows the order given to gather().
    connect(gathered.get(), &Future::partialDone, this, [&](Future *child) { partial << child; });
    QVariantList results;
    int completions = 0;
    gathered->then([&](const QVariant &v) {
        results = v.toList();
        ++completions;
    });

    // b completes first on purpose: partial becomes b, a, yet the results are 1, 2.
    b->setResult(2);
    QVERIFY(!gathered->isDone());
    a->setResult(1);

    QCOMPARE(partial, (QList<Future *>{b.get(), a.get()}));
    QCOMPARE(completions, 1);
    QCOMPARE(results, (QVariantList{1, 2}));
    QCOMPARE(gathered->debugText(), QStringLiteral("Future:([1, 2])"));
}

void tst_Future::gatherWithFailedChild()
{
    const FuturePtr a = Future::create();
    const FuturePtr b = Future::create();
    const FuturePtr gathered = Future::gather({a, b});
    std::optional<FutureFailed> received;
    gathered->then([](const QVariant &) { QFAIL("gathered future succeeded"); },
                   [&](const FutureFailed &e) { received = e; });

    b->setFailed(boom());
    // A parent counts as failed from its first failed child on, but is done only when the last
    // child is in. isFailed() alone therefore does not mean that the outcome is complete.
    QVERIFY(gathered->isFailed());
    QVERIFY(!gathered->isDone());
    QVERIFY(gathered->hasException());

    a->setResult(1);
    QVERIFY(gathered->isDone());
    QVERIFY(received);
    const auto inner = received->exceptionAs<GatheredFutureFailed>();
    QVERIFY(inner);
    QCOMPARE(inner->size(), 1);
    // Each entry pairs the child with its own failure, so a receiver can tell which one failed.
    QCOMPARE(inner->failures().first().first.data(), b.get());
    QCOMPARE(inner->failures().first().second.toString(), QStringLiteral("FutureFailed(boom)"));
    // The result list is kept even though the parent failed. It has a slot for each child, and the
    // slot of the failed one is invalid: 1, then nothing.
    QCOMPARE(gathered->getResult().toList(), (QVariantList{1, QVariant()}));
}

void tst_Future::childCompletedByPartialHandler_data()
{
    QTest::addColumn<bool>("failSibling");
    QTest::newRow("sibling succeeds") << false;
    QTest::newRow("sibling fails") << true;
}

void tst_Future::childCompletedByPartialHandler()
{
    QFETCH(bool, failSibling);
    const FuturePtr a = Future::create();
    const FuturePtr b = Future::create();
    const FuturePtr gathered = Future::gather({a, b});
    // A receiver that settles the rest once the first child is in.
    connect(gathered.get(), &Future::partialDone, this, [&](Future *child) {
        // Completing b below emits partialDone again from inside this handler. Without this check
        // that inner call would try to complete b a second time, which throws.
        if (child != a.get())
            return;
        if (failSibling)
            b->setFailed(boom());
        else
            b->setResult(2);
    });
    int completions = 0;
    gathered->then([&](const QVariant &) { ++completions; }, [&](const FutureFailed &) { ++completions; });

    a->setResult(1);
    QVERIFY(gathered->isDone());
    // b completes while the parent is still handling a, so the parent sees its last child inside
    // the inner call. On the way back out it must not complete again.
    QCOMPARE(completions, 1);
    QCOMPARE(gathered->isFailed(), failSibling);
    QCOMPARE(gathered->getResult().toList(), (QVariantList{1, failSibling ? QVariant() : QVariant(2)}));
}

void tst_Future::gatherAlreadyDone()
{
    const FuturePtr a = Future::create();
    const FuturePtr b = Future::create();
    a->setResult("x");
    b->setResult("y");
    const FuturePtr gathered = Future::gather({a, b});
    // With all children done beforehand, the parent is done before gather() returns. Handlers can
    // then only be attached too late, and are not called.
    QVERIFY(gathered->isDone());
    QCOMPARE(gathered->getResult().toList(), (QVariantList{"x", "y"}));
    bool called = false;
    gathered->then([&](const QVariant &) { called = true; });
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

void tst_Future::gatherEmpty()
{
    const FuturePtr gathered = Future::gather({});
    QVERIFY(!gathered->hasChildren());
    QCOMPARE(gathered->getResult().toList(), QVariantList());
    // Without children there is no completion to trigger this one: the empty result list is there,
    // but the future is not done.
    QVERIFY(!gathered->isDone());
    gathered->wait(); // nothing to wait for
}

void tst_Future::gatherNested()
{
    const FuturePtr a = Future::create();
    const FuturePtr b = Future::create();
    const FuturePtr inner = Future::gather({a});
    const FuturePtr outer = Future::gather({inner, b});
    b->setResult(2);
    QVERIFY(!outer->isDone());
    // Completes inner, which in turn completes outer, all within this call. The inner list stays a
    // single element, giving 1 in a list of its own, then 2.
    a->setResult(1);
    QVERIFY(inner->isDone());
    QVERIFY(outer->isDone());
    QCOMPARE(outer->getResult().toList(), (QVariantList{QVariantList{1}, 2}));
}

void tst_Future::waitOnDoneFutureReturns_data()
{
    // How the future was done: "result" or "failure" with no work behind it,
    // "work" after the work behind it ended, "gathered" by its children.
    QTest::addColumn<QString>("done");
    // Serves as the value to set for "result" and "work", and as the expected result for all four.
    // A failed future has an invalid result.
    QTest::addColumn<QVariant>("result");
    QTest::newRow("result") << "result" << QVariant(1);
    QTest::newRow("failure") << "failure" << QVariant();
    QTest::newRow("work") << "work" << QVariant(QStringLiteral("made"));
    QTest::newRow("gathered") << "gathered" << QVariant(QVariantList{1, 2});
}

void tst_Future::waitOnDoneFutureReturns()
{
    QFETCH(QString, done);
    QFETCH(QVariant, result);
    FuturePtr future = Future::create();
    FuturePtr a, b;
    if (done == "failure") {
        future->setFailed(boom());
    } else if (done == "work") {
        // As the work's end does it: the release first, the result later.
        future->semaphore()->release(1);
        // One release stands against the two waits made later, so the second cannot rely on the
        // semaphore alone.
        future->setResult(result);
    } else if (done == "gathered") {
        a = Future::create();
        b = Future::create();
        // Replaces the pending future made above. The children are declared outside this branch,
        // so they live until the waits are over.
        future = Future::gather({a, b});
        a->setResult(1);
        b->setResult(2);
    } else {
        future->setResult(result);
    }
    QVERIFY(future->isDone());

    QVERIFY2(waitReturns(future), "the wait on a done future blocks");
    QVERIFY(future->isDone());
    QCOMPARE(future->isFailed(), done == "failure");
    QCOMPARE(future->getResult(), result);
    if (done == "failure")
        QCOMPARE(future->getException()->toString(), QStringLiteral("FutureFailed(boom)"));
}

QTEST_GUILESS_MAIN(tst_Future)
#include "tst_future.moc"
