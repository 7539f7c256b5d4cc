#include "app/common/setting.h"
#include "app/service/run/run_journal.h"
#include "app/service/files/entry_facts.h"

#include "support/folder_events.h"
#include "support/test_support.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace cadmora;

class tst_RunJournal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void claim_data();
    void claim();
    void lockTakesItsNameDurably();
    void marksOfWhatTheRunMade();
    void kindToldLater();
    void unreadableFileIsSetAside_data();
    void unreadableFileIsSetAside();
    void unreadableFileNotSetAsideStays();
    void fileWithoutRunsGoesUntold_data();
    void fileWithoutRunsGoesUntold();
    void rewriteKeepsWhatIsAppended_data();
    void rewriteKeepsWhatIsAppended();

private:
    QString runs() const { return m_work.filePath(QStringLiteral("Runs")); }
    QString save() const { return m_work.filePath(QStringLiteral("save")); }
    TaskPtr makeTask(const QString &name) const;
    // "first" and "second", made in that order.
    std::pair<TaskPtr, TaskPtr> twoRuns() const;
    // The files and folders in the folder of runs, by name.
    QStringList leftInRuns() const;
    // The one file of runs there is.
    QString runsFile() const;
    // The lock beside it, with `ending` after its name.
    QString lockFile(const QString &ending = QString()) const;

    testsupport::ScopedWorkDir m_work;
};

void tst_RunJournal::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(initializeDataFolder());
}

void tst_RunJournal::init()
{
    QDir(runs()).removeRecursively();
    QDir(save()).removeRecursively();
    QVERIFY(QDir().mkpath(save()));
}

TaskPtr tst_RunJournal::makeTask(const QString &name) const
{
    auto task = std::make_shared<Task>();
    task->fileName = name;
    task->saveFolder = save();
    task->url = QStringLiteral("https://example.org/live.m3u8");
    task->command = task->url + QStringLiteral(" --save-name=\"") + name + QLatin1Char('"');
    task->isLive = true;
    task->isLiveRealTimeMerge = true;
    task->ownsTmpFolder = true;
    task->logFile = m_work.filePath(name + QStringLiteral(".log"));
    return task;
}

std::pair<TaskPtr, TaskPtr> tst_RunJournal::twoRuns() const
{
    const TaskPtr first = makeTask(QStringLiteral("first"));
    const TaskPtr second = makeTask(QStringLiteral("second"));
    second->createTime = first->createTime.addSecs(1);
    return {first, second};
}

QStringList tst_RunJournal::leftInRuns() const
{
    QStringList left;
    QDirIterator it(runs(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(runs()).relativeFilePath(it.next());
    return left;
}

QString tst_RunJournal::runsFile() const
{
    const QStringList files = QDir(runs()).entryList({QStringLiteral("*.runs")}, QDir::Files);
    return files.size() == 1 ? QDir(runs()).filePath(files.first()) : QString();
}

QString tst_RunJournal::lockFile(const QString &ending) const
{
    const QString file = runsFile();
    return file.isEmpty() ? QString() : file.chopped(int(qstrlen(".runs"))) + QStringLiteral(".lock") + ending;
}

namespace {

// What the folder saw, each file by its kind ("+runs", "-lock", "+aside"),
// the files written beside before they take a name left out.
QStringList byKind(const QStringList &events)
{
    static const QRegularExpression kind(QStringLiteral("^([+-])[0-9a-f]+\\.(runs|lock|runs\\.unreadable-.*)$"));
    QStringList kinds;
    for (const QString &event : events) {
        const QRegularExpressionMatch match = kind.match(event);
        if (event == QLatin1String("synced"))
            kinds << event;
        else if (match.hasMatch())
            kinds << match.captured(1) + (match.captured(2).startsWith(QLatin1String("runs.")) ? QStringLiteral("aside")
                                                                                              : match.captured(2));
    }
    return kinds;
}

// Whether the folder was synced after the last `event`: a power cut after
// that keeps it.
bool syncedAfter(const QStringList &kinds, const QString &event)
{
    const qsizetype at = kinds.lastIndexOf(event);
    return at >= 0 && kinds.indexOf(QStringLiteral("synced"), at) > at;
}

} // namespace

void tst_RunJournal::claim_data()
{
    // What became of the program that recorded two runs.
    QTest::addColumn<QString>("became");
    // How many runs a start takes over.
    QTest::addColumn<int>("taken");
    QTest::newRow("still running") << "running" << 0;
    QTest::newRow("ended") << "closed" << 2;
    // Its records as the quit ended the runs, written in one.
    QTest::newRow("quit") << "quit" << 2;
    QTest::newRow("both stored before it quit") << "forgotten" << 0;
    QTest::newRow("one stored before it quit") << "one forgotten" << 1;
    QTest::newRow("another start holds them") << "taken elsewhere" << 0;
    // A kill in the middle of a write leaves every record before it whole.
    QTest::newRow("a write cut short") << "half written" << 2;
    // Removed by hand, or lost with a power cut: its program has gone.
    QTest::newRow("its lock gone") << "lock gone" << 2;
    // A power cut before its lock's name was kept (an earlier version did
    // not sync it): the runs are not taken for a file never finished.
    QTest::newRow("its lock's name lost") << "lock name lost" << 2;
    // Its program holds the lock it is still giving a name.
    QTest::newRow("its lock still being named") << "naming" << 0;
}

// A start takes over the runs of a program that has ended, never of one
// that runs (another copy on the data folder), and each once; the records
// come back as they were written, and go once stored.
void tst_RunJournal::claim()
{
    QFETCH(QString, became);
    QFETCH(int, taken);
    const auto [first, second] = twoRuns();
    auto journal = std::make_unique<RunJournal>(runs());
    journal->begun(*first);
    journal->begun(*second);
    second->status = TaskStatus::FAILED;
    journal->ended(*second);
    if (became == "forgotten" || became == "one forgotten")
        journal->forget(*first);
    if (became == "forgotten")
        journal->forget(*second);
    if (became == "half written") {
        const QStringList files = QDir(runs()).entryList({QStringLiteral("*.runs")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile file(QDir(runs()).filePath(files.first()));
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("{\"run\": {\"id\": \"" + first->id.toUtf8() + "\", \"status\": 1, \"fileN") > 0);
    }
    if (became == "quit") {
        for (const TaskPtr &task : {first, second}) {
            task->status = TaskStatus::FAILED;
            task->tmpFolderMark = QStringLiteral("12:34:1.5");
        }
        journal->close({first, second});
    } else if (became == "naming") {
        QVERIFY(QFile::rename(lockFile(), lockFile(QStringLiteral(".part"))));
    } else if (became != "running") {
        journal->close();
    }
    if (became == "lock gone")
        QVERIFY(QFile::remove(lockFile()));
    if (became == "lock name lost")
        QVERIFY(QFile::rename(lockFile(), lockFile(QStringLiteral(".part"))));

    std::vector<std::unique_ptr<RunJournal::Claimed>> elsewhere;
    if (became == "taken elsewhere")
        elsewhere = RunJournal::claim(runs());
    std::vector<std::unique_ptr<RunJournal::Claimed>> over = RunJournal::claim(runs());
    const int count = std::accumulate(over.cbegin(), over.cend(), 0,
                                      [](int n, const auto &one) { return n + int(one->tasks().size()); });
    QCOMPARE(count, taken);
    if (became == "forgotten") {
        QCOMPARE(leftInRuns(), QStringList());
        return;
    }
    if (taken == 0) {
        // Theirs still, and there for their program or the start after.
        QVERIFY2(!runsFile().isEmpty(), qPrintable(leftInRuns().join(' ')));
        return;
    }
    QCOMPARE(over.size(), size_t(1));
    const QList<TaskPtr> &tasks = over.front()->tasks();
    // Oldest first, every stored field as written, the status it ended with.
    QCOMPARE(*tasks.last(), *second);
    if (taken == 2)
        QCOMPARE(*tasks.first(), *first);
    // Held while a start stores them: no other start takes them too.
    QCOMPARE(RunJournal::claim(runs()).size(), size_t(0));
    testsupport::FolderEvents events(runs());
    for (const TaskPtr &task : tasks)
        over.front()->stored(task->id);
    // Gone for good, also after a power cut.
    QVERIFY2(syncedAfter(byKind(events.take()), QStringLiteral("-lock")), "the folder was not synced");
    QCOMPARE(leftInRuns(), QStringList());
}

// A program's file has its lock's name on the disk before a run is written
// to it: a power cut after that leaves the runs to a later start, not a lock
// that looks like one of a program killed while it made its file.
void tst_RunJournal::lockTakesItsNameDurably()
{
    QVERIFY(QDir().mkpath(runs()));
    testsupport::FolderEvents events(runs());
    RunJournal journal(runs());
    journal.begun(*makeTask(QStringLiteral("first")));
    const QStringList seen = byKind(events.take());
    QVERIFY2(syncedAfter(seen, QStringLiteral("+lock")), qPrintable(seen.join(' ')));
}

// While a run goes on, its journal entry gains the marks of the folder it made and
// of the recording it writes, so that a start after a kill knows them.
void tst_RunJournal::marksOfWhatTheRunMade()
{
    const TaskPtr task = makeTask(QStringLiteral("recording"));
    RunJournal journal(runs());
    journal.begun(*task);
    const QString folder = QDir(save()).filePath(task->fileName);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(testsupport::writeFile(task->videoPath(), "recorded"));
    const QString folderMark = cadmora::folderMark(folder);
    const QString videoMark = cadmora::fileMark(task->videoPath());
    if (folderMark.isEmpty() || videoMark.isEmpty())
        QSKIP("This file system keeps no marks");
    // Taken at most once a second, as the downloader's output comes.
    const auto recorded = [&] {
        journal.takeMarks(*task);
        const QStringList files = QDir(runs()).entryList({QStringLiteral("*.runs")}, QDir::Files);
        const QString record = files.isEmpty() ? QString() : testsupport::readText(QDir(runs()).filePath(files.first()));
        return record.contains(folderMark) && record.contains(videoMark);
    };
    QTRY_VERIFY_WITH_TIMEOUT(recorded(), 5000);
    journal.close();
    std::vector<std::unique_ptr<RunJournal::Claimed>> over = RunJournal::claim(runs());
    QCOMPARE(over.size(), size_t(1));
    QCOMPARE(over.front()->tasks().first()->tmpFolderMark, folderMark);
    QCOMPARE(over.front()->tasks().first()->videoMark, videoMark);
    // The task itself still runs: its own marks are taken at its end.
    QVERIFY(task->tmpFolderMark.isEmpty());
}

// A run whose live check told nothing is recorded as its downloader tells
// it later: a start after a kill knows a recording, and its video's mark.
void tst_RunJournal::kindToldLater()
{
    const TaskPtr task = makeTask(QStringLiteral("told later"));
    task->isLive = false;
    task->liveKnown = false;
    task->ownsTmpFolder = false;
    RunJournal journal(runs());
    journal.begun(*task);
    // No mark of an on-demand run is taken.
    journal.takeMarks(*task);
    task->isLive = true;
    task->liveKnown = true;
    journal.kindTold(*task);
    QVERIFY(testsupport::writeFile(task->videoPath(), "recorded"));
    const QString videoMark = cadmora::fileMark(task->videoPath());
    if (videoMark.isEmpty())
        QSKIP("This file system keeps no marks");
    QTRY_VERIFY_WITH_TIMEOUT((journal.takeMarks(*task), testsupport::readText(runsFile()).contains(videoMark)),
                             5000);
    journal.close();
    std::vector<std::unique_ptr<RunJournal::Claimed>> over = RunJournal::claim(runs());
    QCOMPARE(over.size(), size_t(1));
    QVERIFY(over.front()->tasks().first()->isLive);
    QCOMPARE(over.front()->tasks().first()->videoMark, videoMark);
}

void tst_RunJournal::unreadableFileIsSetAside_data()
{
    // What becomes of the file the program wrote for two runs.
    QTest::addColumn<QString>("damage");
    // Of each run taken over, the file name read.
    QTest::addColumn<QStringList>("taken");
    // The lock beside it was removed, or lost with a power cut.
    QTest::addColumn<bool>("lockGone");
    const QStringList none;
    const QStringList both{"first", "second"};
    QTest::newRow("all garbage") << "garbage" << none << false;
    QTest::newRow("a record with invalid UTF-8") << "invalid UTF-8" << QStringList{"fir\uFFFDt", "second"} << false;
    QTest::newRow("garbage among the records") << "garbage between" << both << false;
    QTest::newRow("a power cut's zeros after the records") << "zeros after" << both << false;
    QTest::newRow("all garbage, its lock gone") << "garbage" << none << true;
    QTest::newRow("garbage among the records, its lock gone") << "garbage between" << both << true;
}

// A file that cannot be read, in whole or in part, is never deleted: it is
// set aside under a name no start reads again, and told with why; what can
// be read of it is taken over, and comes back at the start after should the
// tasks not be stored by then.
void tst_RunJournal::unreadableFileIsSetAside()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, taken);
    QFETCH(bool, lockGone);
    const auto [first, second] = twoRuns();
    {
        RunJournal journal(runs());
        journal.begun(*first);
        journal.begun(*second);
        journal.close();
    }
    const QString file = runsFile();
    QVERIFY(!file.isEmpty());
    if (lockGone)
        QVERIFY(QFile::remove(lockFile()));
    QByteArray bytes = testsupport::readText(file).toUtf8();
    if (damage == "garbage") {
        bytes = QByteArray("\x00\x13\x9c garbage\xff\n\x00\x00", 15);
    } else if (damage == "invalid UTF-8") {
        const qsizetype at = bytes.indexOf("\"first\"");
        QVERIFY(at > 0);
        bytes[at + 4] = char(0xff);
    } else if (damage == "garbage between") {
        bytes.insert(bytes.indexOf("{\"run\""), "\x01garbage}\n");
    } else {
        bytes.append(QByteArray(4096, '\0'));
    }
    QVERIFY(testsupport::writeFile(file, bytes));

    testsupport::FolderEvents events(runs());
    QList<RunJournal::SetAside> told;
    std::vector<std::unique_ptr<RunJournal::Claimed>> over = RunJournal::claim(runs(), &told);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().path, file);
    QVERIFY2(!told.first().why.isEmpty(), "no reason told");
    QCOMPARE(told.first().inPart, !taken.isEmpty());
    const QString aside = told.first().aside;
    QVERIFY2(aside.startsWith(file + QStringLiteral(".unreadable-")), qPrintable(aside));
    QFile set(aside);
    QVERIFY(set.open(QIODevice::ReadOnly));
    QCOMPARE(set.readAll(), bytes);
    QVERIFY2(syncedAfter(byKind(events.take()), QStringLiteral("+aside")), "the folder was not synced");

    QStringList names;
    for (const auto &one : over) {
        for (const TaskPtr &task : one->tasks())
            names << task->fileName;
    }
    QCOMPARE(names, taken);
    if (taken.isEmpty()) {
        QCOMPARE(leftInRuns(), QStringList{QFileInfo(aside).fileName()});
        return;
    }
    // The start after, should this one end before they are stored, takes
    // them again, and is told nothing more.
    over.clear();
    told.clear();
    over = RunJournal::claim(runs(), &told);
    QCOMPARE(told.size(), 0);
    QCOMPARE(over.size(), size_t(1));
    QCOMPARE(over.front()->tasks().size(), taken.size());
    for (const TaskPtr &task : over.front()->tasks())
        over.front()->stored(task->id);
    QCOMPARE(leftInRuns(), QStringList{QFileInfo(aside).fileName()});
}

// A file read only in part that cannot be set aside (every name beside it
// taken) stays whole where it is, also once the runs read of it are stored:
// its unreadable lines are not lost with it.
void tst_RunJournal::unreadableFileNotSetAsideStays()
{
    const auto [first, second] = twoRuns();
    {
        RunJournal journal(runs());
        journal.begun(*first);
        journal.begun(*second);
        journal.close();
    }
    const QString file = runsFile();
    QVERIFY(!file.isEmpty());
    QByteArray bytes = testsupport::readText(file).toUtf8();
    bytes.insert(bytes.indexOf("{\"run\""), "\x01garbage}\n");
    QVERIFY(testsupport::writeFile(file, bytes));
    // Every name it could be set aside under, this second and the next two.
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 3; ++second) {
        const QString stem = file + QStringLiteral(".unreadable-")
            + now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (int attempt = 1; attempt <= 1000; ++attempt)
            QVERIFY(testsupport::writeFile(attempt > 1 ? QStringLiteral("%1-%2").arg(stem).arg(attempt) : stem, ""));
    }

    QList<RunJournal::SetAside> told;
    std::vector<std::unique_ptr<RunJournal::Claimed>> over = RunJournal::claim(runs(), &told);
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().aside.isEmpty());
    QVERIFY2(told.first().why.contains(QStringLiteral("could not be set aside")), qPrintable(told.first().why));
    QCOMPARE(over.size(), size_t(1));
    QCOMPARE(over.front()->tasks().size(), 2);
    for (const TaskPtr &task : over.front()->tasks())
        over.front()->stored(task->id);
    over.clear();
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(testsupport::readText(file).toUtf8().startsWith(bytes));
}

void tst_RunJournal::fileWithoutRunsGoesUntold_data()
{
    // What the file holds.
    QTest::addColumn<QByteArray>("bytes");
    // Whether a program that runs still holds its lock.
    QTest::addColumn<bool>("held");
    // The lock beside it: ".lock", the one its program had not named yet
    // (".lock.part"), or none.
    QTest::addColumn<QString>("beside");
    const QByteArray header("{\"journal\":1}\n");
    QTest::newRow("nothing, as the version before left it") << QByteArray() << false << ".lock";
    QTest::newRow("only its first line") << header << false << ".lock";
    QTest::newRow("nothing, held by a program that runs") << QByteArray() << true << ".lock";
    QTest::newRow("only its first line, killed as it named its lock") << header << false << ".lock.part";
    QTest::newRow("nothing, its lock gone") << QByteArray() << false << "";
    QTest::newRow("only its first line, its lock gone") << header << false << "";
}

// A file of runs that tells of no run, an empty one included, holds nothing
// to take over or to tell: it goes without a word once no program holds it.
void tst_RunJournal::fileWithoutRunsGoesUntold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, held);
    QFETCH(QString, beside);
    QVERIFY(QDir().mkpath(runs()));
    const QString path = QDir(runs()).filePath(QStringLiteral("0f3c9a1e2b7d4c8e9a6b5d4c3b2a1f0e"));
    if (!beside.isEmpty())
        QVERIFY(testsupport::writeFile(path + beside, QByteArray()));
    QVERIFY(testsupport::writeFile(path + QStringLiteral(".runs"), bytes));
    DurableFile::Lock lock;
    if (held) {
        lock = DurableFile::Lock(path + QStringLiteral(".lock"), DurableFile::Lock::Open::Existing);
        QVERIFY(lock.isHeld());
    }

    QList<RunJournal::SetAside> told;
    const std::vector<std::unique_ptr<RunJournal::Claimed>> over = RunJournal::claim(runs(), &told);
    QCOMPARE(over.size(), size_t(0));
    QCOMPARE(told.size(), 0);
    const QStringList left = held ? QStringList{QFileInfo(path).fileName() + QStringLiteral(".lock"),
                                                QFileInfo(path).fileName() + QStringLiteral(".runs")}
                                  : QStringList();
    QStringList found = leftInRuns();
    found.sort();
    QCOMPARE(found, left);
}

void tst_RunJournal::rewriteKeepsWhatIsAppended_data()
{
    // What is recorded as the file outgrows its size.
    QTest::addColumn<QString>("recorded");
    QTest::newRow("the quit's records") << "quit";
    QTest::newRow("a run's end") << "ended";
    QTest::newRow("a run begun") << "begun";
    // The file, with nothing left to tell, starts over from its first line.
    QTest::newRow("all stored after it") << "stored";
}

// A file past its size is written anew with what is left: the records being
// written as it outgrows it are in it too.
void tst_RunJournal::rewriteKeepsWhatIsAppended()
{
    QFETCH(QString, recorded);
    // Long records: a few hundred of them fill the file.
    const TaskPtr big = makeTask(QStringLiteral("big"));
    big->command += QString(16 * 1024, QLatin1Char('x'));
    const TaskPtr other = makeTask(QStringLiteral("other"));
    other->createTime = big->createTime.addSecs(1);
    const TaskPtr late = makeTask(QStringLiteral("late"));
    late->createTime = big->createTime.addSecs(2);
    late->command = big->command;
    RunJournal journal(runs());
    journal.begun(*big);
    journal.begun(*other);
    const QString file = runsFile();
    const qint64 longest = 4 * 1024 * 1024;
    const qint64 before = QFileInfo(file).size();
    journal.ended(*big);
    // Each entry of the big one as long; the next outgrows the file.
    const qint64 line = QFileInfo(file).size() - before;
    while (QFileInfo(file).size() + line <= longest)
        journal.ended(*big);
    testsupport::FolderEvents events(runs());
    for (const TaskPtr &task : {big, other}) {
        task->status = TaskStatus::FAILED;
        task->videoMark = QStringLiteral("12:34:%1").arg(task->fileName);
    }
    if (recorded == "quit") {
        journal.close({big, other});
    } else if (recorded == "ended") {
        journal.ended(*big);
        journal.ended(*other);
        journal.ended(*big);
    } else {
        journal.begun(*late);
        journal.begun(*late);
    }
    if (recorded == "stored") {
        for (const TaskPtr &task : {big, other, late})
            journal.forget(*task);
        journal.begun(*other);
    }
    // Written anew.
    QVERIFY2(QFileInfo(file).size() < longest / 2, qPrintable(QString::number(QFileInfo(file).size())));
    const QStringList seen = byKind(events.take());
    journal.close();

    QList<RunJournal::SetAside> told;
    std::vector<std::unique_ptr<RunJournal::Claimed>> over = RunJournal::claim(runs(), &told);
    QCOMPARE(told.size(), 0);
    QCOMPARE(over.size(), size_t(1));
    const QList<TaskPtr> &tasks = over.front()->tasks();
    if (recorded == "stored") {
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.first()->fileName, other->fileName);
        return;
    }
    if (recorded == "begun") {
        QCOMPARE(tasks.size(), 3);
        QCOMPARE(tasks.last()->fileName, late->fileName);
        QVERIFY2(syncedAfter(seen, QStringLiteral("+runs")), "the folder was not synced");
        return;
    }
    QCOMPARE(tasks.size(), 2);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const TaskPtr &expected = i == 0 ? big : other;
        QCOMPARE(tasks.at(i)->fileName, expected->fileName);
        QCOMPARE(tasks.at(i)->status, TaskStatus::FAILED);
        QCOMPARE(tasks.at(i)->videoMark, expected->videoMark);
    }
    // Kept whole through a power cut.
    QVERIFY2(syncedAfter(seen, QStringLiteral("+runs")), "the folder was not synced");
}

QTEST_GUILESS_MAIN(tst_RunJournal)
#include "tst_run_journal.moc"
