// What the user is told of a wait for another program's lock: the count of
// waiting tasks, said once per change, its end only when it was said, and
// whether any read of the lists waits, counted over the worker and the
// reader.
#include "app/store/store_lock_notices.h"

#include <QtTest>

using namespace cadmora;

class tst_StoreLockNotices : public QObject
{
    Q_OBJECT

private slots:
    void toldOncePerChange_data();
    void toldOncePerChange();
    void noticeIsDueAfterItsTime();
};

void tst_StoreLockNotices::toldOncePerChange_data()
{
    // Each step: "w<n>" the write waits with n tasks, "l<n>" a list read
    // waits so, "r+"/"r-" the reader's read waits or not, "e" the wait ends.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("a number said once, again when it changes")
        << QStringList{"w1", "w1", "w2", "e"} << QStringList{"lock 1", "lock 2", "ended"};
    QTest::newRow("no wait told, no end told") << QStringList{"e", "e"} << QStringList{};
    QTest::newRow("none waiting is a number too") << QStringList{"w0", "e"} << QStringList{"lock 0", "ended"};
    QTest::newRow("a list read that waits counts among the reads")
        << QStringList{"l0", "l0", "e"} << QStringList{"reads true", "lock 0", "reads false", "ended"};
    QTest::newRow("the reads end with the last of them")
        << QStringList{"r+", "l0", "r-", "e", "r-"}
        << QStringList{"reads true", "lock 0", "reads false", "ended"};
    QTest::newRow("the worker's read ends before the reader's")
        << QStringList{"l1", "r+", "e", "r-"} << QStringList{"reads true", "lock 1", "ended", "reads false"};
}

void tst_StoreLockNotices::toldOncePerChange()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, said);
    StoreLockNotices notices;
    QStringList got;
    connect(&notices, &StoreLockNotices::storeLockWaiting, this,
            [&got](int tasks) { got << QStringLiteral("lock %1").arg(tasks); });
    connect(&notices, &StoreLockNotices::storeLockEnded, this, [&got] { got << QStringLiteral("ended"); });
    connect(&notices, &StoreLockNotices::storeReadWaiting, this,
            [&got](bool waiting) { got << QStringLiteral("reads %1").arg(waiting ? "true" : "false"); });
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("e")) {
            notices.readEnded();
            notices.ended();
        } else if (step.startsWith('r')) {
            notices.noteReadWait(step.endsWith('+'));
        } else {
            const bool listRead = step.startsWith('l');
            const int tasks = step.mid(1).toInt();
            const bool changes = notices.changes(listRead, tasks);
            const qsizetype before = got.size();
            notices.told(listRead, tasks);
            QCOMPARE(got.size() > before, changes);
        }
    }
    QCOMPARE(got, said);
}

void tst_StoreLockNotices::noticeIsDueAfterItsTime()
{
    StoreLockNotices notices;
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!notices.isDue(waited));
    const std::optional<QDeadlineTimer> due = notices.firstDue(waited);
    QVERIFY(due);
    QVERIFY(due->remainingTime() > kStoreLockNoticeMs / 2);
    QVERIFY(due->remainingTime() <= kStoreLockNoticeMs);
    // Once told, it stays due whatever the time, and nothing is to wait for.
    notices.told(false, 1);
    QVERIFY(notices.isDue(waited));
    QVERIFY(!notices.firstDue(waited));
    notices.ended();
    QVERIFY(!notices.isDue(waited));
}

QTEST_GUILESS_MAIN(tst_StoreLockNotices)
#include "tst_store_lock_notices.moc"
