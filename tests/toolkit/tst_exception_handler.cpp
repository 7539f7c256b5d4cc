/*
 * Exercises a wrapper that catches whatever a function throws and gives back a substitute result.
 * Calling exceptionHandler() with the defaults yields a decorator, and calling that with a
 * function yields the callable under test. The number of defaults decides the result: an optional
 * without any, the value itself for one, a tuple for two.
 */
#include <QtTest>

#include "toolkit/base/exception_handler.h"

#include <stdexcept>

using namespace lumetta;

class tst_ExceptionHandler : public QObject
{
    Q_OBJECT
private slots:
    void noDefaults_data();
    void noDefaults();
    void oneDefaultIsCopiedAtEveryFailure();
    void twoDefaults();
    void effectsBeforeFailureStay();
};

void tst_ExceptionHandler::noDefaults_data()
{
    QTest::addColumn<int>("failure"); // 0 none, 1 std exception, 2 any other thrown value
    QTest::addColumn<bool>("hasResult");
    QTest::newRow("completes") << 0 << true;
    QTest::newRow("standard error") << 1 << false;
    QTest::newRow("other thrown value") << 2 << false;
}

void tst_ExceptionHandler::noDefaults()
{
    QFETCH(int, failure);
    QFETCH(bool, hasResult);
    const auto safe = exceptionHandler()([](int f, int v) {
        if (f == 1)
            throw std::runtime_error("boom");
        if (f == 2)
            throw 42;
        return v;
    });
    // The result 0 converts to false, so this shows that completion decides whether a value is
    // present, not the value.
    const std::optional<int> result = safe(failure, 0); // a result equal to nothing special
    QCOMPARE(result.has_value(), hasResult);
    if (hasResult)
        QCOMPARE(*result, 0);

    int calls = 0;
    exceptionHandler()([&calls](bool fail) {
        ++calls;
        if (fail)
            throw std::logic_error("x");
    })(failure != 0);
    // One call in either case: a failure is not retried, and a function without a result can be
    // wrapped too.
    QCOMPARE(calls, 1);
}

void tst_ExceptionHandler::oneDefaultIsCopiedAtEveryFailure()
{
    // The return type is spelled out because "return {}" gives the compiler nothing to deduce.
    const auto safe = exceptionHandler(QList<int>{24, 24, 24})([](bool fail) -> QList<int> {
        if (fail)
            throw std::runtime_error("no colour");
        return {};
    });
    QCOMPARE(safe(false), QList<int>()); // an empty own result is kept
    QList<int> first = safe(true);
    QCOMPARE(first, (QList<int>{24, 24, 24}));
    // Changing the returned list must not reach the stored default, which the next failure hands
    // out again.
    first.append(1);
    QCOMPARE(safe(true), (QList<int>{24, 24, 24}));
}

void tst_ExceptionHandler::twoDefaults()
{
    // A body that just throws would be deduced as void, which could not match the two defaults.
    const auto safe = exceptionHandler(QString("a"), 7)([]() -> std::tuple<QString, int> {
        throw std::runtime_error("x");
    });
    QCOMPARE(safe(), std::make_tuple(QString("a"), 7));
}

void tst_ExceptionHandler::effectsBeforeFailureStay()
{
    QStringList applied;
    exceptionHandler()([&applied] {
        applied.append("first");
        throw std::runtime_error("stop");
    })();
    // Nothing is rolled back: work done before the throw remains.
    QCOMPARE(applied, QStringList{"first"});
}

QTEST_GUILESS_MAIN(tst_ExceptionHandler)
#include "tst_exception_handler.moc"
