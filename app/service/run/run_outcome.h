#pragma once

#include "app/service/files/run_video.h"
#include "app/service/run/checked_outcome.h"

#include <QProcess>
#include <QString>

#include <functional>
#include <optional>

namespace cadmora {

class Task;

// What a run made once its downloader has ended (or its recording was
// stopped): a finished download when its video is there and holds
// something, whatever the status; else a failure, and why in the words its
// end is told in. Its video is the file its merge flags name
// (Task::videoPath), or, where its kind is untold (Task::liveKnown), the one
// of its two names that runVideoOf tells. The one place that decides it, and
// that owns those words. Any thread.
class RunOutcome
{
public:
    // What lies at the place of the video its merge flags name.
    struct Video
    {
        // A file, or a link (which counts whatever it leads to).
        bool there = false;
        // A file of 0 bytes, also behind a link.
        bool empty = false;
        bool link = false;

        static Video at(const QString &path);
    };

    // The outcome of a run whose downloader ended with `status` and
    // `exitCode` (for a crash, the signal that ended it), leaving `video`;
    // `stopped` when the user (or a quit) stopped its recording;
    // `lastErrorLine`, the reason of its last error line.
    static RunOutcome decide(QProcess::ExitStatus status, int exitCode, const Video &video, bool stopped,
                             const QString &lastErrorLine);
    // The same, with what lies at the task's video's place now.
    static RunOutcome of(const Task &task, QProcess::ExitStatus status, int exitCode, bool stopped,
                         const QString &lastErrorLine);
    // Where the task's live check could not tell and its run made a video
    // whose ending tells, whether the stream was live as that ending tells
    // it: its video path then names the video. Of no video, or of one both
    // kinds would name, the kind stays untold.
    void settleLive(Task &task) const;

    // Where its kind is untold: the kind the file at the place of `video`
    // tells, when it is there and the two kinds' flags name two endings.
    static std::optional<bool> kindOfVideo(const Task &task, RunVideo video);
    // Settles an untold kind as the video its run wrote (runVideoOf) tells it;
    // else it stays untold.
    static void settleKind(Task &task);

    bool finished() const { return m_finished; }
    // Why it failed; empty when it finished.
    const QString &error() const { return m_error; }
    // It failed for a video of nothing (a full disk): the file is the run's
    // own, since no video of its name was there at its start.
    bool videoEmpty() const { return m_videoEmpty; }
    // That empty video is to go: not through a link, which is not the run's.
    bool removesEmptyVideo() const { return m_videoEmpty && !m_videoLink; }
    // The last words of a finished task's log when its downloader ended with
    // a status other than 0 (finishedWithStatus); empty otherwise.
    QString finishedLine(const QString &fileName) const;

    // How a failed task's end is told, in its own log and in the tray alike:
    // the file name in quotes, "download failed" and the reason, if any.
    static QString failureMessage(const QString &fileName, const QString &error);
    // Why a run that ended by itself left no video: its exit status and the
    // reason of the downloader's last error line, if it printed one.
    static QString endedWithoutVideo(int exitCode, const QString &errorLine);
    // Why a downloader that crashed, or was killed from outside, ended: by
    // which signal, by its number and name.
    static QString endedBySignal(int signal);
    // The last words of the log of a task that finished while its downloader
    // ended with a status other than 0: which status.
    static QString finishedWithStatus(const QString &fileName, int exitCode);
    // The words a failed task's end was told in (failureMessage), read back
    // from the end of its log; empty when the log holds none.
    static QString toldFailure(const Task &task);

    // A recording that its program's end cut short (a kill, or a quit past
    // its wait) has what it recorded until then when its video is there,
    // the very file its run was seen writing (Task::videoMark, the mark the
    // journal entry of its run took while it ran), and holds something: it
    // is a finished task, as a stop would have left it. So is a run whose kind is
    // still untold, which may have been a recording.
    static bool cutRecordingFinishes(const Task &task);
    // The last words of such a task's log: how it ended, `closed` by a quit,
    // else by the end of the program (a kill, a crash).
    static QString cutRecordingLine(const QString &fileName, bool closed);

    // What ended a run before its end was handled: a quit that did not see
    // it save (its downloader killed at the quit's limit, or a download the
    // quit asked to end), or the end of the program (a kill, a crash), which
    // the next start finds.
    enum class CutBy { Quit, Kill };
    // Writes a line at the end of a task's log, an error (`failure`) or a warning.
    using TellLog = std::function<void(const QString &line, bool failure)>;
    // Decides how a run cut short ends, the same after a quit and after a
    // kill: a cut recording that has what it recorded (cutRecordingFinishes)
    // is finished, its video's mark taken now, when `judge` finds that video
    // played (CheckedOutcome), and failed for its reason when not, the file
    // staying with it; any other is failed, for what cut it. Its log is told
    // how it ended.
    static void endCutShort(Task &task, CutBy by, const TellLog &tell, const CheckedOutcome::Judge &judge);
    // At the next start, of a finished task its program kept for it: a quit
    // keeps one whose video FFmpeg gave no answer on within its bound. While
    // that video is still its run's own file, `judge` reads it now; one no
    // player reads fails for its reason, the file staying with it, and its
    // log is told. Answers whether the task failed.
    static bool failsUnplayableKept(Task &task, const TellLog &tell, const CheckedOutcome::Judge &judge);

    // At the end of a run: the folder it made is its own only if it is there,
    // and only that very folder (its mark is taken).
    static void settleTmpFolder(Task &task);
    // The same for the video its run wrote (Task::videoMark), when it is
    // there, as the run left it; while its kind is untold, only when that
    // file is known to be the one of its two names its run wrote.
    static void settleVideo(Task &task);

private:
    static void settle(Task &task, std::optional<bool> live);

    bool m_finished = false;
    bool m_videoEmpty = false;
    bool m_videoLink = false;
    int m_exitCode = 0;
    // The live state its video tells, where the live check told none.
    std::optional<bool> m_live;
    QString m_error;
};

} // namespace cadmora
