// The clock that file times are told by: a time answered once the file
// system's clock has passed it, and a wait for it that ends all the same.
#include "app/service/files/entry_facts.h"
#include "app/service/files/file_clock.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace cadmora;

class tst_FileClock : public QObject
{
    Q_OBJECT
private slots:
    void fileClockAfterTickParts();
    void clockTickIsWaitedForAtMost_data();
    void clockTickIsWaitedForAtMost();

private:
    testsupport::ScopedWorkDir m_work;
};

// A file made just before the time is stamped no later than it, one made
// just after later: a stop asked tells what its downloader wrote since.
void tst_FileClock::fileClockAfterTickParts()
{
    const QString save = m_work.filePath(QStringLiteral("save"));
    QVERIFY(QDir().mkpath(save));
    const auto inSave = [&save](const QString &name) { return QDir(save).filePath(name); };
    if (!testsupport::startBeforeNextEntry(save))
        QSKIP("This file system keeps no birth time");
    for (int i = 0; i < 20; ++i) {
        QVERIFY(testsupport::writeFile(inSave("before"), "x"));
        const qint64 time = fileClockAfterTick();
        QVERIFY(testsupport::writeFile(inSave("after"), "x"));
        QVERIFY(*fileBirthNs(inSave("before")) <= time);
        QVERIFY(*fileBirthNs(inSave("after")) > time);
        QVERIFY(QFile::remove(inSave("before")) && QFile::remove(inSave("after")));
    }
}

void tst_FileClock::clockTickIsWaitedForAtMost_data()
{
    // How many reads of the coarse clock are still behind the time; -1: all
    // of them, the wall clock set back an hour meanwhile.
    QTest::addColumn<int>("behind");
    QTest::newRow("the coarse clock is past it at once") << 0;
    QTest::newRow("the coarse clock passes it a few reads later") << 3;
    QTest::newRow("the wall clock set back meanwhile") << -1;
}

// The wait for the coarse clock to pass the time ends once it has, and after
// a few of its ticks whatever it reads: a wall clock set back meanwhile holds
// the window's thread no longer. The time answered is the one of its start.
void tst_FileClock::clockTickIsWaitedForAtMost()
{
    QFETCH(int, behind);
    constexpr qint64 kNow = 1700000000LL * 1000 * 1000 * 1000;
    constexpr qint64 kHourNs = 3600LL * 1000 * 1000 * 1000;
    int coarseReads = 0;
    qint64 steady = 0;
    FileClocks clocks;
    clocks.fine = [] { return kNow; };
    clocks.coarse = [&] {
        if (behind < 0)
            return kNow - kHourNs;
        return coarseReads++ < behind ? kNow - 1 : kNow + 1;
    };
    // A millisecond a read: the wait is told by its reads, not by the time
    // this case takes.
    clocks.steady = [&steady] { return steady += 1000 * 1000; };
    QCOMPARE(fileClockAfterTick(clocks), kNow);
    if (behind < 0)
        QVERIFY2(steady >= kClockTickWaitNs, qPrintable(QString::number(steady)));
    else
        QVERIFY2(steady < kClockTickWaitNs, qPrintable(QString::number(steady)));
}

QTEST_GUILESS_MAIN(tst_FileClock)
#include "tst_file_clock.moc"
