// The record of runs at a quit: the tasks of the runs the quit ended are
// kept for the next start to store, and the log names each of them.
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/service/run_journal.h"
#include "app/service/run_record.h"

#include "support/log_tail.h"
#include "support/test_support.h"

#include <QtTest>

using namespace cadmora;

class tst_RunRecord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void quitNamesWhatItKeeps_data();
    void quitNamesWhatItKeeps();

private:
    testsupport::ScopedWorkDir m_work;
};

void tst_RunRecord::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(initializeDataFolder());
}

void tst_RunRecord::quitNamesWhatItKeeps_data()
{
    // How the quit ended the run.
    QTest::addColumn<int>("status");
    // Whether the run was recorded as it began.
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("named");
    QTest::newRow("a download") << int(TaskStatus::FAILED) << true
                                << "Task `quit a`, failed by the quit, is kept for the next start to store";
    QTest::newRow("a recording saved as a stop saves it")
        << int(TaskStatus::SUCCESS) << true
        << "Task `quit b`, finished by the quit, is kept for the next start to store";
    // Nothing of it was kept: its record could not be written.
    QTest::newRow("a run not recorded") << int(TaskStatus::FAILED) << false << "";
}

void tst_RunRecord::quitNamesWhatItKeeps()
{
    QFETCH(int, status);
    QFETCH(bool, recorded);
    QFETCH(QString, named);
    const std::shared_ptr<Logger> logger = Logger::get(QStringLiteral("run record"), false);
    const testsupport::LogTail log(logger->logFile());
    auto task = std::make_shared<Task>();
    task->fileName = status == TaskStatus::SUCCESS ? QStringLiteral("quit b") : QStringLiteral("quit a");
    task->saveFolder = m_work.filePath(QStringLiteral("save"));
    {
        RunRecord record(logger);
        if (recorded)
            record.begun(*task);
        task->status = status;
        record.quit({task});
    }
    QCOMPARE(log.entries(QStringLiteral("INFO")), named.isEmpty() ? QStringList() : QStringList{named});
    // Kept for the next start, as said.
    std::vector<std::unique_ptr<RunJournal::TakenOver>> over =
        RunJournal::takeOver(QDir(CONFIG_FOLDER()).filePath(QStringLiteral("Runs")));
    QCOMPARE(over.size(), size_t(recorded ? 1 : 0));
    for (const auto &one : over) {
        for (const TaskPtr &kept : one->tasks())
            one->stored(kept->id);
    }
}

QTEST_GUILESS_MAIN(tst_RunRecord)
#include "tst_run_record.moc"
