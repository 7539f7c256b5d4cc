#include "download_run.h"

#include "app/service/run/journalled_runs.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/files/file_clock.h"

#include <csignal>

namespace cadmora {

DownloadRun::DownloadRun(TaskPtr task, QProcess *process, std::shared_ptr<Logger> taskLog, JournalledRuns &journal)
    : m_task(std::move(task))
    , m_process(process)
    , m_taskLog(std::move(taskLog))
    , m_journal(journal)
{
}

void DownloadRun::begin(TaskFileRemover &remover, const QList<TaskPtr> &running)
{
    m_task->runStart = fileClockNow();
    m_task->namesBegunBeside.clear();
    m_task->tracksHeldOpen.clear();
    m_task->videosHeldOpen.clear();
    m_task->runStopAsked.reset();
    m_task->runEnd.reset();
    // A download of "trip.part2" may start beside one of "trip" (its name
    // touches nothing of trip's), yet what it writes is named like "trip":
    // it stays when what trip's run made goes, also once it has ended. Told
    // before the downloader can make anything.
    remover.runBegun(m_task, running);
}

void DownloadRun::started()
{
    m_group = m_task->pid.value_or(0);
    // Kept till its task is stored: a kill of this program loses it not.
    m_journal.begun(*m_task);
}

QString DownloadRun::readOutput()
{
    const QString chunk = m_decoder.decode(m_process->readAll());
    if (chunk.isEmpty())
        return chunk;
    // Also of a chunk that yields no progress: the reason may share it with a warning.
    m_errorLines.read(chunk);
    m_diskFull.read(chunk);
    if (const std::optional<VODDownloadProgressInfo> last = parseLastVodProgress(chunk))
        m_reportedAll = last->totalChunks > 0 && last->currentChunk >= last->totalChunks;
    m_journal.takeMarks(*m_task);
    m_openFiles.sample(*m_task, m_group);
    return chunk;
}

void DownloadRun::tellKind(bool live)
{
    m_task->isLive = live;
    m_task->liveKnown = true;
    // Should this program be killed now, the next start knows a recording.
    m_journal.kindTold(*m_task);
}

void DownloadRun::ask()
{
    if (m_asked || m_process->state() == QProcess::NotRunning)
        return;
    m_asked = true;
    // Its terminate request, to its process alone: its helpers (the muxer
    // that writes the video's index as it ends) are its own to end.
    m_process->terminate();
}

void DownloadRun::ended()
{
    m_openFiles.finish(*m_task);
}

void DownloadRun::decide(QProcess::ExitStatus status, int exitCode)
{
    // A stopped recorder that the request to end itself ended has left what
    // it wrote as its own end would.
    const bool endedAsAsked = m_stopped && status == QProcess::CrashExit && exitCode == SIGTERM;
    m_outcome = RunOutcome::of(*m_task, endedAsAsked ? QProcess::NormalExit : status, endedAsAsked ? 0 : exitCode,
                               m_stopped, m_errorLines.last());
    // What is told of the task from now on goes by the video it made.
    m_outcome->settleLive(*m_task);
}

} // namespace cadmora
