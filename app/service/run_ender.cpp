#include "run_ender.h"

#include "app/common/logger.h"
#include "app/service/ffmpeg_service.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/entry_removal.h"
#include "app/service/files/task_file_paths.h"
#include "app/service/process/process_group_reaper.h"
#include "app/service/run/download_run.h"
#include "app/service/run/run_outcome.h"
#include "app/service/run/journalled_runs.h"
#include "app/service/run/run_register.h"
#include "app/service/z3i8ze_command.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

#include <stdexcept>

namespace cadmora {

namespace {

// A recording, or a run whose kind is still untold, which may be one: it is
// ended as a stop would end it.
bool mayRecord(const Task &task)
{
    return task.isLive || !task.liveKnown;
}

// What FFmpeg answered on the video of `run`, or that it did not in time.
VideoCheck::Answer answerOn(const DownloadRun &run)
{
    if (const VideoCheck *check = run.videoCheck(); check && check->answer())
        return *check->answer();
    return {VideoCheck::Verdict::NoAnswer, QStringLiteral("the quit ended before FFmpeg answered")};
}

} // namespace

RunEnder::RunEnder(std::shared_ptr<Logger> logger, RunRegister &runs, ProcessGroupReaper *reaper,
                   JournalledRuns *journal, TaskFileRemover *remover, QObject *parent)
    : QObject(parent)
    , m_logger(std::move(logger))
    , m_runs(runs)
    , m_reaper(reaper)
    , m_journal(journal)
    , m_remover(remover)
    , m_quitBound(new QTimer(this))
{
    m_quitBound->setSingleShot(true);
    connect(m_quitBound, &QTimer::timeout, this, &RunEnder::finishQuit);
    connect(m_reaper, &ProcessGroupReaper::endsOver, this, [this] {
        if (m_quitting)
            endQuit();
    });
}

RunEnder::~RunEnder() = default;

void RunEnder::watch(DownloadRun &run, bool settle, bool fromDownloaderEnd, int downloaderLimitMs)
{
    std::function<void()> over;
    // A deleted task's run ends once nothing of it is left: its folder
    // ownership is settled then.
    if (settle)
        over = [task = run.task()] { RunOutcome::settleTmpFolder(*task); };
    m_reaper->watch(run.group(), run.process(), run.task(), kEndGraceMs, fromDownloaderEnd, std::move(over),
                    downloaderLimitMs < 0 ? ProcessGroupReaper::kDownloaderEndLimitMs : downloaderLimitMs);
}

bool RunEnder::stop(const TaskPtr &task)
{
    if (DownloadRun *read = runBeingChecked(task)) {
        if (read->isStopped())
            return false;
        // It ends as a stopped one once its video is read.
        read->stop();
        emit stopping(task);
        return true;
    }
    DownloadRun *run = m_runs.runOf(m_runs.processOf(task));
    if (!run || run->isStopped())
        return false;
    // Its end is handled as the downloader's own end: without real-time
    // merging the video is only written once it has been asked to end.
    run->stop();
    // Not killed while it runs: it may still be writing the end of the
    // recorded video. What it started is asked once it is done.
    watch(*run, false, true);
    run->ask();
    emit stopping(task);
    return true;
}

bool RunEnder::isStopping(const TaskPtr &task) const
{
    const DownloadRun *run = m_runs.runOf(task);
    return run && run->isStopped();
}

void RunEnder::terminate(const TaskPtr &task, bool sparesFiles)
{
    if (DownloadRun *read = runBeingChecked(task)) {
        // Its end is told nowhere; what its downloader left stays.
        m_journal->deleted(*task);
        emit endHandled(read->process());
        return;
    }
    DownloadRun *run = m_runs.runOf(m_runs.processOf(task));
    if (!run)
        return;
    m_runs.unlist(*task);
    m_journal->deleted(*task);
    // Without "Remove file", what a recorder saves as it ends is the
    // user's: its merge is waited for as at a stop, and its video stays
    // where a stop leaves it. With it, what is left goes at the grace.
    const bool saves = sparesFiles && (run->isStopped() || mayRecord(*task));
    if (saves)
        run->stop();
    watch(*run, true, saves);
    run->ask();
}

void RunEnder::whenGone(const TaskPtr &task, std::function<void()> then)
{
    m_reaper->whenGone(task, std::move(then));
}

void RunEnder::whenSaved(const TaskPtr &task, std::function<void()> then)
{
    if (DownloadRun *run = m_runs.runOf(task))
        run->whenSaved(std::move(then));
}

DownloadRun *RunEnder::runBeingChecked(const TaskPtr &task) const
{
    DownloadRun *run = m_runs.runOf(task);
    return run && run->videoCheck() && !run->isEndedByQuit() ? run : nullptr;
}

void RunEnder::quit(int saveLimitMs)
{
    if (m_quitting)
        return;
    m_quitting = true;
    for (DownloadRun *run : m_runs.runs()) {
        const TaskPtr &task = run->task();
        // Deleted: its end is under way, within the quit's limit below. Or
        // ended by itself, its video being read: that is waited for below.
        if (m_runs.processOf(task) != run->process())
            continue;
        // Every download the quit ends stays a task: none the user
        // started vanishes.
        m_runs.unlist(*task);
        run->endAtQuit();
        // A recording the quit ends is ended as a stop is: it is left the
        // time it takes to save what it recorded. So is a run whose
        // downloader has not told its kind: it may be merging a recording.
        const bool saves = mayRecord(*task);
        if (saves) {
            run->stop();
            emit stopping(task);
        }
        watch(*run, false, saves, saveLimitMs);
        run->ask();
    }
    // What else is ending (a deleted or stopped run, what an ended one left,
    // a group the guard holds) ends within the quit's limit too.
    m_reaper->endBy(QDeadlineTimer(saveLimitMs), saveLimitMs, kEndGraceMs);
    // Its own bound, whatever comes meanwhile: a process that not even a
    // kill ends by then stays with the guard, and a video not read by then
    // is not judged.
    const int boundMs = saveLimitMs + 2 * kEndGraceMs;
    m_quitBound->start(boundMs);
    m_quitDeadline = QDeadlineTimer(boundMs);
    tellSaving();
    if (!m_reaper->watchesEnds())
        endQuit();
}

void RunEnder::tellSaving()
{
    if (!m_quitting)
        return;
    int saving = 0;
    for (const DownloadRun *run : m_runs.runs()) {
        if (run->isStopped() && run->process()->state() != QProcess::NotRunning)
            ++saving;
    }
    if (saving == m_toldSaving)
        return;
    m_toldSaving = saving;
    if (saving > 0)
        emit savingAtQuit(saving);
}

void RunEnder::startFailed(QProcess *process, const QString &error)
{
    DownloadRun *run = m_runs.runOf(process);
    if (!run)
        return;
    const TaskPtr task = run->task();
    m_logger->error(QStringLiteral("Failed to start %1: %2").arg(process->program(), error));
    RunOutcome::settleTmpFolder(*task);
    // Shown like any other task that ended in failure, with the reason.
    reportFailure(run->taskLog(), task, error);
    m_journal->ended(task);
}

bool RunEnder::downloaderEnded(QProcess *process, int exitCode, QProcess::ExitStatus status)
{
    DownloadRun *run = m_runs.runOf(process);
    if (!run)
        return true;
    const TaskPtr task = run->task();
    run->ended();
    // Whatever the run leaves is ended like that of a stopped one; its
    // group is no longer its own to signal once the downloader is reaped.
    if (!m_reaper->isWatched(run->group()))
        watch(*run, false, true);
    // The quit decides what became of it, once it has waited for all: by
    // what it made now, as it ended.
    if (run->isEndedByQuit()) {
        run->decide(status, exitCode);
        tellSaving();
        return true;
    }
    // Deleted: nothing of it is told.
    if (m_runs.processOf(task) != process)
        return true;
    m_runs.unlist(*task);
    run->decide(status, exitCode);
    RunOutcome::settleTmpFolder(*task);
    // A video no player reads is no finished download: its end waits for
    // FFmpeg's word, its name still its run's.
    if (run->outcome()->finished()) {
        checkVideo(*run, QDeadlineTimer(VideoCheck::kTimeoutMs));
        return false;
    }
    endFailed(*run);
    m_journal->ended(task);
    return true;
}

void RunEnder::checkVideo(DownloadRun &run, QDeadlineTimer deadline)
{
    // The setting is read here, on the thread that owns it.
    auto check = std::make_unique<VideoCheck>(ffmpegService()->path(), run.task()->videoPath(), deadline);
    connect(check.get(), &VideoCheck::answered, this,
            [this, &run](const VideoCheck::Answer &answer) { videoChecked(run, answer); });
    run.checkVideo(std::move(check));
}

void RunEnder::videoChecked(DownloadRun &run, const VideoCheck::Answer &answer)
{
    // The quit decides on its own runs once all are read.
    if (run.isEndedByQuit()) {
        finishWhenChecked();
        return;
    }
    const TaskPtr task = run.task();
    endSaved(run, answer);
    // During a quit it goes in the journal with the quit's, for the next start.
    if (m_quitting)
        m_forNextStart << task;
    else
        m_journal->ended(task);
    emit endHandled(run.process());
    if (m_checkingAtQuit)
        finishWhenChecked();
}

CheckedOutcome RunEnder::judge(const Task &task, const VideoCheck::Answer &answer, bool diskFull) const
{
    const QString video = task.videoPath();
    const QString unchecked = QStringLiteral("The video `%1` of task `%2` was not checked: %3");
    switch (answer.verdict) {
    case VideoCheck::Verdict::Playable:
        break;
    case VideoCheck::Verdict::NotPlayable:
        m_logger->error(QStringLiteral("Task `%1` failed: its video `%2` cannot be played: %3")
                            .arg(task.fileName, video, answer.reason));
        break;
    case VideoCheck::Verdict::NoFFmpeg:
        m_logger->info(unchecked.arg(video, task.fileName, answer.reason));
        break;
    case VideoCheck::Verdict::NoAnswer:
        m_logger->warning(unchecked.arg(video, task.fileName, answer.reason));
        break;
    }
    return CheckedOutcome::of(answer, diskFull);
}

void RunEnder::release(std::unique_ptr<DownloadRun> run)
{
    if (run && run->isEndedByQuit() && m_quitting)
        m_endedAtQuit.push_back(std::move(run));
}

void RunEnder::endSaved(DownloadRun &run, const VideoCheck::Answer &answer)
{
    const TaskPtr &task = run.task();
    const CheckedOutcome checked = judge(*task, answer, run.saidDiskFull());
    if (!checked.finished()) {
        // Its own video stays with it; one its earlier run left stays too.
        RunOutcome::settleVideo(*task);
        reportFailure(run.taskLog(), task, checked.error());
        return;
    }
    if (run.replaced())
        takePlace(run);
    RunOutcome::settleVideo(*task);
    // At a quit the next start cuts its cover: the pool's work holds the end.
    if (!m_quitting)
        emit videoSaved(task);
    if (const QString line = run.outcome()->finishedLine(task->fileName); !line.isEmpty()) {
        if (run.taskLog())
            run.taskLog()->warning(line);
    }
    emit taskEnded(task, true, QString());
    task->success();
    // What it recorded is only known to be in its video once FFmpeg has
    // read it, or where there is none to ask: else it stays in its folder.
    const QList<std::function<void()>> whenSaved = run.takeWhenSaved();
    if (checked.keepsTmpFolder())
        return;
    for (const std::function<void()> &then : whenSaved)
        m_reaper->whenGone(task, then);
}

void RunEnder::endFailed(DownloadRun &run)
{
    const TaskPtr &task = run.task();
    const RunOutcome &outcome = *run.outcome();
    if (outcome.videoEmpty()) {
        const QString video = task->videoPath();
        m_logger->error(QStringLiteral("Task `%1` failed: its video `%2` is empty").arg(task->fileName, video));
        // No video of this name was there when the run started (the name
        // clash check renames it otherwise): this one is the run's own, and
        // a Restart must not take it for a video.
        if (outcome.removesEmptyVideo())
            removeChildFile(task->saveFolder, video);
    }
    reportFailure(run.taskLog(), task, outcome.error());
}

void RunEnder::takePlace(DownloadRun &run)
{
    Task &task = *run.task();
    const TaskPtr &earlier = run.replaced();
    Task named = task;
    named.fileName = earlier->fileName;
    const QString saved = task.videoPath();
    const QString place = earlier->videoPath();
    const auto stays = [&](const QString &why) {
        m_logger->warning(QStringLiteral("Task `%1` keeps its own name beside the video `%2` its earlier run left: %3")
                              .arg(task.fileName, place, why));
    };
    // A folder it still owns is named after its own name: under the earlier
    // one it would be nobody's.
    if (task.ownsTmpFolder) {
        stays(QStringLiteral("its temporary folder is still there"));
        return;
    }
    if (named.videoPath() != place || task.saveFolder != earlier->saveFolder
        || !replaceOwnFile(task.saveFolder, QFileInfo(saved).fileName(), QFileInfo(place).fileName(),
                           earlier->videoMark)) {
        stays(QStringLiteral("that video is no longer the one its earlier run left, or cannot be replaced"));
        return;
    }
    m_logger->info(QStringLiteral("Task `%1` saved its video in the place of the one its earlier run left, `%2`")
                       .arg(task.fileName, place));
    task.fileName = earlier->fileName;
    task.command = joinStoredCommand(withSaveName(splitStoredCommand(task.command), task.fileName));
    // The file there is not the earlier run's any more.
    earlier->videoMark.clear();
}

bool RunEnder::savedAtQuit(const DownloadRun &run)
{
    const std::optional<RunOutcome> &outcome = run.outcome();
    return outcome && outcome->finished() && (mayRecord(*run.task()) || run.reportedAll());
}

bool RunEnder::settleAtQuit(DownloadRun &run)
{
    const TaskPtr &task = run.task();
    // What its run made stays its own, by the marks taken now that nothing
    // of it runs: a Restart carries on in the folder, and "Remove file"
    // takes it with the video its run wrote.
    try {
        RunOutcome::settleTmpFolder(*task);
        // A kill at the quit's limit left its kind to what it made.
        RunOutcome::settleKind(*task);
    } catch (const std::invalid_argument &) {
        // Without a save folder there is nothing of it to own.
    }
    if (savedAtQuit(run))
        return true;
    try {
        // A recording's video is the file its run was seen writing, by the
        // mark the journal took while it ran, not whatever lies at its place
        // now; a download owns the video its downloader wrote as it ended.
        if (mayRecord(*task))
            task->videoMark = m_journal->takenVideoMark(*task);
        else
            RunOutcome::settleVideo(*task);
    } catch (const std::invalid_argument &) {
    }
    return RunOutcome::cutRecordingFinishes(*task);
}

void RunEnder::decideAtQuit(DownloadRun &run, QList<TaskPtr> &saved)
{
    const TaskPtr &task = run.task();
    const std::shared_ptr<Logger> &taskLog = run.taskLog();
    const RunOutcome::TellLog tell = [&taskLog](const QString &line, bool failure) {
        if (!taskLog)
            return;
        if (failure)
            taskLog->error(line);
        else
            taskLog->warning(line);
    };
    const auto judged = [this, &run](const Task &of) { return judge(of, answerOn(run), run.saidDiskFull()); };
    if (!savedAtQuit(run)) {
        RunOutcome::endCutShort(*task, RunOutcome::CutBy::Quit, tell, judged);
        return;
    }
    const CheckedOutcome checked = judged(*task);
    RunOutcome::settleVideo(*task);
    if (!checked.finished()) {
        // What it recorded stays in its folder, with it.
        tell(RunOutcome::failureMessage(task->fileName, checked.error()), true);
        task->error();
        return;
    }
    if (const QString line = run.outcome()->finishedLine(task->fileName); !line.isEmpty())
        tell(line, false);
    task->success();
    // Without FFmpeg's answer in time, what it recorded is not known to be
    // in its video: its folder stays, told at the next start as a cut one's.
    if (mayRecord(*task) && !checked.keepsTmpFolder())
        saved << task;
}

QList<DownloadRun *> RunEnder::endedAtQuit() const
{
    QList<DownloadRun *> ended;
    for (const std::unique_ptr<DownloadRun> &run : m_endedAtQuit)
        ended << run.get();
    // Those whose downloaders even the quit's limit left running.
    for (DownloadRun *run : m_runs.runs()) {
        if (run->isEndedByQuit())
            ended << run;
    }
    return ended;
}

void RunEnder::endQuit()
{
    if (!m_quitting || m_checkingAtQuit)
        return;
    m_checkingAtQuit = true;
    // One limit for all its checks, within its bound.
    QDeadlineTimer deadline(kVideoCheckLimitMs);
    if (m_quitDeadline < deadline)
        deadline = m_quitDeadline;
    for (DownloadRun *run : endedAtQuit()) {
        if (settleAtQuit(*run))
            checkVideo(*run, deadline);
    }
    // Those read since before the quit are waited for as long.
    for (DownloadRun *run : m_runs.runs()) {
        if (VideoCheck *check = run->videoCheck(); check && !run->isEndedByQuit())
            check->answerBy(deadline);
    }
    finishWhenChecked();
}

void RunEnder::finishWhenChecked()
{
    if (!m_checkingAtQuit)
        return;
    for (const DownloadRun *run : endedAtQuit()) {
        if (const VideoCheck *check = run->videoCheck(); check && !check->answer())
            return;
    }
    // Those read since before the quit leave once they are.
    for (const DownloadRun *run : m_runs.runs()) {
        if (run->videoCheck())
            return;
    }
    finishQuit();
}

void RunEnder::finishQuit()
{
    if (!m_quitting)
        return;
    m_quitBound->stop();
    const QList<DownloadRun *> ended = endedAtQuit();
    // Its bound came before nothing of them was left: their marks are
    // taken now, and no video is read.
    if (!m_checkingAtQuit) {
        for (DownloadRun *run : ended)
            settleAtQuit(*run);
    }
    QList<TaskPtr> forNextStart = std::exchange(m_forNextStart, {});
    // Those that had ended before, their videos not read by now.
    for (DownloadRun *run : m_runs.runs()) {
        if (!run->videoCheck() || run->isEndedByQuit())
            continue;
        endSaved(*run, answerOn(*run));
        forNextStart << run->task();
        emit endHandled(run->process());
    }
    QList<TaskPtr> saved;
    for (DownloadRun *run : ended) {
        decideAtQuit(*run, saved);
        forNextStart << run->task();
    }
    // As after a stop: the folder of a recording that saved its video goes.
    if (!saved.isEmpty()) {
        m_remover->remove(saved, TaskFileRemover::TmpFolder, [](const TaskFileRemover::Outcome &removal) {
            for (const TaskPtr &owner : removal.foldersRemoved) {
                owner->ownsTmpFolder = false;
                owner->tmpFolderMark.clear();
            }
        });
    }
    // No event loop tells of these removals any more, nor of those of the
    // deleted tasks whose runs ended meanwhile: they are done now.
    m_remover->finish();
    m_journal->quit(forNextStart);
    m_endedAtQuit.clear();
    m_quitting = false;
    m_checkingAtQuit = false;
    m_toldSaving = 0;
    emit runsEnded();
}

void RunEnder::reportFailure(const std::shared_ptr<Logger> &taskLog, const TaskPtr &task, const QString &error)
{
    // Without it the log would end with the command or the downloader's
    // last words ("Done"), and only a tray, if there is one, would tell why.
    if (taskLog)
        taskLog->error(RunOutcome::failureMessage(task->fileName, error));
    emit taskEnded(task, false, error);
    task->error();
}

void RunEnder::recover()
{
    const QString program = ffmpegService()->path();
    const QDeadlineTimer deadline(kVideoCheckLimitMs);
    // What its downloader said is in its log.
    const CheckedOutcome::Judge judged = [this, &program, &deadline](const Task &task) {
        return judge(task, VideoCheck::of(program, task.videoPath(), deadline), DiskFullLines::inLog(task.logFile));
    };
    QList<TaskPtr> cut;
    for (const TaskPtr &task : m_journal->recover(judged)) {
        if (task->saveFolder.isEmpty() || !isSafeChildName(task->fileName))
            continue;
        // Saved by a quit, or a recording a kill cut short that has what it recorded.
        if (task->status == TaskStatus::SUCCESS && !QFileInfo::exists(task->coverPath()))
            emit videoSaved(task);
        // One of a kind still untold is a recording's once it ended as one.
        const bool recording = task->isLive || (!task->liveKnown && task->status == TaskStatus::SUCCESS);
        // What its downloader had not saved in its video is there.
        if (recording && task->ownsTmpFolder && folderMark(taskTemporaryFolder(*task)) == task->tmpFolderMark)
            cut << task;
    }
    if (!cut.isEmpty())
        emit recordingsCut(cut);
}

} // namespace cadmora
