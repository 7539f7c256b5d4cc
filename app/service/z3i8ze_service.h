#pragma once

#include "app/common/database/entity/task.h"
#include "app/common/utils.h"
#include "app/service/files/video_check.h"
#include "app/service/names/download_name_planner.h"
#include "app/service/run/download_progress_info.h"
#include "app/service/run/run_outcome.h"
#include "app/service/run/run_register.h"
#include "app/service/run/task_log_names.h"
#include "app/service/run/checked_outcome.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_command_line_parser.h"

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
class RunRecord;
class TaskFileRemover;

// Why a downloader path cannot be run; None for one that can.
enum class DownloaderFault { None, NotChosen, NotFound, Folder, NotRunnable };

// Starts the outside downloader, one child process per task, reads its output
// into progress records and reports each task's end. It puts the pieces
// together: a start's name comes from the DownloadNamePlanner and its log's
// from TaskLogNames, each running download is a DownloadRun held in the
// RunRegister, what it made is
// its RunOutcome, what is written of it to the journal and the store is the
// RunRecord's, and the ProcessGroupReaper ends what a run leaves behind,
// with the ProcessGuard should this program be killed.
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
    // Opens the downloader's log; an opener that fails later calls `failed`.
    OpenResult showDownloadLog(OpenFailureHandler failed = {}) const;
    QStringList &generateCommand(QStringList &options) const;

    // Time what is left of a run has to end once asked before it is killed,
    // at every end: from the request for a deleted download and at a quit,
    // from its downloader's end for one that ended by itself or was stopped
    // (a stopped downloader itself is waited for: its merge may be long).
    static constexpr int kEndGraceMs = 3000;
    // How long a quit waits for each recording it stops to save what it
    // recorded (a merge of hours takes a minute or two on a slow disk)
    // before it is killed: what is cut then stays in its temporary folder.
    static constexpr int kQuitSaveLimitMs = 5 * 60 * 1000;
    // Told while a quit waits for recordings to be saved: how many still are.
    using SavingAtQuit = std::function<void(int recordings)>;
    // How long a quit, and a start that stores what a program that ended
    // left running, wait in all for FFmpeg to read the videos whose runs
    // they end (VideoCheck): one header takes well under a second. A video
    // not read by then is not judged, and a recording whose video it is
    // keeps its temporary folder with its task.
    static constexpr int kVideoCheckLimitMs = 10000;

    // Also ends what the downloader started (its process group), killed when
    // it is still there after kEndGraceMs.
    void terminateRun(const TaskPtr &task);
    // Its process group is asked to end: the downloader is left the time it
    // takes, up to ProcessGroupReaper::kDownloaderEndLimitMs; what is left of
    // the group once it has ended is killed after kEndGraceMs. The task's end is handled once its downloader
    // has ended, its merge done: finished when it saved a video that FFmpeg
    // reads (or there is no FFmpeg to ask); one whose downloader ended by
    // itself, its video still being read, ends as a stopped one. False, and
    // nothing done, when it runs no more or is stopping already.
    bool stopRecording(const TaskPtr &task);
    // Whether the task's recording was stopped and its end has not been
    // handled yet.
    bool isStopping(const TaskPtr &task) const;
    // Runs `then` once nothing of the task's process group runs any more
    // (after terminateRun or stopRecording), and a deleted task's folder
    // ownership has been settled; at once when nothing of it runs.
    void whenEnded(const TaskPtr &task, std::function<void()> then);
    // For a recording being stopped: runs `then` once nothing of its process
    // group runs any more and its end was handled as a finished task whose
    // video FFmpeg read (or there was no FFmpeg to ask); never otherwise,
    // nor when its end is handled by a quit.
    void whenSaved(const TaskPtr &task, std::function<void()> then);
    // At exit: asks every downloader's process group still watched (running,
    // or deleted or stopped and not ended yet) to end, waits up to
    // kEndGraceMs for each of them, kills the groups still living and
    // empties the register. A recording ends as a stop does, and so does a
    // run whose kind its downloader has not told: its downloader is left the
    // time its merge takes, up to `saveLimitMs`, during which `whileSaving`
    // is told how many are still saved; it is finished, its temporary folder
    // removed, when it saved a video that FFmpeg reads within
    // kVideoCheckLimitMs (unless that video tells an on-demand download,
    // which then ends as the others), and failed for one FFmpeg cannot read.
    // One that the limit (or its downloader's crash) cut short keeps its
    // temporary folder, and is finished when its video holds what was
    // recorded until then and FFmpeg reads it. A run whose downloader had
    // ended before, its video still being read, ends as FFmpeg's answer
    // within kVideoCheckLimitMs tells. The other downloads that were running end
    // as failed, the quit their reason, owning their temporary folders and
    // the videos their runs wrote (by their marks). All are recorded for the
    // next start to store (recoverRuns): the quit writes nothing more to the
    // store. Deleted tasks are not, and their files are removed before it
    // returns.
    void endRuns(const SavingAtQuit &whileSaving = {}, int saveLimitMs = kQuitSaveLimitMs);

    // At a start: the downloads that a program of this data folder was
    // running when it ended without storing them (killed, crashed, quit) are
    // stored, as failed when they still ran (the program ended while they
    // ran, told in their logs), owning what their runs made by the marks
    // recorded while they ran; a recording whose video holds what it recorded
    // until then, and that FFmpeg reads, is finished
    // (RunOutcome::keepsCutRecording, VideoCheck). Those of a copy
    // of the program that still runs stay its own. Stored before the requests
    // that come after it. The finished recordings without a cover get one;
    // those cut short are told (recordingsCut).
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

    std::shared_ptr<Logger> logger() const { return m_logger; }
    // Ends the downloaders' process groups should this program be killed.
    ProcessGuard *processGuard() const { return m_guard; }
    // Removes the files of deleted tasks; a download waits for its name.
    TaskFileRemover *fileRemover() const { return m_remover; }
    const Z3I8ZECommandLineParser *cmdParser() const { return m_cmdParser; }

signals:
    void taskCreated(const cadmora::TaskPtr &task);
    void progressChanged(const cadmora::TaskPtr &task, const cadmora::VODDownloadProgressInfo &info);
    void progressChanged(const cadmora::TaskPtr &task, const cadmora::LiveDownloadProgressInfo &info);
    void taskEnded(const cadmora::TaskPtr &task, bool success, const QString &error);
    void coverSaved(const cadmora::TaskPtr &task);
    // The database refused the ended task's row for good (a full disk, a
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
    void runRecordUnreadable(const QString &path, const QString &why, const QString &aside, bool inPart);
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
    // Only the process that is registered for the task may end it. False
    // while its end waits for FFmpeg to read its video: the run is let go of
    // once it has answered (endChecked).
    bool onDownloaderFinished(QProcess *process, const TaskPtr &task, int code, QProcess::ExitStatus status);
    // Asks FFmpeg on the pool about the video of the run of `process`, which
    // ended as `outcome`.
    void checkVideo(QProcess *process, const RunOutcome &outcome);
    // The end of a run whose video FFmpeg was asked about, once it answered;
    // the run is let go of. Its task, to be recorded, unless it was deleted
    // meanwhile (or a quit ended it first).
    TaskPtr endChecked(QProcess *process, const VideoCheck::Answer &answer);
    // Ends a run its downloader left with a video, as `outcome` and FFmpeg's
    // `answer` tell (CheckedOutcome).
    void endSaved(DownloadRun &run, const RunOutcome &outcome, const VideoCheck::Answer &answer);
    // FFmpeg's `answer` on the task's video, logged, and what it makes of
    // its end (CheckedOutcome).
    CheckedOutcome judgeVideo(const Task &task, const VideoCheck::Answer &answer, bool diskFull) const;
    // The task's run whose downloader has ended, its video still being read
    // (not deleted meanwhile), else nullptr.
    DownloadRun *checkedRun(const TaskPtr &task) const;
    // At a quit: ends the runs whose videos are still being read, each as
    // FFmpeg answers within kVideoCheckLimitMs; their tasks, for the record
    // of the next start.
    QList<TaskPtr> endChecksAtQuit();
    bool startRunImpl(QStringList &options, std::shared_ptr<MediaParser> parser, const TaskPtr &restartOf,
                      QString *refusal, DownloadNamePlanner::NameTaken *takenBy);
    // False when the wait ended without an answer (the application is quitting).
    bool probeLive(const TaskPtr &task, const std::shared_ptr<MediaParser> &parser);
    // `takenFrom`: the earlier run whose folder the task carries on in.
    void startProcess(const QStringList &options, const TaskPtr &task, const std::shared_ptr<Logger> &taskLogger,
                      const TaskPtr &takenFrom);
    // A download running at the quit, with how its downloader ended if it
    // did within the quit's wait.
    struct EndedByQuit
    {
        TaskPtr task;
        std::shared_ptr<Logger> taskLog;
        // Its downloader said that the disk was full.
        bool diskFull = false;
        std::optional<RunOutcome> outcome;
    };
    // Ends the tasks of downloads the quit ended, the kind of each still
    // untold settled by what it made: a recording that saved a video as
    // finished, its folder's removal queued, and so one of a kind still
    // untold; one cut short that keeps what it recorded
    // (RunOutcome::keepsCutRecording) as finished too; either of them as
    // failed when FFmpeg cannot read its video (its folder kept); the others
    // as failed for that reason, owning what their runs made. The tasks, for
    // the record of the next start.
    QList<TaskPtr> keepEndedByQuit(const QList<EndedByQuit> &ended);
    // Has the reaper watch the group of a task's run, at any end, until
    // nothing of it runs; killed after `graceMs` from now, or, with `fromDownloaderEnd`,
    // from the end of its downloader. With `settle`, its folder ownership is
    // settled then.
    void beginEnding(QProcess *process, const TaskPtr &task, int graceMs, bool settle, bool fromDownloaderEnd);
    void failStart(QProcess *process, const TaskPtr &task);
    // Cuts the cover of a finished task from its video on the pool;
    // coverSaved tells when it is there.
    void saveCover(const TaskPtr &task);
    // Ends the task as failed for `error`: its log ends with why, then it is
    // reported and marked failed (the caller stores it).
    void reportFailure(const std::shared_ptr<Logger> &taskLog, const TaskPtr &task, const QString &error);
    // Forgets a process whose end has been handled and deletes it later.
    void releaseProcess(QProcess *process);
    void logCurrentException();

    std::shared_ptr<Logger> m_logger;
    Z3I8ZECommandLineParser *m_cmdParser;
    ProcessGuard *m_guard;
    TaskFileRemover *m_remover;
    // The name each start is given, beside this program's other downloads.
    DownloadNamePlanner m_namePlanner;
    // While a quit waits for the downloaders: how each of them ended.
    QList<EndedByQuit> *m_endingAtQuit = nullptr;
    // Ends the groups of the downloaders: at a delete, a stop and a quit.
    ProcessGroupReaper *m_reaper;
    // What is written of each run, to the journal and the store.
    RunRecord *m_record;
    // The running downloads.
    RunRegister m_register;
    TaskLogNames m_taskLogNames;
};

Z3I8ZEService *z3i8zeService();

} // namespace cadmora
