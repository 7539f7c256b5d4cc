#include "journalled_runs.h"

#include "app/common/setting.h"
#include "app/store/dao/task_dao.h"
#include "app/store/request_bus.h"
#include "app/common/logger.h"
#include "app/service/run/run_journal.h"
#include "app/service/run/run_outcome.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace cadmora {

namespace {

// Where each run is written until its task is stored.
QString runsFolder()
{
    return QDir(CONFIG_FOLDER()).filePath(QStringLiteral("Runs"));
}

// Ends the log of a task of an earlier session with `message`, at error
// level (a failure) or as a warning, as its own run would have; a log
// outside the log folder is left.
void appendToTaskLog(const QString &logFile, const QString &message, bool failure = true)
{
    const QString folder = QDir(LOG_FOLDER()).absolutePath() + QLatin1Char('/');
    const QString path = QFileInfo(logFile).absoluteFilePath();
    const QString ending = QStringLiteral(".log");
    if (logFile.isEmpty() || !path.startsWith(folder) || !path.endsWith(ending))
        return;
    try {
        const std::shared_ptr<Logger> log = Logger::get(path.mid(folder.size()).chopped(ending.size()), false);
        if (failure)
            log->error(message);
        else
            log->warning(message);
    } catch (const std::runtime_error &) {
        // A log that cannot be opened any more tells nothing either way.
    }
}

} // namespace

JournalledRuns::JournalledRuns(std::shared_ptr<Logger> logger, QObject *parent)
    : QObject(parent)
    , m_logger(std::move(logger))
{
}

JournalledRuns::~JournalledRuns() = default;

RunJournal &JournalledRuns::journal()
{
    if (!m_journal)
        m_journal = std::make_unique<RunJournal>(runsFolder());
    return *m_journal;
}

void JournalledRuns::begun(const Task &task)
{
    journal().begun(task);
}

void JournalledRuns::takeMarks(const Task &task)
{
    journal().takeMarks(task);
}

void JournalledRuns::kindTold(const Task &task)
{
    journal().kindTold(task);
}

QString JournalledRuns::takenVideoMark(const Task &task) const
{
    return m_journal ? m_journal->videoMarkOf(task) : QString();
}

void JournalledRuns::disownTmpFolder(const TaskPtr &task)
{
    task->ownsTmpFolder = false;
    task->tmpFolderMark.clear();
    // A task that is not stored (yet) has no row to change: its entry is
    // stored as it is now.
    sqlRequest(QStringLiteral("taskService"), QStringLiteral("modify"), nullptr,
               {{QStringLiteral("id"), task->id},
                {QStringLiteral("field"), TaskDao::FOLDER_FIELD},
                {QStringLiteral("value"), false}});
}

void JournalledRuns::ended(const TaskPtr &task)
{
    // As it ended, till the store answers: a kill meanwhile loses it not.
    journal().ended(*task);
    // Refused for good, it is told as missing at the next start.
    add(task, false, [this, task](bool) { journal().forget(*task); });
}

void JournalledRuns::deleted(const Task &task)
{
    journal().forget(task);
}

void JournalledRuns::quit(const QList<TaskPtr> &endedByQuit)
{
    // Stored by the next start: a write to the store now would have the
    // quit wait for it, or keep it in the kept file, as long
    // as a batch of hundreds takes.
    const QList<TaskPtr> kept = journal().close(endedByQuit);
    // In the log, where it is looked for after the program has gone: the
    // logger is held here, open to the end.
    for (const TaskPtr &task : kept) {
        m_logger->info(QStringLiteral("Task `%1`, %2 by the quit, is kept for the next start to store")
                           .arg(task->fileName, task->status == TaskStatus::SUCCESS ? QStringLiteral("finished")
                                                                                    : QStringLiteral("failed")));
    }
}

QList<TaskPtr> JournalledRuns::recover(const CheckedOutcome::Judge &judge)
{
    QList<RunJournal::SetAside> unreadable;
    QList<TaskPtr> recovered;
    for (std::unique_ptr<RunJournal::Claimed> &taken : RunJournal::claim(runsFolder(), &unreadable)) {
        const std::shared_ptr<RunJournal::Claimed> held(std::move(taken));
        for (const TaskPtr &task : held->tasks()) {
            const RunOutcome::TellLog tell = [&task](const QString &line, bool failure) {
                appendToTaskLog(task->logFile, line, failure);
            };
            if (task->isRunning()) {
                // Its folder is its own only by the mark written while it
                // ran: it was killed before one was seen otherwise.
                task->ownsTmpFolder = task->ownsTmpFolder && !task->tmpFolderMark.isEmpty();
                if (!task->ownsTmpFolder)
                    task->tmpFolderMark.clear();
                // What a recording recorded until then is kept as a stop
                // would have left it, in a video that plays; its folder stays
                // with it, holding what its downloader had not merged yet.
                RunOutcome::endCutShort(*task, RunOutcome::CutBy::Kill, tell, judge);
                // Told once, also should this start end before it is stored.
                held->rewrite(*task);
            } else if (RunOutcome::failsUnplayableKept(*task, tell, judge)) {
                held->rewrite(*task);
            }
            recovered << task;
            // One at a time: one of them may be stored already (from the
            // kept file), which answers as stored. Refused, it
            // is kept for the start after, as a refused kept write is.
            add(task, true, [task, held](bool stored) {
                if (stored)
                    held->stored(task->id);
            });
        }
    }
    for (const RunJournal::SetAside &file : std::as_const(unreadable)) {
        m_logger->error(QStringLiteral("The journal of the downloads of a program that ended in %1 could not be read "
                                       "(%2); %3")
                            .arg(file.path, file.why,
                                 file.aside.isEmpty() ? QStringLiteral("it stays where it is")
                                                      : QStringLiteral("it was set aside at ") + file.aside));
        emit journalUnreadable(file.path, file.why, file.aside, file.inPart);
    }
    return recovered;
}

void JournalledRuns::add(const TaskPtr &task, bool recovered, std::function<void(bool stored)> answered)
{
    sqlRequestWithError(
        this, QStringLiteral("taskService"), QStringLiteral("add"),
        [this, task, recovered, answered = std::move(answered)](const QVariant &stored, const QString &why) {
            answered(stored.toBool());
            if (stored.toBool())
                return;
            if (recovered) {
                m_logger->error(QStringLiteral("Task `%1` of a program that ended could not be stored in the "
                                               "database, and is kept for the next start: %2")
                                    .arg(task->fileName, why));
                emit recoveredTaskNotStored(task, why);
            } else {
                m_logger->error(
                    QStringLiteral("Task `%1` could not be stored in the database: %2").arg(task->fileName, why));
                emit taskNotStored(task, why);
            }
        },
        {{QStringLiteral("task"), QVariant::fromValue(task)}});
}

} // namespace cadmora
