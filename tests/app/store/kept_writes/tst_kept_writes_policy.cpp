// What this program wants in the file of kept writes, and whether the file
// is to change, decided from the store's queue and what the file holds.
#include "app/store/kept_writes/kept_writes_policy.h"
#include "app/store/kept_writes/kept_writes_sync.h"
#include "app/store/queue_lock.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace cadmora;

namespace {

SqlRequest removal(const QString &id)
{
    return SqlRequest(QStringLiteral("taskService"), QStringLiteral("removeById"), {},
                      {{QStringLiteral("id"), id}});
}

// A job of the queue as a row names it: "a" a write kept under key a, "a*" the
// same read from the file, "new" a write not in the file, "read" a read,
// "connection" a change of connection, "file" a read of the file, "look" a
// look for deletes.
StoreJob jobOf(const QString &shape)
{
    if (shape == QLatin1String("new"))
        return RequestJob{removal(shape)};
    if (shape == QLatin1String("read"))
        return RequestJob{SqlRequest(QStringLiteral("taskService"), QStringLiteral("findBy"), {},
                                     {{QStringLiteral("id"), shape}})};
    if (shape == QLatin1String("connection"))
        return ConnectionJob{};
    if (shape == QLatin1String("file"))
        return KeptFileReadJob();
    if (shape == QLatin1String("look"))
        return DeletesLookJob();
    const bool fromFile = shape.endsWith(QLatin1Char('*'));
    const QString key = fromFile ? shape.chopped(1) : shape;
    return RequestJob{removal(key), key, fromFile};
}

QList<KeptWrite> writesOf(const QStringList &keys)
{
    QList<KeptWrite> writes;
    for (const QString &key : keys)
        writes << KeptWrite{key, removal(key)};
    return writes;
}

// The keys wanted, a new one ("new", given by the policy) as "+".
QStringList keysOf(const QList<KeptWrite> &writes, const QStringList &known)
{
    QStringList keys;
    for (const KeptWrite &write : writes)
        keys << (known.contains(write.key) ? write.key : QStringLiteral("+"));
    return keys;
}

} // namespace

class tst_KeptWritesPolicy : public QObject
{
    Q_OBJECT

private slots:
    void decides_data();
    void decides();
};

void tst_KeptWritesPolicy::decides_data()
{
    // Whether the program keeps its writes in a file at all.
    QTest::addColumn<bool>("on");
    // The keys of this program's entries in the file.
    QTest::addColumn<QStringList>("inFile");
    // Writes read from the file that the store refused again.
    QTest::addColumn<QStringList>("refusedAgain");
    // The job served (empty: none), and those queued behind it.
    QTest::addColumn<QString>("serving");
    QTest::addColumn<QStringList>("queued");
    // Given up at the quit's limit.
    QTest::addColumn<QStringList>("givenUp");
    // "lock": a write met another program's lock; "quit": a quit began.
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<bool>("due");
    // Whether it is to change after the job served: not while the next job
    // is in the file, so that the entries of writes through leave together.
    QTest::addColumn<bool>("dueAfterJob");

    const QStringList none;
    QTest::newRow("writes that meet no lock stay out of the file")
        << true << none << none << "new" << QStringList{"new"} << none << "" << none << false << false;
    QTest::newRow("a lock keeps every waiting write, the one served first, but reads")
        << true << none << none << "new" << QStringList{"read", "new"} << none << "lock"
        << QStringList{"+", "+"} << true << true;
    QTest::newRow("a quit keeps them as much")
        << true << none << none << "" << QStringList{"new", "new"} << none << "quit" << QStringList{"+", "+"}
        << true << true;
    QTest::newRow("without a file nothing is due, whatever waits")
        << false << none << none << "new" << none << none << "lock" << QStringList{"+"} << false << false;
    QTest::newRow("writes read from the file stay there until they go through")
        << true << QStringList{"a", "b"} << none << "a*" << QStringList{"b*"} << none << "" << QStringList{"a", "b"}
        << false << false;
    // Read while a change of the file was under way, which did not count it.
    QTest::newRow("a write read from the file is wanted there before its entry is counted")
        << true << none << none << "" << QStringList{"a*"} << none << "" << QStringList{"a"} << false << false;
    QTest::newRow("the entry of a write gone through is due to leave")
        << true << QStringList{"a", "b"} << none << "" << QStringList{"b*"} << none << "" << QStringList{"b"}
        << true << false;
    QTest::newRow("a write kept in a wait stays kept once the wait is over")
        << true << QStringList{"k"} << none << "" << QStringList{"new", "k"} << none << "" << QStringList{"k"}
        << false << false;
    // k was kept in the wait that the write through met, not read from the
    // file: a's entry leaves with k's, once k is through.
    QTest::newRow("the entry of a write through waits while the next job was kept in its wait")
        << true << QStringList{"a", "k"} << none << "" << QStringList{"k"} << none << "" << QStringList{"k"} << true
        << false;
    QTest::newRow("one refused again comes first and stays, also when it waits again")
        << true << QStringList{"r", "a"} << QStringList{"r"} << "" << QStringList{"a*", "r*"} << QStringList{"r"}
        << "" << QStringList{"r", "a"} << false << false;
    QTest::newRow("of those given up, those in the file stay; the others wait for the end")
        << true << QStringList{"g"} << none << "" << none << QStringList{"g", "h"} << "lock" << QStringList{"g"}
        << false << false;
    QTest::newRow("the entries of writes through leave once the next job is not in the file")
        << true << QStringList{"a", "b"} << none << "" << QStringList{"new"} << none << "" << none << true << true;
    QTest::newRow("a change of connection, a read of the file and a look are never kept")
        << true << none << none << "connection" << QStringList{"file", "look", "read"} << none << "quit" << none
        << false << false;
}

void tst_KeptWritesPolicy::decides()
{
    QFETCH(bool, on);
    QFETCH(QStringList, inFile);
    QFETCH(QStringList, refusedAgain);
    QFETCH(QString, serving);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, givenUp);
    QFETCH(QString, moment);
    QFETCH(QStringList, wanted);
    QFETCH(bool, due);
    QFETCH(bool, dueAfterJob);

    // Never written: deciding reads nothing of the file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    KeptWritesSync sync;
    if (on)
        sync.setPath(dir.filePath(QStringLiteral("kept")));
    sync.taken(writesOf(inFile));
    for (const KeptWrite &write : writesOf(refusedAgain))
        sync.keepRefusedAgain(write);

    StoreQueue queue;
    StoreJob served = jobOf(serving);
    if (!serving.isEmpty())
        queue.serving = &served;
    for (const QString &shape : std::as_const(queued))
        queue.jobs << jobOf(shape);
    for (const QString &key : std::as_const(givenUp))
        queue.givenUp << GivenUpJob(std::get<RequestJob>(jobOf(key)), QStringLiteral("the quit's time was up"));

    KeptWritesPolicy policy(sync, queue);
    {
        const QueueLock lock(queue);
        if (moment == QLatin1String("lock"))
            policy.keepWhatWaits(lock);
        else if (moment == QLatin1String("quit"))
            policy.keepAtQuit(lock);
    }

    QStringList known = inFile + refusedAgain + givenUp;
    for (const QString &shape : std::as_const(queued))
        known << (shape.endsWith(QLatin1Char('*')) ? shape.chopped(1) : shape);
    const QList<KeptWrite> first = policy.wantedInFile(false);
    QCOMPARE(keysOf(first, known), wanted);
    {
        const QueueLock lock(queue);
        QCOMPARE(policy.isFileDue(lock), due);
        QCOMPARE(policy.isFileDueAfterJob(lock), dueAfterJob);
    }
    // A write's key, once given, is the one it has in the file.
    const QList<KeptWrite> again = policy.wantedInFile(false);
    QCOMPARE(again.size(), first.size());
    for (qsizetype i = 0; i < first.size(); ++i)
        QCOMPARE(again.at(i).key, first.at(i).key);
}

QTEST_GUILESS_MAIN(tst_KeptWritesPolicy)
#include "tst_kept_writes_policy.moc"
