// The journal of runs at a quit: the tasks of the runs the quit ended are
// kept for the next start to store, and the log names each of them. At a
// start, the runs of a program that ended are stored once, told once.
#include "app/store/request_bus.h"
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/service/run/run_journal.h"
#include "app/service/run/journalled_runs.h"
#include "app/service/files/entry_facts.h"

#include "support/held_store_adds.h"
#include "support/log_tail.h"
#include "support/test_support.h"

#include <QtTest>

using namespace cadmora;

class tst_JournalledRuns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void quitNamesWhatItKeeps_data();
    void quitNamesWhatItKeeps();
    void recoverStoresOnceTellsOnce_data();
    void recoverStoresOnceTellsOnce();

private:
    QString runs() const { return QDir(CONFIG_FOLDER()).filePath(QStringLiteral("Runs")); }

    testsupport::ScopedWorkDir m_work;
};

namespace {

// The journal stores what it is told of a recording's video: here nothing
// judges it.
CheckedOutcome notJudged(const Task &)
{
    return CheckedOutcome::of({VideoCheck::Verdict::NoFFmpeg, QString()}, false);
}

} // namespace

void tst_JournalledRuns::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(initializeDataFolder());
}

void tst_JournalledRuns::quitNamesWhatItKeeps_data()
{
    // How the quit ended the run.
    QTest::addColumn<int>("status");
    // Whether the run was in the journal as it began.
    QTest::addColumn<bool>("journalled");
    QTest::addColumn<QString>("named");
    QTest::newRow("a download") << int(TaskStatus::FAILED) << true
                                << "Task `quit a`, failed by the quit, is kept for the next start to store";
    QTest::newRow("a recording saved as a stop saves it")
        << int(TaskStatus::SUCCESS) << true
        << "Task `quit b`, finished by the quit, is kept for the next start to store";
    // Nothing of it was kept: its entry could not be written.
    QTest::newRow("a run not in the journal") << int(TaskStatus::FAILED) << false << "";
}

void tst_JournalledRuns::quitNamesWhatItKeeps()
{
    QFETCH(int, status);
    QFETCH(bool, journalled);
    QFETCH(QString, named);
    const std::shared_ptr<Logger> logger = Logger::get(QStringLiteral("journalled runs"), false);
    const testsupport::LogTail log(logger->logFile());
    auto task = std::make_shared<Task>();
    task->fileName = status == TaskStatus::SUCCESS ? QStringLiteral("quit b") : QStringLiteral("quit a");
    task->saveFolder = m_work.filePath(QStringLiteral("save"));
    {
        JournalledRuns journal(logger);
        if (journalled)
            journal.begun(*task);
        task->status = status;
        journal.quit({task});
    }
    QCOMPARE(log.entries(QStringLiteral("INFO")), named.isEmpty() ? QStringList() : QStringList{named});
    // Kept for the next start, as said.
    std::vector<std::unique_ptr<RunJournal::Claimed>> over =
        RunJournal::claim(QDir(CONFIG_FOLDER()).filePath(QStringLiteral("Runs")));
    QCOMPARE(over.size(), size_t(journalled ? 1 : 0));
    for (const auto &one : over) {
        for (const TaskPtr &kept : one->tasks())
            one->stored(kept->id);
    }
}

void tst_JournalledRuns::recoverStoresOnceTellsOnce_data()
{
    // What the program that ended had written of the run.
    QTest::addColumn<QString>("run");
    // Whether the store of the first start after it refuses the task.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("status");
    // What the task's log gains, at the level it is told with.
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("told");
    const QString failed = QStringLiteral("the program ended while the download ran");
    const QString cut = QStringLiteral("its video holds what was recorded until then");
    for (const bool refused : {false, true}) {
        const char *const how = refused ? ", refused" : ", stored";
        QTest::addRow("a download that ran%s", how)
            << "download" << refused << int(TaskStatus::FAILED) << "ERROR" << failed;
        QTest::addRow("a recording without a video that ran%s", how)
            << "recording" << refused << int(TaskStatus::FAILED) << "ERROR" << failed;
        QTest::addRow("a recording whose video has what it recorded%s", how)
            << "cut recording" << refused << int(TaskStatus::SUCCESS) << "WARNING" << cut;
        // Its end was written before its task was stored: nothing more is told.
        QTest::addRow("a download that had ended%s", how)
            << "ended" << refused << int(TaskStatus::SUCCESS) << "" << "";
    }
}

// A run that a program that ended left running is recovered as failed, or
// as finished when its recording's video has what it recorded, told so in
// its log; one that had ended, as it ended. Refused by the store, it is kept
// as recovered: the start after stores it without telling it again.
void tst_JournalledRuns::recoverStoresOnceTellsOnce()
{
    QFETCH(QString, run);
    QFETCH(bool, refused);
    QFETCH(int, status);
    QFETCH(QString, level);
    QFETCH(QString, told);
    QDir(runs()).removeRecursively();
    const QString save = m_work.filePath(QStringLiteral("save"));
    QVERIFY(QDir().mkpath(save));

    auto task = std::make_shared<Task>();
    // A log and a video of its own for each row.
    task->fileName = QString::fromLatin1(QTest::currentDataTag());
    task->saveFolder = save;
    task->isLive = run != "download" && run != "ended";
    task->liveKnown = true;
    // Its folder's mark was never seen: it is not its own.
    task->ownsTmpFolder = true;
    const QString logName = QStringLiteral("Tasks/") + task->fileName;
    task->logFile = QDir(LOG_FOLDER()).filePath(logName + QStringLiteral(".log"));
    QVERIFY(Logger::get(logName, false));
    const testsupport::LogTail log(task->logFile);
    if (run == "cut recording") {
        QVERIFY(testsupport::writeFile(task->videoPath(), "recorded"));
        task->videoMark = fileMark(task->videoPath());
        if (task->videoMark.isEmpty())
            QSKIP("This file system keeps no marks");
    }
    {
        // The program that ended: killed while it ran, or before its
        // ended task was stored.
        RunJournal journal(runs());
        journal.begun(*task);
        if (run == "ended") {
            task->success();
            journal.ended(*task);
        }
    }

    testsupport::HeldStoreAdds store;
    const std::shared_ptr<Logger> logger = Logger::get(QStringLiteral("journalled runs"), false);
    {
        JournalledRuns journal(logger);
        QSignalSpy notStored(&journal, &JournalledRuns::recoveredTaskNotStored);
        const QList<TaskPtr> recovered = journal.recover(notJudged);
        QCOMPARE(recovered.size(), 1);
        QCOMPARE(recovered.first()->id, task->id);
        QCOMPARE(recovered.first()->status, status);
        if (run != "ended")
            QVERIFY(!recovered.first()->ownsTmpFolder);
        QCOMPARE(store.answerAll(!refused), 1);
        QCOMPARE(notStored.size(), refused ? 1 : 0);
    }
    const QStringList toldOnce = told.isEmpty() ? QStringList() : QStringList{told};
    const auto toldInLog = [&] {
        QStringList lines = log.entries(level);
        for (QString &line : lines)
            line = line.contains(told) ? told : line;
        return lines;
    };
    QCOMPARE(toldInLog(), toldOnce);

    // The start after: kept as it was recovered, and told no more.
    {
        const std::vector<std::unique_ptr<RunJournal::Claimed>> kept = RunJournal::claim(runs());
        QCOMPARE(kept.size(), size_t(refused ? 1 : 0));
        if (refused) {
            QCOMPARE(kept.front()->tasks().size(), 1);
            QCOMPARE(kept.front()->tasks().first()->status, status);
        }
    }
    {
        JournalledRuns journal(logger);
        QCOMPARE(journal.recover(notJudged).size(), refused ? 1 : 0);
        QCOMPARE(store.answerAll(true), refused ? 1 : 0);
    }
    QCOMPARE(toldInLog(), toldOnce);
    QVERIFY(RunJournal::claim(runs()).empty());
}

QTEST_GUILESS_MAIN(tst_JournalledRuns)
#include "tst_journalled_runs.moc"
