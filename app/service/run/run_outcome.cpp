#include "run_outcome.h"

#include "app/common/logger.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/entry_removal.h"
#include "app/service/files/task_file_paths.h"
#include "app/store/entity/task.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

namespace cadmora {

RunOutcome::Video RunOutcome::Video::at(const QString &path)
{
    const QFileInfo file(path);
    Video video;
    video.link = file.isSymLink();
    video.there = isVideoThere(path);
    video.empty = file.exists() && file.size() == 0;
    return video;
}

namespace {

QString stoppedWithoutVideo()
{
    return QCoreApplication::translate("Z3I8ZEService", "the recording was stopped before any video was saved");
}

} // namespace

RunOutcome RunOutcome::decide(QProcess::ExitStatus status, int exitCode, const Video &video, bool stopped,
                              const QString &lastErrorLine)
{
    RunOutcome outcome;
    outcome.m_exitCode = exitCode;
    if (status != QProcess::NormalExit) {
        // A crash's status is the signal that ended it.
        outcome.m_error = endedBySignal(exitCode);
        return outcome;
    }
    // A full disk: the downloader ends as usual and leaves a video of
    // nothing, which is no finished download.
    if (video.there && !video.empty) {
        // A video counts whatever the status; the log's last line still tells it.
        outcome.m_finished = true;
    } else if (video.there) {
        outcome.m_videoEmpty = true;
        outcome.m_videoLink = video.link;
        // A recorder stopped before it wrote a thing (in its first second)
        // leaves the video it opened empty: no sign of a full disk.
        outcome.m_error = stopped ? stoppedWithoutVideo()
                                  : QCoreApplication::translate("Z3I8ZEService",
                                                                "the saved video is empty (0 bytes); the disk may be full");
    } else if (stopped) {
        // A recording stopped by the user: its status tells nothing of why.
        outcome.m_error = stoppedWithoutVideo();
    } else {
        outcome.m_error = endedWithoutVideo(exitCode, lastErrorLine);
    }
    return outcome;
}

std::optional<bool> RunOutcome::kindOfVideo(const Task &task, RunVideo video)
{
    // Of an ending both kinds' flags give, nothing is told.
    if (task.liveKnown || untoldVideoPath(task).isEmpty())
        return std::nullopt;
    const QString path = videoPathOf(task, video);
    if (path.isEmpty() || !Video::at(path).there)
        return std::nullopt;
    return video == RunVideo::Other ? !task.isLive : task.isLive;
}

void RunOutcome::settleKind(Task &task)
{
    settle(task, kindOfVideo(task, runVideoOf(task)));
}

void RunOutcome::settle(Task &task, std::optional<bool> live)
{
    if (!live || task.liveKnown)
        return;
    task.isLive = *live;
    task.liveKnown = true;
}

RunOutcome RunOutcome::of(const Task &task, QProcess::ExitStatus status, int exitCode, bool stopped,
                          const QString &lastErrorLine)
{
    if (status != QProcess::NormalExit)
        return decide(status, exitCode, Video(), stopped, lastErrorLine);
    const RunVideo choice = runVideoOf(task);
    if (choice == RunVideo::Neither) {
        RunOutcome outcome;
        outcome.m_exitCode = exitCode;
        outcome.m_error =
            QCoreApplication::translate("Z3I8ZEService", "both \"%1\" and \"%2\" were written while it ran, and "
                                                         "which one it saved cannot be told: both are kept")
                .arg(QFileInfo(task.videoPath()).fileName(), QFileInfo(untoldVideoPath(task)).fileName());
        return outcome;
    }
    RunOutcome outcome = decide(status, exitCode, Video::at(videoPathOf(task, choice)), stopped, lastErrorLine);
    // Only a video tells: of none, or of an ending both kinds give, the
    // kind stays untold.
    outcome.m_live = kindOfVideo(task, choice);
    return outcome;
}

void RunOutcome::settleLive(Task &task) const
{
    settle(task, m_live);
}

QString RunOutcome::finishedLine(const QString &fileName) const
{
    return m_finished && m_exitCode != 0 ? finishedWithStatus(fileName, m_exitCode) : QString();
}

QString RunOutcome::failureMessage(const QString &fileName, const QString &error)
{
    QString text = QLatin1Char('"') + fileName + QLatin1Char('"')
        + QCoreApplication::translate("Z3I8ZEService", "download failed");
    if (!error.isEmpty())
        text += QStringLiteral(": ") + error;
    return text;
}

QString RunOutcome::endedWithoutVideo(int exitCode, const QString &errorLine)
{
    if (errorLine.isEmpty())
        return QCoreApplication::translate("Z3I8ZEService", "the downloader ended with status %1 and saved no video")
            .arg(exitCode);
    return QCoreApplication::translate("Z3I8ZEService", "the downloader ended with status %1: %2")
        .arg(QString::number(exitCode), errorLine);
}

QString RunOutcome::endedBySignal(int signal)
{
    // "SEGV" for 11: the name says more than the number, in any language.
    if (const char *name = ::sigabbrev_np(signal))
        return QCoreApplication::translate("Z3I8ZEService", "the downloader was ended by signal %1 (SIG%2)")
            .arg(QString::number(signal), QString::fromLatin1(name));
    return QCoreApplication::translate("Z3I8ZEService", "the downloader was ended by signal %1").arg(signal);
}

QString RunOutcome::finishedWithStatus(const QString &fileName, int exitCode)
{
    return QCoreApplication::translate("Z3I8ZEService", "\"%1\" finished, though the downloader ended with status %2")
        .arg(fileName, QString::number(exitCode));
}

QString RunOutcome::toldFailure(const Task &task)
{
    // The task's own log holds no other error entries; the name tells its
    // end apart from an older one of another language.
    return lastLogMessage(task.logFile, LogLevel::Error, QLatin1Char('"') + task.fileName + QLatin1Char('"'));
}

namespace {

// The video of `task` is there, holds something and is the file of its mark.
bool holdsOwnVideo(const Task &task)
{
    if (task.videoMark.isEmpty() || task.saveFolder.isEmpty() || !isSafeChildName(task.fileName))
        return false;
    const QString path = task.videoPath();
    const RunOutcome::Video video = RunOutcome::Video::at(path);
    return video.there && !video.empty && !video.link && isFileOfMark(path, task.videoMark);
}

} // namespace

bool RunOutcome::cutRecordingFinishes(const Task &task)
{
    // One of a kind still untold may be a recording: it ends as one, as
    // a stop would have left it, never taken for a download to fetch again.
    return (task.isLive || !task.liveKnown) && holdsOwnVideo(task);
}

bool RunOutcome::failsUnplayableKept(Task &task, const TellLog &tell, const CheckedOutcome::Judge &judge)
{
    // A video moved or replaced since is not the one its run saved.
    if (task.status != TaskStatus::SUCCESS || !holdsOwnVideo(task))
        return false;
    const CheckedOutcome checked = judge(task);
    if (checked.finished())
        return false;
    tell(failureMessage(task.fileName, checked.error()), true);
    task.error();
    return true;
}

QString RunOutcome::cutRecordingLine(const QString &fileName, bool closed)
{
    if (closed)
        return QCoreApplication::translate("Z3I8ZEService",
                                           "\"%1\" finished when the program was closed before the recording had "
                                           "ended: its video holds what was recorded until then")
            .arg(fileName);
    return QCoreApplication::translate("Z3I8ZEService",
                                       "\"%1\" finished when the program ended during the recording: its video "
                                       "holds what was recorded until then")
        .arg(fileName);
}

void RunOutcome::endCutShort(Task &task, CutBy by, const TellLog &tell, const CheckedOutcome::Judge &judge)
{
    const bool closed = by == CutBy::Quit;
    if (cutRecordingFinishes(task)) {
        const CheckedOutcome checked = judge(task);
        // Read or not, the file stays with its task.
        settleVideo(task);
        if (!checked.finished()) {
            tell(failureMessage(task.fileName, checked.error()), true);
            task.error();
            return;
        }
        tell(cutRecordingLine(task.fileName, closed), false);
        task.success();
        return;
    }
    QString reason;
    if (!closed)
        reason = QCoreApplication::translate("Z3I8ZEService", "the program ended while the download ran");
    else if (task.isLive && task.ownsTmpFolder)
        reason = QCoreApplication::translate("Z3I8ZEService", "the program was closed before the recording was "
                                                              "saved; what was recorded stays in its folder");
    else
        reason = QCoreApplication::translate("Z3I8ZEService", "the program was closed while the download ran");
    tell(failureMessage(task.fileName, reason), true);
    task.error();
}

void RunOutcome::settleVideo(Task &task)
{
    // Which file it is: only that one goes with the task, never a later one
    // of its name. None for a name that names no entry of its own, nor,
    // while its kind is untold, when the file its flags name is not known to
    // be the one its run wrote.
    if (!isSafeChildName(task.fileName) || (!task.liveKnown && runVideoOf(task) != RunVideo::Named))
        task.videoMark.clear();
    else
        task.videoMark = settledFileMark(task.videoPath());
}

void RunOutcome::settleTmpFolder(Task &task)
{
    // A run that ended before making its folder (a 404) does not own the
    // name: a folder the user makes there later is theirs. Nor does it own
    // one made again there after its end: only the folder of this mark.
    task.tmpFolderMark = task.ownsTmpFolder ? folderMark(taskTemporaryFolder(task)) : QString();
    task.ownsTmpFolder = !task.tmpFolderMark.isEmpty();
}

} // namespace cadmora
