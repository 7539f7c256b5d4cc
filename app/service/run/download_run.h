#pragma once

#include "app/common/database/entity/task.h"
#include "app/service/run/download_progress_info.h"
#include "app/service/run/run_open_files.h"
#include "app/service/run/run_outcome.h"

#include <QList>
#include <QProcess>
#include <QStringDecoder>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace cadmora {

class Logger;
class RunRecord;
class TaskFileRemover;

// One download from its downloader's start until its end has been handled:
// its task, its process, the decoder of its output, what it said last of
// why it gives up and whether it said its disk is full, and its task log,
// where its end is told. It keeps the record of the runs (RunRecord) told of
// its start and of what its output may have made. The process is the
// caller's to delete (later: it may be in one of its own signals).
class DownloadRun
{
public:
    DownloadRun(TaskPtr task, QProcess *process, std::shared_ptr<Logger> taskLog, RunRecord &record);
    DownloadRun(const DownloadRun &) = delete;
    DownloadRun &operator=(const DownloadRun &) = delete;

    const TaskPtr &task() const { return m_task; }
    const std::shared_ptr<Logger> &taskLog() const { return m_taskLog; }
    // The downloader's process group once it has started, else 0: kept for
    // after its end, when the process no longer tells its id.
    qint64 group() const { return m_group; }

    // Just before its downloader starts: the run's start, and the names
    // begun beside it from now on; it is among those of the `running`
    // downloads of this program (its own among them) that its name touches.
    void begin(TaskFileRemover &remover, const QList<TaskPtr> &running);
    // Its downloader runs as the task's process id, the group it leads: the
    // run is recorded until its task is stored.
    void started();
    // What the downloader said since the last read, its error lines kept;
    // the record looks for the marks of what the run made meanwhile, and the
    // run for the track files its downloader holds open.
    QString readOutput();
    // Its downloader told what the run is, where its live check could not:
    // a recording or not, on its task and in its record.
    void tellKind(bool live);
    // The user stopped its recording, or a quit ended it as a stop: what it
    // made is decided once its downloader has ended, its merge done.
    void stop() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // Its downloader has ended: what was seen of the files its processes
    // held open is all on its task. Before outcome().
    void ended();
    // What the run made, now that its downloader ended with `status` and
    // `exitCode`; where its live check could not tell, the task is settled
    // as live or not by the video it made.
    RunOutcome outcome(QProcess::ExitStatus status, int exitCode) const;
    // Its downloader said that the disk was full.
    bool saidDiskFull() const { return m_diskFull.said(); }

    // Its downloader ended as `outcome`, finished with a video that FFmpeg
    // is asked about: its end is handled once FFmpeg has answered.
    void awaitCheck(const RunOutcome &outcome) { m_awaitedCheck = outcome; }
    bool isAwaitingCheck() const { return m_awaitedCheck.has_value(); }
    const RunOutcome &awaitedOutcome() const { return *m_awaitedCheck; }
    // Its task was deleted meanwhile: nothing of its end is told or stored.
    void drop() { m_dropped = true; }
    bool isDropped() const { return m_dropped; }
    // What is to run once its end is handled as a finished task whose video
    // holds what it recorded (Z3I8ZEService::whenSaved); dropped otherwise.
    void whenSaved(std::function<void()> then) { m_whenSaved.append(std::move(then)); }
    QList<std::function<void()>> takeWhenSaved() { return std::exchange(m_whenSaved, {}); }

private:
    TaskPtr m_task;
    QProcess *m_process;
    std::shared_ptr<Logger> m_taskLog;
    RunRecord &m_record;
    // One decoder per process: a character cut between two chunks is kept whole.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    DownloaderErrorLines m_errorLines;
    DiskFullLines m_diskFull;
    RunOpenFiles m_openFiles;
    qint64 m_group = 0;
    bool m_stopped = false;
    std::optional<RunOutcome> m_awaitedCheck;
    bool m_dropped = false;
    QList<std::function<void()>> m_whenSaved;
};

} // namespace cadmora
