#pragma once

#include "app/service/run/checked_outcome.h"
#include "app/store/entity/task.h"

#include <QObject>

#include <functional>
#include <memory>

namespace cadmora {

class Logger;
class RunJournal;

// The journal of this program's runs: what is written of each download, and
// where, so that none the user started vanishes. While it runs, and once it
// has ended until the store has answered, it is in the run journal; an
// ended run's task goes to the store; at a quit the runs it ended stay in
// the journal for the next start, which stores them (recover), also those of
// a program that was killed. Nothing else writes a run's entry. Told here
// when the store refuses a task for good or a journal cannot be read.
class JournalledRuns : public QObject
{
    Q_OBJECT
public:
    // `logger`: where a refusal is logged beside the signal that tells it.
    explicit JournalledRuns(std::shared_ptr<Logger> logger, QObject *parent = nullptr);
    ~JournalledRuns() override;

    // Its downloader runs as the task's process id: the run is in the
    // journal until its task is stored.
    void begun(const Task &task);
    // Its downloader said something: the marks of what the run made
    // meanwhile are written.
    void takeMarks(const Task &task);
    // Its downloader told what the run is: a recording or not.
    void kindTold(const Task &task);
    // The mark of its video taken while it ran: the file its run was seen
    // writing (RunJournal::takeMarks); empty when none was.
    QString takenVideoMark(const Task &task) const;
    // The task gives up its temporary folder, also in its stored row: the
    // folder went, or a restart of the task has taken it over. A task that
    // is not stored (yet) has no row to change.
    void disownTmpFolder(const TaskPtr &task);
    // The run ended: its task is stored, and kept in the journal as it ended
    // until the store has answered.
    void ended(const TaskPtr &task);
    // Deleted: nothing of it comes back at the next start.
    void deleted(const Task &task);
    // At the quit: the tasks of the runs it ended stay as they are now in
    // the journal, for the next start to store, each named in the log;
    // nothing more goes to the store.
    void quit(const QList<TaskPtr> &endedByQuit);
    // At a start: stores the runs of the programs of this data folder that
    // ended without storing them (Z3I8ZEService::recoverRuns), those that
    // still ran as RunOutcome::endCutShort decides, the finished ones as
    // RunOutcome::failsUnplayableKept does, with `judge` for their videos;
    // their tasks.
    QList<TaskPtr> recover(const CheckedOutcome::Judge &judge);

signals:
    // As Z3I8ZEService's signals of those names.
    void taskNotStored(const cadmora::TaskPtr &task, const QString &reason);
    void recoveredTaskNotStored(const cadmora::TaskPtr &task, const QString &reason);
    void journalUnreadable(const QString &path, const QString &why, const QString &aside, bool inPart);

private:
    // Where each run is written as it goes, made at its first use.
    RunJournal &journal();
    // Has the store add the task, and tells `answered` whether it did. Only
    // the answer tells of a row refused for good (a busy or locked store is
    // waited for); such a task is logged and told, as `recovered` from an
    // earlier program or as one of this one's.
    void add(const TaskPtr &task, bool recovered, std::function<void(bool stored)> answered);

    std::shared_ptr<Logger> m_logger;
    std::unique_ptr<RunJournal> m_journal;
};

} // namespace cadmora
