/*
 * Checks the wrappers that turn a throwing call into a logged error and a default value.
 * exceptionTracebackHandler takes a log name and defaults and gives an object that wraps a
 * callable; calling the result either passes the callable's value through or returns the default
 * and writes an entry to the named log. The tests share one log folder, so each uses its own log
 * name, and tracebackEntry adds the row's tag to it, to keep entry counts and endings free of
 * other tests' output.
 */
#include "app/common/exception_handler.h"
#include "app/common/logger.h"
#include "support/test_support.h"

#include <QtTest>

#include <QFile>
#include <QThread>

#include <functional>
#include <stdexcept>
#include <tuple>

using namespace cadmora;

namespace parsing {
// Sits in a namespace so that a row can check that the logged class name comes without the
// parsing:: prefix.
struct MalformedPlaylist : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
} // namespace parsing

namespace {

struct Parser
{
    virtual ~Parser() = default;
    int base = 40;
    // Gives the tests both outcomes: 2 returns 42, and a negative argument such as -5 throws
    // std::out_of_range.
    int add(int more) const
    {
        if (more < 0)
            throw std::out_of_range("negative");
        return base + more;
    }
};

// A log that can't be opened reads as an empty string, so counting entries in a log that was never
// made gives 0.
QString readLog(const QString &name)
{
    QFile file(LOG_FOLDER() + '/' + name + ".log");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool logExists(const QString &name)
{
    return QFile::exists(LOG_FOLDER() + '/' + name + ".log");
}

} // namespace

class tst_ExceptionHandler : public QObject
{
    Q_OBJECT

private slots:
    void defaultsByCount()
    {
        auto none = exceptionTracebackHandler(QStringLiteral("defaults"));
        auto one = exceptionTracebackHandler(QStringLiteral("defaults"), QStringList{QStringLiteral("x")});
        auto two = exceptionTracebackHandler(QStringLiteral("defaults"), 7, QStringLiteral("seven"));

        bool ran = false;
        // ran is set before the throw and proves that the void callable was really called.
        none([&ran] { ran = true; throw std::runtime_error("void"); })();
        QVERIFY(ran);
        QCOMPARE(none([]() -> int { throw std::runtime_error("int"); })(), 0);

        auto failingList = one([]() -> QStringList { throw std::runtime_error("list"); });
        QStringList first = failingList();
        QCOMPARE(first, QStringList{QStringLiteral("x")});
        // The caller alters its own copy; the next failure must still answer the original
        // one-element list.
        first.append(QStringLiteral("changed by caller"));
        QCOMPARE(failingList(), QStringList{QStringLiteral("x")});

        using Pair = std::tuple<int, QString>;
        // Two defaults answer a callable that returns a tuple, in the order they were given.
        QCOMPARE(two([]() -> Pair { throw std::runtime_error("pair"); })(), Pair(7, QStringLiteral("seven")));
    }

    void successPassesThrough()
    {
        const QString log = QStringLiteral("passing");
        auto wrap = exceptionTracebackHandler(log, false);
        QCOMPARE(wrap([](int a, int b) { return a < b; })(1, 2), true);
        // false is also the default here; the missing log further down shows that it came from the
        // callable.
        QCOMPARE(wrap([](int a, int b) { return a < b; })(2, 1), false);

        Parser parser;
        // A wrapped member function takes its object first, by reference or, as in the failing
        // call, by pointer.
        auto add = exceptionTracebackHandler(log, -1)(&Parser::add);
        QCOMPARE(add(parser, 2), 42);
        // Has to come before the failing call, which creates the log.
        QVERIFY(!logExists(log));
        QCOMPARE(add(&parser, -5), -1);
        QVERIFY(logExists(log));
    }

    void tracebackEntry_data()
    {
        QTest::addColumn<std::function<void()>>("operation");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("lastLine");

        QTest::newRow("std error") << std::function<void()>([] { throw std::runtime_error("boom"); })
                                   << "runtime_error" << "runtime_error: boom";
        QTest::newRow("namespaced class")
            << std::function<void()>([] { throw parsing::MalformedPlaylist("no #EXTM3U"); })
            << "MalformedPlaylist" << "MalformedPlaylist: no #EXTM3U";
        // An int has no what(), so the entry ends with the type name alone.
        QTest::newRow("not an exception class") << std::function<void()>([] { throw 42; }) << "int" << "int";
    }
    void tracebackEntry()
    {
        QFETCH(std::function<void()>, operation);
        QFETCH(QString, className);
        QFETCH(QString, lastLine);
        const QString log = QStringLiteral("traceback_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');

        exceptionTracebackHandler(log)(operation)();

        const QString text = readLog(log);
        QVERIFY2(text.endsWith(lastLine + "\n\n"), qPrintable(text));
        const QStringList lines = text.split('\n');
        QVERIFY(lines.first().contains(QStringLiteral(" - ERROR - ") + className + QStringLiteral(": ")));
        QCOMPARE(text.count(QStringLiteral(" - ERROR - ")), 1);
    }

    // The caller learns what was thrown, once, and the wrapper still logs
    // it and answers the default; a success calls nobody.
    void observedFailure_data()
    {
        QTest::addColumn<int>("more");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("seen"); // what the observer was handed; empty: not called
        QTest::newRow("success") << 2 << 42 << QString();
        QTest::newRow("failure") << -5 << -1 << "negative";
    }
    void observedFailure()
    {
        QFETCH(int, more);
        QFETCH(int, result);
        QFETCH(QString, seen);
        const QString log = QStringLiteral("observed_") + QString::fromLatin1(QTest::currentDataTag());

        Parser parser;
        QStringList handed;
        const int answer = exceptionTracebackHandler(log, -1).callObserving(
            [&] { return parser.add(more); },
            [&handed](const std::exception_ptr &error) {
                // An exception_ptr can't be read directly; rethrowing it is the way to reach
                // what().
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception &e) {
                    handed.append(QString::fromUtf8(e.what()));
                }
            });
        QCOMPARE(answer, result);
        QCOMPARE(handed, seen.isEmpty() ? QStringList() : QStringList{seen});
        const QString text = readLog(log);
        QCOMPARE(text.count(QStringLiteral(" - ERROR - out_of_range: ")), seen.isEmpty() ? 0 : 1);
        QVERIFY(seen.isEmpty() || text.endsWith(QStringLiteral("out_of_range: negative\n\n")));
    }

    void debugOnlyLogging()
    {
        const QString log = QStringLiteral("debug_only");
        QCOMPARE(exceptionHandler(log, VERSION)([]() -> QString { throw std::runtime_error("offline"); })(), VERSION);
        // The log is expected only when DEBUG is true; the default is returned either way.
        QCOMPARE(logExists(log), DEBUG);
    }

    void failureOnAnotherThread()
    {
        const QString log = QStringLiteral("pool");
        int result = 0;
        Qt::HANDLE worker = nullptr;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            worker = QThread::currentThreadId();
            result = exceptionTracebackHandler(log, 5)([]() -> int { throw std::logic_error("late"); })();
        }));
        thread->start();
        // wait() must return before worker and result are read, since the other thread writes them
        // without a lock.
        QVERIFY(thread->wait());
        QVERIFY(worker != QThread::currentThreadId());
        QCOMPARE(result, 5);
        QVERIFY(readLog(log).endsWith("logic_error: late\n\n"));
    }

private:
    testsupport::ScopedWorkDir m_work;
};

QTEST_GUILESS_MAIN(tst_ExceptionHandler)
#include "tst_exception_handler.moc"
