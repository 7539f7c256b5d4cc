// How the stored tasks of one status are read in pages from a real store:
// the pages' sizes, each going on from the last row of the one before, the
// end, and a read that failed asked again.
#include "task_page_fixture.h"

#include "app/view/stored_task_pager.h"

#include <QScopeGuard>
#include <QtTest>

using namespace cadmora;

namespace {

QStringList idsOf(const QList<TaskSummary> &page)
{
    QStringList ids;
    for (const TaskSummary &summary : page)
        ids << summary.id;
    return ids;
}

} // namespace

class tst_StoredTaskPager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.start(true)); }
    void cleanupTestCase() { m_fixture.stop(); }
    void cleanup() { QVERIFY(taskpage::Fixture::ask(QStringLiteral("clearTable")).toBool()); }

    void pages_data();
    void pages();
    void failedReadGoesOnOnce();

private:
    // Finished tasks a second apart, oldest first, and a failed one among
    // them; answers the finished ones' ids, newest first.
    QStringList store(int finished) const
    {
        QList<TaskPtr> tasks;
        QStringList newestFirst;
        const QDateTime base(QDate(2025, 3, 5), QTime(7, 8, 9));
        for (int i = 0; i < finished; ++i) {
            TaskPtr task = m_fixture.makeTask(QStringLiteral("t%1").arg(i), TaskStatus::SUCCESS);
            task->createTime = base.addSecs(i);
            tasks << task;
            newestFirst.prepend(task->id);
        }
        TaskPtr failed = m_fixture.makeTask(QStringLiteral("failed"), TaskStatus::FAILED);
        failed->createTime = base.addSecs(finished / 2);
        tasks << failed;
        return taskpage::Fixture::store(tasks) ? newestFirst : QStringList{QStringLiteral("not stored")};
    }

    taskpage::Fixture m_fixture;
};

void tst_StoredTaskPager::pages_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("none") << 0 << QList<int>{0};
    QTest::newRow("fewer than a first page") << 30 << QList<int>{30};
    // A full page may be the last: the next one comes empty.
    QTest::newRow("a first page exactly") << kTaskFirstPageRows << QList<int>{kTaskFirstPageRows, 0};
    QTest::newRow("a first page and some") << kTaskFirstPageRows + 50 << QList<int>{kTaskFirstPageRows, 50};
    QTest::newRow("a first page and a whole one")
        << kTaskFirstPageRows + kTaskPageRows << QList<int>{kTaskFirstPageRows, kTaskPageRows, 0};
}

void tst_StoredTaskPager::pages()
{
    QFETCH(int, stored);
    QFETCH(QList<int>, pages);
    const QStringList expected = store(stored);

    QObject owner;
    StoredTaskPager pager(TaskStatus::SUCCESS, &owner);
    QList<int> sizes;
    QStringList ids;
    connect(&pager, &StoredTaskPager::pageRead, &owner, [&](const QList<TaskSummary> &page) {
        QVERIFY(pager.isReading() && !pager.isUnread());
        sizes << int(page.size());
        ids << idsOf(page);
    });
    QSignalSpy finished(&pager, &StoredTaskPager::finished);
    QSignalSpy failed(&pager, &StoredTaskPager::readFailed);
    QVERIFY(pager.isUnread() && !pager.isReading());
    pager.start();
    QVERIFY(pager.isReading());
    QVERIFY(finished.wait(20000));

    QCOMPARE(sizes, pages);
    QCOMPARE(ids, expected);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(failed.count(), 0);
    QVERIFY(!pager.isReading());
    QVERIFY(pager.readFailure().isEmpty());
    // Read whole: asking again asks nothing.
    pager.readAgain();
    QVERIFY(!pager.isReading());
}

// A read that fails after the first page stops there and says why; asked
// again, twice before the answer (the list shown twice), the rest comes once,
// from where the reading stopped.
void tst_StoredTaskPager::failedReadGoesOnOnce()
{
    const QStringList expected = store(kTaskFirstPageRows + 50);
    bool aside = false;
    const auto restore = qScopeGuard([&] {
        if (aside)
            taskpage::Fixture::putTableAside(false);
    });

    QObject owner;
    StoredTaskPager pager(TaskStatus::SUCCESS, &owner);
    QStringList ids;
    connect(&pager, &StoredTaskPager::pageRead, &owner, [&](const QList<TaskSummary> &page) {
        ids << idsOf(page);
        if (ids.size() == kTaskFirstPageRows)
            aside = taskpage::Fixture::putTableAside(true);
    });
    QSignalSpy failed(&pager, &StoredTaskPager::readFailed);
    QSignalSpy readState(&pager, &StoredTaskPager::readStateChanged);
    QSignalSpy finished(&pager, &StoredTaskPager::finished);
    pager.start();
    QVERIFY(failed.wait(20000));
    QVERIFY(aside);
    QCOMPARE(ids.size(), kTaskFirstPageRows);
    QCOMPARE(pager.readFailure(), QStringLiteral("no such table: tbl_task"));
    QVERIFY(!pager.isReading());
    // The first page, then the failure.
    QCOMPARE(readState.count(), 2);

    QVERIFY(taskpage::Fixture::putTableAside(false));
    aside = false;
    pager.readAgain();
    pager.readAgain();
    QVERIFY(finished.wait(20000));
    // Answers come in the order asked: any second page would be here by the
    // answer to a request after it.
    QVERIFY(taskpage::Fixture::ask(QStringLiteral("count")).isValid());
    QCOMPARE(ids, expected);
    QCOMPARE(finished.count(), 1);
    QVERIFY(pager.readFailure().isEmpty());
    QCOMPARE(readState.count(), 3);
    QCOMPARE(failed.count(), 1);
}

QTEST_MAIN(tst_StoredTaskPager)
#include "tst_stored_task_pager.moc"
