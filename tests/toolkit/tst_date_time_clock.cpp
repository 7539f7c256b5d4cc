/*
 * Checks a clock, reached through static calls, that either follows the system time or reports a
 * pinned moment. The tests set the pin directly or through scope objects, then read the date, the
 * time and both together back from that shared state. Because the pin outlives a test function, it
 * has to be released before the next one starts from the system clock.
 */
#include "toolkit/components/date_time/date_time_clock.h"

#include <QtTest>

using lumetta::DateTimeClock;
using lumetta::ScopedClockPin;

class tst_DateTimeClock : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, even one ended early by a failed check, so a
    // leftover pin cannot reach the next.
    void cleanup() { DateTimeClock::unpin(); }

    void followsSystemClockUnpinned()
    {
        QVERIFY(!DateTimeClock::isPinned());
        // Two system reads bracket the tested one, so the check needs no tolerance however slowly
        // it runs.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime read = DateTimeClock::currentDateTime();
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(before <= read && read <= after);
        // Around midnight the date may turn between two reads.
        QVERIFY(DateTimeClock::today() >= before.date() && DateTimeClock::today() <= QDate::currentDate());
    }

    void pinnedReadsExact_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(9, 5, 7));
        QTest::newRow("last second of a year") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
        QTest::newRow("midnight") << QDateTime(QDate(2021, 1, 1), QTime(0, 0));
    }
    void pinnedReadsExact()
    {
        QFETCH(QDateTime, moment);
        DateTimeClock::pin(moment);
        QVERIFY(DateTimeClock::isPinned());
        QCOMPARE(DateTimeClock::currentDateTime(), moment);
        QCOMPARE(DateTimeClock::today(), moment.date());
        QCOMPARE(DateTimeClock::now(), moment.time());
    }

    void invalidMomentUnpins()
    {
        DateTimeClock::pin(QDateTime(QDate(2020, 5, 5), QTime(1, 2)));
        // A valid pin comes first, since isPinned() would be false here anyway without it.
        DateTimeClock::pin(QDateTime());
        QVERIFY(!DateTimeClock::isPinned());
        QVERIFY(qAbs(DateTimeClock::currentDateTime().secsTo(QDateTime::currentDateTime())) <= 1);
    }

    void scopedPinsNestAndRestore()
    {
        {
            ScopedClockPin outer(QDate(2025, 6, 15));
            QCOMPARE(DateTimeClock::today(), QDate(2025, 6, 15));
            {
                ScopedClockPin inner(QDate(2021, 3, 1), QTime(7, 0));
                QCOMPARE(DateTimeClock::today(), QDate(2021, 3, 1));
                QCOMPARE(DateTimeClock::now(), QTime(7, 0));
            }
            // The end of the inner scope brings back the outer pin, not the system clock.
            QCOMPARE(DateTimeClock::today(), QDate(2025, 6, 15));
        }
        QVERIFY(!DateTimeClock::isPinned());
    }
};

QTEST_GUILESS_MAIN(tst_DateTimeClock)
#include "tst_date_time_clock.moc"
