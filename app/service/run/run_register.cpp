/*
 * Keeps two tables of the running downloads: one owns each run under its process, the other leads
 * from a downloader's id to its process. Separate calls fill and empty them, so neither alone
 * tells whether an id is still a task's; processOf() checks one against the other. Questions about
 * tasks and names walk the table of runs, in no set order.
 */
#include "run_register.h"

#include "app/service/run/download_run.h"
#include "app/service/names/save_folder_rule.h"

#include <algorithm>

namespace cadmora {

RunRegister::RunRegister() = default;

// Defined here, where DownloadRun is complete: destroying the owned runs needs its full type,
// which the header only declares.
RunRegister::~RunRegister() = default;

DownloadRun &RunRegister::add(QProcess *process, std::unique_ptr<DownloadRun> run)
{
    // emplace replaces nothing: for a process already held, the earlier run stays and is the one
    // returned.
    return *m_runsByProcess.emplace(process, std::move(run)).first->second;
}

std::unique_ptr<DownloadRun> RunRegister::take(QProcess *process)
{
    const auto held = m_runsByProcess.find(process);
    if (held == m_runsByProcess.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the run with its entry.
    std::unique_ptr<DownloadRun> run = std::move(held->second);
    m_runsByProcess.erase(held);
    return run;
}

DownloadRun *RunRegister::runOf(QProcess *process) const
{
    const auto held = m_runsByProcess.find(process);
    return held != m_runsByProcess.end() ? held->second.get() : nullptr;
}

DownloadRun *RunRegister::runOf(const TaskPtr &task) const
{
    for (const auto &[process, run] : m_runsByProcess) {
        if (run->task() == task)
            return run.get();
    }
    return nullptr;
}

QList<DownloadRun *> RunRegister::runs() const
{
    QList<DownloadRun *> runs;
    runs.reserve(qsizetype(m_runsByProcess.size()));
    for (const auto &[process, run] : m_runsByProcess)
        runs << run.get();
    return runs;
}

QList<TaskPtr> RunRegister::tasks() const
{
    QList<TaskPtr> tasks;
    tasks.reserve(qsizetype(m_runsByProcess.size()));
    for (const auto &[process, run] : m_runsByProcess)
        tasks << run->task();
    return tasks;
}

void RunRegister::enlist(const Task &task, QProcess *process)
{
    // The id must be set. An entry left under a reused id is overwritten, so the id leads to the
    // latest process.
    m_processesById.insert(*task.pid, process);
}

void RunRegister::unlist(const Task &task)
{
    m_processesById.remove(*task.pid);
}

QProcess *RunRegister::processOf(const TaskPtr &task) const
{
    if (!task->pid)
        return nullptr;
    QProcess *process = m_processesById.value(*task->pid);
    // Say an ended task still carries id 4120 and a later download got 4120: the process found is
    // the later one's, its run has another task, and the answer is nullptr.
    const DownloadRun *run = runOf(process);
    return run && run->task() == task ? process : nullptr;
}

bool RunRegister::worksOn(const NameQuestion &question, const TaskPtr &except) const
{
    return std::any_of(m_runsByProcess.cbegin(), m_runsByProcess.cend(), [&](const auto &held) {
        const TaskPtr &running = held.second->task();
        return running != except && question.matches(running->saveFolder, running->fileName);
    });
}

QStringList RunRegister::namesMatching(const NameQuestion &question, const TaskPtr &except) const
{
    QStringList names;
    for (const auto &[process, run] : m_runsByProcess) {
        const TaskPtr &running = run->task();
        // Folder and name are matched together; equal names are not merged.
        if (running != except && question.matches(running->saveFolder, running->fileName))
            names << running->fileName;
    }
    return names;
}

} // namespace cadmora
