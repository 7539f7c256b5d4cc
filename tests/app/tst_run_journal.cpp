#include "app/common/setting.h"
#include "app/service/run_journal.h"
#include "app/service/task_files.h"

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
    void takeOver_data();
    void takeOver();
    void marksOfWhatTheRunMade();

private:
    QString runs() const { return m_work.filePath(QStringLiteral("Runs")); }
    QString save() const { return m_work.filePath(QStringLiteral("save")); }
    TaskPtr makeTask(const QString &name) const;
    // The files and folders in the folder of runs, by name.
    QStringList leftInRuns() const;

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

QStringList tst_RunJournal::leftInRuns() const
{
    QStringList left;
    QDirIterator it(runs(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(runs()).relativeFilePath(it.next());
    return left;
}

void tst_RunJournal::takeOver_data()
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
}

// A start takes over the runs of a program that has ended, never of one
// that runs (another copy on the data folder), and each once; the records
// come back as they were written, and go once stored.
void tst_RunJournal::takeOver()
{
    QFETCH(QString, became);
    QFETCH(int, taken);
    const TaskPtr first = makeTask(QStringLiteral("first"));
    const TaskPtr second = makeTask(QStringLiteral("second"));
    second->createTime = first->createTime.addSecs(1);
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
    } else if (became != "running") {
        journal->close();
    }

    std::vector<std::unique_ptr<RunJournal::TakenOver>> elsewhere;
    if (became == "taken elsewhere")
        elsewhere = RunJournal::takeOver(runs());
    std::vector<std::unique_ptr<RunJournal::TakenOver>> over = RunJournal::takeOver(runs());
    const int count = std::accumulate(over.cbegin(), over.cend(), 0,
                                      [](int n, const auto &one) { return n + int(one->tasks().size()); });
    QCOMPARE(count, taken);
    if (became == "forgotten") {
        QCOMPARE(leftInRuns(), QStringList());
        return;
    }
    if (taken == 0) {
        // Theirs still, and there for their program or the start after.
        QVERIFY(!leftInRuns().isEmpty());
        return;
    }
    QCOMPARE(over.size(), size_t(1));
    const QList<TaskPtr> &tasks = over.front()->tasks();
    // Oldest first, every stored field as written, the status it ended with.
    QCOMPARE(*tasks.last(), *second);
    if (taken == 2)
        QCOMPARE(*tasks.first(), *first);
    // Held while a start stores them: no other start takes them too.
    QCOMPARE(RunJournal::takeOver(runs()).size(), size_t(0));
    for (const TaskPtr &task : tasks)
        over.front()->stored(task->id);
    QCOMPARE(leftInRuns(), QStringList());
}

// While a run goes on, its record gains the marks of the folder it made and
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
    // Looked for at most once a second, as the downloader's output comes.
    const auto recorded = [&] {
        journal.lookForMarks(*task);
        const QStringList files = QDir(runs()).entryList({QStringLiteral("*.runs")}, QDir::Files);
        const QString record = files.isEmpty() ? QString() : testsupport::readText(QDir(runs()).filePath(files.first()));
        return record.contains(folderMark) && record.contains(videoMark);
    };
    QTRY_VERIFY_WITH_TIMEOUT(recorded(), 5000);
    journal.close();
    std::vector<std::unique_ptr<RunJournal::TakenOver>> over = RunJournal::takeOver(runs());
    QCOMPARE(over.size(), size_t(1));
    QCOMPARE(over.front()->tasks().first()->tmpFolderMark, folderMark);
    QCOMPARE(over.front()->tasks().first()->videoMark, videoMark);
    // The task itself still runs: its own marks are taken at its end.
    QVERIFY(task->tmpFolderMark.isEmpty());
}

QTEST_GUILESS_MAIN(tst_RunJournal)
#include "tst_run_journal.moc"
