#pragma once

#include "app/common/utils.h"
#include "app/service/download_name_planner.h"
#include "app/service/run/download_progress_info.h"
#include "app/service/run/run_outcome.h"
#include "app/service/run/run_register.h"
#include "app/service/run/task_log_names.h"
#include "app/service/run_ender.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_command_line_parser.h"
#include "app/store/entity/task.h"

#include <QHash>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QEventLoop;

namespace cadmora {

class DownloadRun;
class Logger;
class MediaParser;
class ProcessGroupReaper;
class ProcessGuard;
class JournalledRuns;
class TaskFileRemover;

// Why a downloader path cannot be run; None for one that can.
enum class DownloaderFault { None, NotChosen, NotFound, Folder, NotRunnable };

// Where a recording is: recording or waiting for the stream, as its
// downloader's last line told; stopping once its stop began (the user's or
// a quit's) until its end is handled (its downloader has ended and FFmpeg
// has read its video); saving while it is stopping and a quit waits for it
// to save what it recorded.
enum class RecordingPhase { Recording, Waiting, Stopping, Saving };

// Starts the outside downloader, one child process per task, reads its output
// into progress values and reports each task's end. It puts the pieces
// together: a start's name comes from the DownloadNamePlanner and its log's
// from TaskLogNames, each running download is a DownloadRun held in the
// RunRegister, what it made is its RunOutcome, what is written of it to the
// journal and the store is the JournalledRuns's; the RunEnder ends runs and
// decides how each ends, with the ProcessGroupReaper for what a run leaves
// behind, and the ProcessGuard should this program be killed.
class Z3I8ZEService : public QObject
{
    Q_OBJECT
public:
    explicit Z3I8ZEService(QObject *parent = nullptr);
    ~Z3I8ZEService() override;

    // Extends `options` in place with the fixed options; once the task is
    // made, its save name is the one the video is saved under (the clash
    // rule may have chosen another). False when the
    // downloader is missing, the list does not begin with an address, or any
    // step fails (logged to "download"). A downloader that turns out not to
    // run is reported later, as the task's failed end. `restartOf` is the ended
    // task whose stored command `options` is: when its run's folder is still
    // its own, the new run carries on in it and owns it from then on.
    // `refusal`, when given, gets why a start was refused in the user's
    // words, where there are any for it (else the log alone says why);
    // `takenBy`, what took its name when it started under another.
    bool startRun(QStringList &options, std::shared_ptr<MediaParser> parser = nullptr,
                  const TaskPtr &restartOf = nullptr, QString *refusal = nullptr,
                  DownloadNamePlanner::NameTaken *takenBy = nullptr);
    bool startRun(QStringList &&options, std::shared_ptr<MediaParser> parser = nullptr,
                  const TaskPtr &restartOf = nullptr, QString *refusal = nullptr,
                  DownloadNamePlanner::NameTaken *takenBy = nullptr);

    QString downloaderPath() const;
    // Whether the configured downloader is a file that may be run: missing,
    // a folder or a file without its run bit is refused before any task.
    bool isAvailable() const;
    // Why the program at `path` cannot be run as the downloader, if it cannot.
    static DownloaderFault downloaderFault(const QString &path);
    bool isSupport(const QString &url) const;
    // The downloader's log, where every run's lines are written.
    QString downloadLogFile() const;
    // The save name an option list gives the downloader; empty for none, or
    // for a list it cannot read.
    QString saveNameOf(const QStringList &options) const;
    QStringList &generateCommand(QStringList &options) const;

    // As RunEnder's: the grace of what is left of a run, and how long a quit
    // waits for each recording it stops to save what it recorded.
    static constexpr int kEndGraceMs = RunEnder::kEndGraceMs;
    static constexpr int kQuitSaveLimitMs = RunEnder::kQuitSaveLimitMs;

    // Its downloader alone is asked to end; what is left of the run is
    // killed kEndGraceMs after the request. `sparesFiles` (a delete without
    // "Remove file"): a recording, or a run that may be one, ends as a stop
    // does instead, its merge waited for and its video left where a stop
    // leaves it (RunEnder::terminate). Nothing of it is told or stored.
    void terminateRun(const TaskPtr &task, bool sparesFiles = false);
    // Its downloader alone is asked to end, and is left the time it takes,
    // up to ProcessGroupReaper::kDownloaderEndLimitMs; what is left of the
    // run once it has ended is killed after kEndGraceMs. The task's end is
    // handled once its downloader has ended, its merge done: finished when
    // it saved a video that FFmpeg reads (or there is no FFmpeg to ask); one
    // whose downloader ended by itself, its video still being read, ends as
    // a stopped one. False, and nothing done, when it runs no more or is
    // stopping already.
    bool finishLiveRecordingTask(const TaskPtr &task);
    // Whether the task's recording was stopped (by the user or a quit) and
    // its end has not been handled yet.
    bool isStopping(const TaskPtr &task) const;
    // The phase of the task's recording; `toldRecording`, whether its
    // downloader's last line told it records (before any line it does).
    RecordingPhase recordingPhase(const TaskPtr &task, bool toldRecording) const;
    // Runs `then` once nothing of the task's process group runs any more
    // (after terminateRun or finishLiveRecordingTask), and a deleted task's folder
    // ownership has been settled; at once when nothing of it runs.
    void whenGone(const TaskPtr &task, std::function<void()> then);
    // For a recording being stopped: runs `then` once nothing of its run is
    // left and its end was handled as a finished task whose video FFmpeg
    // read (or there was no FFmpeg to ask); never otherwise, nor when a quit
    // ends it (RunEnder::whenSaved).
    void whenSaved(const TaskPtr &task, std::function<void()> then);
    // At exit: begins to end every run, as RunEnder::quit does, within
    // `saveLimitMs` for the recordings' merges and soon after for the rest;
    // savingAtQuit tells how many recordings are still being saved, and
    // runsEnded when all is over, the videos they left read by FFmpeg within
    // RunEnder::kVideoCheckLimitMs and the same bound. Until then no
    // download starts (startRun refuses, and logs why), and the caller lets
    // events go on: the quit is driven by them. All are in the journal for the
    // next start to store (recoverRuns): the quit writes nothing more to the
    // store. Deleted tasks are not, and their files are removed before
    // runsEnded.
    void endRuns(int saveLimitMs = kQuitSaveLimitMs);
    // From endRuns until runsEnded.
    bool isQuitting() const;

    // At a start: the downloads that a program of this data folder was
    // running when it ended without storing them (killed, crashed, quit) are
    // stored, as failed when they still ran (the program ended while they
    // ran, told in their logs), owning what their runs made by the marks
    // recorded while they ran; a recording whose video has what it recorded
    // until then, and that FFmpeg reads, is finished
    // (RunOutcome::endCutShort, VideoCheck); a finished one whose video, its
    // run's still, FFmpeg cannot read is failed
    // (RunOutcome::failsUnplayableKept). Those of a copy of the program
    // that still runs stay its own. Stored before the requests that come
    // after it. The finished tasks without a cover get one; the
    // recordings cut short are told (recordingsCut).
    void recoverRuns();

    // Whether a downloader of this program other than `except`'s still works
    // on that file name in that folder (ended or not, until its end has been
    // handled), and so in <saveFolder>/<fileName>; the folder by any path to
    // it, the name as the folder compares names (SaveFolderRule).
    bool isNameInUse(const QString &saveFolder, const QString &fileName, const TaskPtr &except = nullptr) const;
    // The file names of this program's downloads other than `except`'s that
    // still work in that folder (ended or not, until their end has been
    // handled) and that a download of `fileName` there touches: `fileName`
    // or one beginning with it and a dot, as SaveFolderRule tells them.
    QStringList namesInUse(const QString &saveFolder, const QString &fileName, const TaskPtr &except = nullptr) const;
    // The task gives up its temporary folder, also in its stored row: the
    // folder went, or a restart of the task has taken it over.
    void disownTmpFolder(const TaskPtr &task);

    // The process register: downloader process id to its process.
    const QHash<qint64, QProcess *> &processMap() const { return m_register.processesById(); }

    // Ends the downloaders' process groups should this program be killed.
    ProcessGuard *processGuard() const { return m_guard; }
    // Removes the files of deleted tasks; a download waits for its name.
    TaskFileRemover *fileRemover() const { return m_remover; }

signals:
    void taskCreated(const cadmora::TaskPtr &task);
    void progressChanged(const cadmora::TaskPtr &task, const cadmora::VODDownloadProgressInfo &info);
    void progressChanged(const cadmora::TaskPtr &task, const cadmora::LiveDownloadProgressInfo &info);
    void taskEnded(const cadmora::TaskPtr &task, bool success, const QString &error);
    void coverSaved(const cadmora::TaskPtr &task);
    // A recording's stop began, the user's or a quit's (isStopping).
    void stopping(const cadmora::TaskPtr &task);
    // The removal of videos was asked for (TaskFileRemover::videosToGo):
    // what was told of the videos an earlier delete spared may no longer hold.
    void videosToGo();
    // While a quit waits: how many recordings are still being saved, when
    // that changes, while there are any.
    void savingAtQuit(int recordings);
    // The quit begun by endRuns is over: nothing of any run is left, or its
    // limit is past.
    void runsEnded();
    // The store refused the ended task's row for good (a full disk, a
    // read-only file), for `reason` in SQLite's words: it is shown until the
    // program ends, but not stored. A busy or locked store is waited for.
    void taskNotStored(const cadmora::TaskPtr &task, const QString &reason);
    // The failed task of a download that a program that ended left running
    // (recoverRuns) was refused for good, for `reason`: it stays kept for
    // the next start.
    void recoveredTaskNotStored(const cadmora::TaskPtr &task, const QString &reason);
    // A file of the runs of a program that ended could not be read, in
    // whole or in part (recoverRuns), for `why`: it was set aside at
    // `aside`, never deleted (in part: a copy of it as it was, and what
    // could be read of it is stored), or it could not be, with `aside`
    // empty, and stays to be read again at the next start.
    void journalUnreadable(const QString &path, const QString &why, const QString &aside, bool inPart);
    // At a start (recoverRuns): recordings that the end of a program cut
    // short (a kill, a crash, a quit past its wait), whose temporary folders
    // are still there with their tasks, holding what was not saved in their
    // videos; finished when a video holds what was recorded until then.
    void recordingsCut(const QList<cadmora::TaskPtr> &tasks);

private:
    void setupEnv(QProcess *process) const;
    // `isLive`: none when the check could not tell.
    void onLiveInfoFetched(std::optional<bool> isLive, const TaskPtr &task, QEventLoop *eventLoop);
    void onDownloaderOutput(QProcess *process, const TaskPtr &task, const std::shared_ptr<Logger> &logger);
    bool startRunImpl(QStringList &options, std::shared_ptr<MediaParser> parser, const TaskPtr &restartOf,
                      QString *refusal, DownloadNamePlanner::NameTaken *takenBy);
    // False when the wait ended without an answer (the application is quitting).
    bool probeLive(const TaskPtr &task, const std::shared_ptr<MediaParser> &parser);
    // `takenFrom`: the earlier run whose folder the task carries on in;
    // `replaced`: the one whose video the task's takes the place of once
    // saved.
    void startProcess(const QStringList &options, const TaskPtr &task, const std::shared_ptr<Logger> &taskLogger,
                      const TaskPtr &takenFrom, const TaskPtr &replaced);
    void failStart(QProcess *process);
    // Cuts the cover of a finished task from its video on the pool;
    // coverSaved tells when it is there.
    void saveCover(const TaskPtr &task);
    // Forgets a process whose end has been handled and deletes it later.
    void releaseProcess(QProcess *process);
    void logCurrentException();

    std::shared_ptr<Logger> m_logger;
    Z3I8ZECommandLineParser *m_cmdParser;
    ProcessGuard *m_guard;
    TaskFileRemover *m_remover;
    // The name each start is given, beside this program's other downloads.
    DownloadNamePlanner m_namePlanner;
    // Ends the groups of the downloaders: at a delete, a stop and a quit.
    ProcessGroupReaper *m_reaper;
    // What is written of each run, to the journal and the store.
    JournalledRuns *m_journal;
    // The running downloads.
    RunRegister m_register;
    // Ends them, and decides what each kept.
    RunEnder *m_ender;
    TaskLogNames m_taskLogNames;
};

Z3I8ZEService *z3i8zeService();

} // namespace cadmora
