#pragma once

#include "app/service/files/video_check.h"
#include "app/service/run/download_progress_info.h"
#include "app/service/run/run_open_files.h"
#include "app/service/run/run_outcome.h"
#include "app/store/entity/task.h"

#include <QList>
#include <QProcess>
#include <QStringDecoder>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace cadmora {

class Logger;
class JournalledRuns;
class TaskFileRemover;

// One download from its downloader's start until its end has been handled:
// its task, its process, the decoder of its output, what it said last of
// why it gives up and whether it said its disk is full, the check of its
// video, and its task log, where its end is told. It keeps the journal of
// the runs (JournalledRuns) told of its start and of what its output may
// have made.
// The process is the caller's to delete (later: it may be in one of its own
// signals).
class DownloadRun
{
public:
    DownloadRun(TaskPtr task, QProcess *process, std::shared_ptr<Logger> taskLog, JournalledRuns &journal);
    DownloadRun(const DownloadRun &) = delete;
    DownloadRun &operator=(const DownloadRun &) = delete;

    const TaskPtr &task() const { return m_task; }
    QProcess *process() const { return m_process; }
    const std::shared_ptr<Logger> &taskLog() const { return m_taskLog; }
    // The downloader's process group once it has started, else 0: kept for
    // after its end, when the process no longer tells its id.
    qint64 group() const { return m_group; }

    // Just before its downloader starts: the run's start, and the names
    // begun beside it from now on; it is among those of the `running`
    // downloads of this program (its own among them) that its name touches.
    void begin(TaskFileRemover &remover, const QList<TaskPtr> &running);
    // Its downloader runs as the task's process id, the group it leads: the
    // run is in the journal until its task is stored.
    void started();
    // What the downloader said since the last read, its error lines kept;
    // the journal takes the marks of what the run made meanwhile, and the
    // run samples the files its downloader holds open.
    QString readOutput();
    // Its downloader told what the run is, where its live check could not:
    // a recording or not, on its task and in the journal.
    void tellKind(bool live);
    // Whether its downloader's last progress line of a download told all of
    // it fetched (every segment, 100 %).
    bool reportedAll() const { return m_reportedAll; }
    // Asks its downloader alone to end, once, while it runs: asked again as
    // it saves, a downloader may give up what it was saving.
    void ask();
    // The user stopped its recording, deleted it keeping its files, or a
    // quit ended it as a stop: its downloader is left its merge, and what it
    // made is decided once it has ended.
    void stop() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // A quit ended it: what it made is decided once the quit has waited.
    void endAtQuit() { m_endedByQuit = true; }
    bool isEndedByQuit() const { return m_endedByQuit; }
    // A restart whose earlier run left a video of its own (`earlier`'s): the
    // run saves under a name of its own, and its video takes that one's
    // place once it has saved it.
    void replace(TaskPtr earlier) { m_replaced = std::move(earlier); }
    const TaskPtr &replaced() const { return m_replaced; }
    // Its downloader has ended: what was seen of the files its processes
    // held open is all on its task. Before decide().
    void ended();
    // Decides what the run made, now that its downloader ended with `status`
    // and `exitCode`; where its live check could not tell, the task is
    // settled as live or not by the video it made. Not for a deleted run,
    // whose task stays as it was.
    void decide(QProcess::ExitStatus status, int exitCode);
    // What it made, once decided.
    const std::optional<RunOutcome> &outcome() const { return m_outcome; }
    // Its downloader said that the disk was full.
    bool saidDiskFull() const { return m_diskFull.said(); }

    // FFmpeg is asked about the video it saved (`check`), held until its end
    // is handled: it goes with the run, FFmpeg with it.
    void checkVideo(std::unique_ptr<VideoCheck> check) { m_videoCheck = std::move(check); }
    VideoCheck *videoCheck() const { return m_videoCheck.get(); }
    // What is to run once it is kept as finished with a video that holds
    // what it recorded (RunEnder::whenSaved); dropped otherwise.
    void whenSaved(std::function<void()> then) { m_whenSaved.append(std::move(then)); }
    QList<std::function<void()>> takeWhenSaved() { return std::exchange(m_whenSaved, {}); }

private:
    TaskPtr m_task;
    QProcess *m_process;
    std::shared_ptr<Logger> m_taskLog;
    JournalledRuns &m_journal;
    // One decoder per process: a character cut between two chunks is kept whole.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    DownloaderErrorLines m_errorLines;
    DiskFullLines m_diskFull;
    RunOpenFiles m_openFiles;
    qint64 m_group = 0;
    bool m_reportedAll = false;
    bool m_asked = false;
    bool m_stopped = false;
    bool m_endedByQuit = false;
    TaskPtr m_replaced;
    std::optional<RunOutcome> m_outcome;
    std::unique_ptr<VideoCheck> m_videoCheck;
    QList<std::function<void()>> m_whenSaved;
};

} // namespace cadmora
