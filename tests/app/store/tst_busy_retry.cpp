// How a write and a list read that the store refuses for a lock are tried
// again: the pauses between the tries, the peeks for the lock's end, and
// SQLite's wait at each try within a quit's time limit.
#include "app/store/busy_retry.h"

#include <QtTest>

using namespace cadmora;

class tst_BusyRetry : public QObject
{
    Q_OBJECT

private slots:
    void pausesAndPeeks_data();
    void pausesAndPeeks();
    void busyWaitKeepsToTheQuit_data();
    void busyWaitKeepsToTheQuit();
};

void tst_BusyRetry::pausesAndPeeks_data()
{
    QTest::addColumn<bool>("write");
    // Whether a peek that found the lock gone ended each pause.
    QTest::addColumn<QList<bool>>("byPeek");
    QTest::addColumn<QList<int>>("pauses");
    QTest::addColumn<QList<bool>>("peeks");

    const QList<bool> byPauses(8, false);
    QTest::newRow("a write refused at every try")
        << true << byPauses << QList<int>{250, 500, 1000, 2000, 4000, 8000, 10000, 10000, 10000}
        << QList<bool>(9, true);
    // Another program's reader in a store without a write-ahead log: the
    // lock seems gone, and the write is refused all the same.
    QTest::newRow("a write whose peeks keep finding the lock gone")
        << true << QList<bool>{true, true, false, true, true} << QList<int>{250, 500, 1000, 2000, 4000, 8000}
        << QList<bool>{true, true, true, true, false, false};
    QTest::newRow("a read") << false << QList<bool>{false, true, false} << QList<int>{250, 250, 250, 250}
                            << QList<bool>(4, false);
}

void tst_BusyRetry::pausesAndPeeks()
{
    QFETCH(bool, write);
    QFETCH(QList<bool>, byPeek);
    QFETCH(QList<int>, pauses);
    QFETCH(QList<bool>, peeks);
    BusyRetry retry = write ? BusyRetry::forWrites() : BusyRetry::forReads();
    QList<int> gotPauses{retry.pauseMs()};
    QList<bool> gotPeeks{retry.peeks()};
    for (const bool peek : std::as_const(byPeek)) {
        retry.paused(peek);
        gotPauses << retry.pauseMs();
        gotPeeks << retry.peeks();
        // A quit ends a long pause: the pauses stay short from then on.
        QCOMPARE(retry.pauseMs(true), kStoreRetryPauseMs);
    }
    QCOMPARE(gotPauses, pauses);
    QCOMPARE(gotPeeks, peeks);
    // The try after each pause, and the first.
    QCOMPARE(retry.tries(), byPeek.size() + 1);
}

void tst_BusyRetry::busyWaitKeepsToTheQuit_data()
{
    QTest::addColumn<bool>("write");
    // The quit's time left; negative: no quit.
    QTest::addColumn<int>("leftMs");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");

    QTest::newRow("a write, no quit") << true << -1 << kStoreBusyWaitMs << kStoreBusyWaitMs;
    QTest::newRow("a write, a quit with time to spare") << true << 5000 << kStoreBusyWaitMs << kStoreBusyWaitMs;
    QTest::newRow("a write, a quit almost over") << true << 40 << 1 << 40;
    QTest::newRow("a write, the quit's time up") << true << 0 << 0 << 0;
    QTest::newRow("a read, no quit") << false << -1 << kStoreRetryPauseMs << kStoreRetryPauseMs;
}

void tst_BusyRetry::busyWaitKeepsToTheQuit()
{
    QFETCH(bool, write);
    QFETCH(int, leftMs);
    QFETCH(int, least);
    QFETCH(int, most);
    const BusyRetry retry = write ? BusyRetry::forWrites() : BusyRetry::forReads();
    const QDeadlineTimer limit = leftMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(leftMs);
    const int waitMs = retry.busyWaitWithin(limit);
    QVERIFY2(waitMs >= least && waitMs <= most, qPrintable(QString::number(waitMs)));
    if (leftMs < 0)
        QCOMPARE(waitMs, retry.busyWaitMs());
}

QTEST_GUILESS_MAIN(tst_BusyRetry)
#include "tst_busy_retry.moc"
