#pragma once

#include "app/store/entity/task.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <unordered_map>

class QProcess;

namespace cadmora {

class DownloadRun;
class NameQuestion;

// The running downloads of the service: each run by its process, until its
// end has been handled, and the processes registered by the downloaders'
// ids, until each has ended or was ended early. A process id can be reused
// by a later download once the earlier process has ended: a registered
// process counts only while its run is the task's.
class RunRegister
{
public:
    RunRegister();
    ~RunRegister();
    RunRegister(const RunRegister &) = delete;
    RunRegister &operator=(const RunRegister &) = delete;

    // Holds `run` of `process` from just before its downloader starts.
    DownloadRun &add(QProcess *process, std::unique_ptr<DownloadRun> run);
    // Gives up the run of `process`, whose end has been handled; nullptr
    // when it held none.
    std::unique_ptr<DownloadRun> take(QProcess *process);
    // The run of `process` until its end has been handled, else nullptr.
    DownloadRun *runOf(QProcess *process) const;
    // The task's run until its end has been handled, else nullptr.
    DownloadRun *runOf(const TaskPtr &task) const;
    // Those runs, and their tasks.
    QList<DownloadRun *> runs() const;
    QList<TaskPtr> tasks() const;
    bool isEmpty() const { return m_runsByProcess.empty(); }

    // The task's downloader runs as its process id.
    void enlist(const Task &task, QProcess *process);
    // Its downloader has ended or was ended early.
    void unlist(const Task &task);
    // The task's own process while it is registered, else nullptr.
    QProcess *processOf(const TaskPtr &task) const;
    // Downloader process id to its process.
    const QHash<qint64, QProcess *> &processesById() const { return m_processesById; }

    // Whether a run other than `except`'s works on a name that `question`
    // matches.
    bool worksOn(const NameQuestion &question, const TaskPtr &except = nullptr) const;
    // The file names of the runs other than `except`'s that `question` matches.
    QStringList namesMatching(const NameQuestion &question, const TaskPtr &except = nullptr) const;

private:
    std::unordered_map<QProcess *, std::unique_ptr<DownloadRun>> m_runsByProcess;
    QHash<qint64, QProcess *> m_processesById;
};

} // namespace cadmora
