#pragma once

#include "app/service/files/video_check.h"
#include "app/service/run/checked_outcome.h"
#include "app/store/entity/task.h"

#include <QDeadlineTimer>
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
class JournalledRuns;
class RunRegister;
class TaskFileRemover;

// The end of every run, whoever ends it: its downloader by itself, the
// user's Stop or Delete, a quit, and the end of the program, which the next
// start recovers. The downloader alone is asked to end, once: what it
// started (a muxer that writes the video's index as it ends) is its own to
// end meanwhile. A recording, and a run that may be one, is left the time
// its merge takes, within a limit; what is left of the run once its
// downloader has ended, or once its time is over, the reaper ends. How the
// task ends is decided here, by what its run was seen to make: finished
// with its video, cut short with what it recorded, or failed, and why
// (RunOutcome); a video ends finished only once FFmpeg was asked
// whether it reads it (VideoCheck, CheckedOutcome). A restart's video takes
// the place of the one its earlier run left only once it is saved, as a
// video FFmpeg reads. Once a quit has begun nothing starts, and the quit is
// over within its limit whatever comes meanwhile. Driven by the processes'
// and the reaper's events, with no event loop of its own; used on one
// thread.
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
    // How long a quit, once nothing of its runs is left, and a start that
    // stores what a program that ended left running, wait in all for FFmpeg
    // to read the videos they would keep: one header takes well under a
    // second. The quit's own bound holds over it. A video not read by then
    // is not judged, and a recording whose video it is keeps its temporary
    // folder with its task.
    static constexpr int kVideoCheckLimitMs = 10000;

    // `runs`: the service's register, which outlives this.
    RunEnder(std::shared_ptr<Logger> logger, RunRegister &runs, ProcessGroupReaper *reaper, JournalledRuns *journal,
             TaskFileRemover *remover, QObject *parent = nullptr);
    ~RunEnder() override;

    // The user stops the recording: its downloader is left the time its
    // merge takes (ProcessGroupReaper::kDownloaderEndLimitMs), what is left
    // of it once it has ended has kEndGraceMs; its end is handled as its
    // downloader's own. One whose downloader ended by itself, its video
    // still being read, ends as a stopped one. False, and nothing done, when
    // it runs no more or is stopping already.
    bool stop(const TaskPtr &task);
    // Whether the task's recording is being stopped (by the user or a quit)
    // and its end has not been handled yet.
    bool isStopping(const TaskPtr &task) const;
    // The user deletes the running download: nothing of it is told or
    // stored. `sparesFiles` (no "Remove file"): a recording, or a run that
    // may be one, is ended as a stop is, its merge waited for and its video
    // left where a stop leaves it; else what is left is killed kEndGraceMs
    // after the request. One whose downloader has ended, its video still
    // being read, is let go of at once, FFmpeg with it.
    void terminate(const TaskPtr &task, bool sparesFiles);
    // Runs `then` once nothing of the task's run is left (after terminate or
    // stop), a deleted task's folder ownership settled; at once when nothing
    // of it is watched.
    void whenGone(const TaskPtr &task, std::function<void()> then);
    // For a recording being stopped: runs `then` once nothing of its run is
    // left and it ended finished with a video FFmpeg read (or with no
    // FFmpeg to ask); never otherwise, nor when a quit ends it.
    void whenSaved(const TaskPtr &task, std::function<void()> then);

    // A quit: every run ends within `saveLimitMs` and soon after, and
    // nothing starts meanwhile (isQuitting). A recording, and a run whose
    // kind is untold, ends as a stop does, its merge waited for up to the
    // limit (savingAtQuit tells how many are); the other downloads are
    // asked to end, and what is left of any run is killed after its grace.
    // Once nothing of them is left, FFmpeg reads the videos they would leave,
    // and those of the runs that had ended before, within
    // kVideoCheckLimitMs and the quit's own bound. Then how each ends is
    // decided: all are in the journal for the next start to store
    // (recoverRuns), the folders of the recordings that saved videos FFmpeg
    // read and the files of deleted tasks are removed, and runsEnded is told.
    // Nothing is written to the store.
    void quit(int saveLimitMs = kQuitSaveLimitMs);
    // From a quit's begin until runsEnded.
    bool isQuitting() const { return m_quitting; }

    // The downloader of `process` could not be started, for `error`: the
    // task fails so.
    void startFailed(QProcess *process, const QString &error);
    // The downloader of `process` has ended: what is left of its run is
    // watched, and how the task ends decided (a quit's at its end; a
    // deleted one's never). Before release(). False while FFmpeg reads the
    // video it saved: the run stays in the register until endHandled.
    bool downloaderEnded(QProcess *process, int exitCode, QProcess::ExitStatus status);
    // The run's end has been handled, and it leaves the register: the
    // quit holds those it ended until it has decided on them.
    void release(std::unique_ptr<DownloadRun> run);

    // At a start: the runs a program of this data folder left are stored,
    // as RunOutcome::endCutShort decides for those that still ran and
    // RunOutcome::failsUnplayableKept for the finished ones, their videos
    // read within kVideoCheckLimitMs in all; the finished ones without
    // a cover get one, and the recordings cut short are told (recordingsCut).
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
    // The end of the run of `process`, whose downloader ended earlier, has
    // been handled once FFmpeg read its video (or it was deleted meanwhile):
    // it leaves the register (release).
    void endHandled(QProcess *process);
    // As Z3I8ZEService::recordingsCut.
    void recordingsCut(const QList<cadmora::TaskPtr> &tasks);

private:
    // Has the reaper watch the end of `run` until nothing of it is left; what
    // is left is killed kEndGraceMs from now, or, with `fromDownloaderEnd`,
    // from the end of its downloader, which is killed with it past
    // `downloaderLimitMs` (< 0: the reaper's own limit). With `settle`, its
    // folder ownership is settled then.
    void watch(DownloadRun &run, bool settle, bool fromDownloaderEnd, int downloaderLimitMs = -1);
    // How the task of a run that ended by itself, or was stopped, ends,
    // when its downloader left no video.
    void endFailed(DownloadRun &run);
    // The same for one that left a video, as FFmpeg's `answer` on it tells.
    void endSaved(DownloadRun &run, const VideoCheck::Answer &answer);
    // A restart that saved its video: it takes the place of the video its
    // earlier run left, and the task that earlier run's name.
    void takePlace(DownloadRun &run);
    // Asks FFmpeg about the video of `run`, to answer by `deadline`.
    void checkVideo(DownloadRun &run, QDeadlineTimer deadline);
    // FFmpeg answered on the video of `run`.
    void videoChecked(DownloadRun &run, const VideoCheck::Answer &answer);
    // The task's run whose downloader ended by itself, its video still
    // being read, else nullptr.
    DownloadRun *runBeingChecked(const TaskPtr &task) const;
    // FFmpeg's `answer` on the task's video, logged, and what it makes of
    // its end.
    CheckedOutcome judge(const Task &task, const VideoCheck::Answer &answer, bool diskFull) const;
    // The runs the quit ended.
    QList<DownloadRun *> endedAtQuit() const;
    // Whether a run the quit ended saved its video, as a stop saves it or,
    // for a download its downloader told fetched whole, as at its own end.
    static bool savedAtQuit(const DownloadRun &run);
    // Takes the marks of what a run the quit ended made, now that nothing of
    // it runs; whether it ends with a video, once FFmpeg has read it.
    bool settleAtQuit(DownloadRun &run);
    // How the task of a run the quit ended ends, once settled; a recording
    // that saved a video FFmpeg read goes to `saved`, whose folders go.
    void decideAtQuit(DownloadRun &run, QList<TaskPtr> &saved);
    // Tells savingAtQuit when the count has changed.
    void tellSaving();
    // Nothing of the quit's runs is left: FFmpeg reads the videos they keep.
    void endQuit();
    // Ends the quit once no video is being read.
    void finishWhenChecked();
    // Ends the quit: decides on its runs (on the videos not read as not
    // judged), records them and tells runsEnded.
    void finishQuit();
    // Ends the task as failed for `error`: its log ends with why, then it is
    // reported and marked failed (the caller stores it).
    void reportFailure(const std::shared_ptr<Logger> &taskLog, const TaskPtr &task, const QString &error);

    std::shared_ptr<Logger> m_logger;
    RunRegister &m_runs;
    ProcessGroupReaper *m_reaper;
    JournalledRuns *m_journal;
    TaskFileRemover *m_remover;
    // The quit's own limit: past it, it ends whatever is left.
    QTimer *m_quitBound;
    QDeadlineTimer m_quitDeadline;
    bool m_quitting = false;
    // Nothing of the quit's runs is left; their videos are being read.
    bool m_checkingAtQuit = false;
    // The tasks of the runs that ended before the quit, for the next start.
    QList<TaskPtr> m_forNextStart;
    int m_toldSaving = 0;
    // The runs the quit ended whose downloaders have ended, until it decides.
    std::vector<std::unique_ptr<DownloadRun>> m_endedAtQuit;
};

} // namespace cadmora
