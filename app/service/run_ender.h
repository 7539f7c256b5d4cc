#pragma once

#include "app/common/database/entity/task.h"

#include <QList>
#include <QObject>
#include <QProcess>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace cadmora {

class DownloadRun;
class Logger;
class ProcessGroupReaper;
class RunRecord;
class RunRegister;
class TaskFileRemover;

// The end of every run, whoever ends it: its downloader by itself, the
// user's Stop or Delete, a quit, and the end of the program, which the next
// start recovers. The downloader alone is asked to end, once: what it
// started (a muxer that writes the video's index as it ends) is its own to
// end meanwhile. A recording, and a run that may be one, is left the time
// its merge takes, within a limit; what is left of the run once its
// downloader has ended, or once its time is over, the reaper ends. What the
// task keeps is decided here, by what its run was seen to make: finished
// with its video, cut short with what it recorded, or failed, and why
// (RunOutcome). A restart's video takes the place of the one its earlier
// run left only once it is saved. Once a quit has begun nothing starts, and
// the quit is over within its limit whatever comes meanwhile. Driven by the
// processes' and the reaper's events, with no event loop of its own; used on
// one thread.
class RunEnder : public QObject
{
    Q_OBJECT
public:
    // Time what is left of a run has to end once asked before it is killed:
    // from the request for a deleted download and for one a quit ends, from
    // its downloader's end for one that ended by itself or was stopped (a
    // stopped downloader itself is waited for: its merge may be long).
    static constexpr int kEndGraceMs = 3000;
    // How long a quit waits for each recording it stops to save what it
    // recorded (a merge of hours takes a minute or two on a slow disk)
    // before it is killed: what is cut then stays in its temporary folder.
    static constexpr int kQuitSaveLimitMs = 5 * 60 * 1000;

    // `runs`: the service's register, which outlives this.
    RunEnder(std::shared_ptr<Logger> logger, RunRegister &runs, ProcessGroupReaper *reaper, RunRecord *record,
             TaskFileRemover *remover, QObject *parent = nullptr);
    ~RunEnder() override;

    // The user stops the recording: its downloader is left the time its
    // merge takes (ProcessGroupReaper::kDownloaderEndLimitMs), what is left
    // of it once it has ended has kEndGraceMs; its end is handled as its
    // downloader's own. False, and nothing done, when it runs no more or is
    // stopping already.
    bool stop(const TaskPtr &task);
    // Whether the task's recording is being stopped (by the user or a quit)
    // and its downloader has not ended yet.
    bool isStopping(const TaskPtr &task) const;
    // The user deletes the running download: nothing of it is told or
    // stored. `keepsFiles` (no "Remove file"): a recording, or a run that
    // may be one, is ended as a stop is, its merge waited for and its video
    // left where a stop leaves it; else what is left is killed kEndGraceMs
    // after the request.
    void remove(const TaskPtr &task, bool keepsFiles);
    // Runs `then` once nothing of the task's run is left (after remove or
    // stop), a deleted task's folder ownership settled; at once when nothing
    // of it is watched.
    void whenEnded(const TaskPtr &task, std::function<void()> then);

    // A quit: every run ends within `saveLimitMs` and soon after, and
    // nothing starts meanwhile (isQuitting). A recording, and a run whose
    // kind is untold, ends as a stop does, its merge waited for up to the
    // limit (savingAtQuit tells how many are); the other downloads are
    // asked to end, and what is left of any run is killed after its grace.
    // Then what each kept is decided: all are recorded for the next start to
    // store (recoverRuns), the folders of the recordings that saved their
    // videos and the files of deleted tasks are removed, and runsEnded is
    // told. Nothing is written to the store.
    void quit(int saveLimitMs = kQuitSaveLimitMs);
    // From a quit's begin until runsEnded.
    bool isQuitting() const { return m_quitting; }

    // The downloader of `process` could not be started, for `error`: the
    // task fails so.
    void startFailed(QProcess *process, const QString &error);
    // The downloader of `process` has ended: what is left of its run is
    // watched, and what the task keeps decided (a quit's at its end; a
    // deleted one's never). Before release().
    void downloaderEnded(QProcess *process, int exitCode, QProcess::ExitStatus status);
    // The run's end has been handled, and it leaves the register: the
    // quit keeps those it ended until it has decided on them.
    void release(std::unique_ptr<DownloadRun> run);

    // At a start: the runs a program of this data folder left are stored,
    // as RunOutcome::keepCutShort decides for those that still ran; the
    // finished ones without a cover get one, and the recordings cut short
    // are told (recordingsCut).
    void recover();

signals:
    void taskEnded(const cadmora::TaskPtr &task, bool success, const QString &error);
    // The task finished with its video: its cover is to be cut.
    void videoSaved(const cadmora::TaskPtr &task);
    // A recording's stop began, the user's or a quit's (isStopping).
    void stopping(const cadmora::TaskPtr &task);
    // While a quit waits: how many recordings are still being saved, when
    // that changes, while there are any.
    void savingAtQuit(int recordings);
    // The quit has ended every run.
    void runsEnded();
    // As Z3I8ZEService::recordingsCut.
    void recordingsCut(const QList<cadmora::TaskPtr> &tasks);

private:
    // Has the reaper watch the end of `run` until nothing of it is left; what
    // is left is killed kEndGraceMs from now, or, with `fromDownloaderEnd`,
    // from the end of its downloader, which is killed with it past
    // `downloaderLimitMs` (< 0: the reaper's own limit). With `settle`, its
    // folder ownership is settled then.
    void watch(DownloadRun &run, bool settle, bool fromDownloaderEnd, int downloaderLimitMs = -1);
    // What the task of a run that ended by itself, or was stopped, keeps.
    void keep(DownloadRun &run);
    // A restart that saved its video: it takes the place of the video its
    // earlier run left, and the task that earlier run's name.
    void takePlace(DownloadRun &run);
    // What the task of a run the quit ended keeps; a recording that saved
    // its video goes to `saved`, whose folders go.
    void keepAtQuit(DownloadRun &run, QList<TaskPtr> &saved);
    // Tells savingAtQuit when the count has changed.
    void tellSaving();
    // Ends the quit: decides on its runs, records them and tells runsEnded.
    void endQuit();
    // Ends the task as failed for `error`: its log ends with why, then it is
    // reported and marked failed (the caller stores it).
    void reportFailure(const std::shared_ptr<Logger> &taskLog, const TaskPtr &task, const QString &error);

    std::shared_ptr<Logger> m_logger;
    RunRegister &m_runs;
    ProcessGroupReaper *m_reaper;
    RunRecord *m_record;
    TaskFileRemover *m_remover;
    // The quit's own limit: past it, it ends whatever is left.
    QTimer *m_quitBound;
    bool m_quitting = false;
    int m_toldSaving = 0;
    // The runs the quit ended whose downloaders have ended, until it decides.
    std::vector<std::unique_ptr<DownloadRun>> m_endedAtQuit;
};

} // namespace cadmora
