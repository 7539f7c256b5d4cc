#include "task_file_remover.h"

#include "app/common/concurrent/task_manager.h"
#include "app/service/task_files.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace cadmora {

// Gives the names back when the last copy of a hold goes, on the remover's
// thread whichever thread drops it.
class TaskFileRemover::NameHold
{
public:
    NameHold(TaskFileRemover *remover, QList<TaskPtr> tasks)
        : m_remover(remover)
        , m_tasks(std::move(tasks))
    {
    }
    ~NameHold()
    {
        if (!m_remover)
            return;
        QMetaObject::invokeMethod(
            m_remover, [remover = m_remover, tasks = m_tasks] {
                if (remover)
                    remover->releaseHold(tasks);
            },
            Qt::AutoConnection);
    }
    NameHold(const NameHold &) = delete;
    NameHold &operator=(const NameHold &) = delete;

private:
    QPointer<TaskFileRemover> m_remover;
    QList<TaskPtr> m_tasks;
};

TaskFileRemover::TaskFileRemover(InUse inUse, QObject *parent)
    : QObject(parent)
    , m_inUse(std::move(inUse))
{
}

TaskFileRemover::~TaskFileRemover() = default;

void TaskFileRemover::remove(const QList<TaskPtr> &tasks, Parts parts, Done done)
{
    if (tasks.isEmpty()) {
        if (done)
            done({});
        return;
    }
    auto request = std::make_shared<Request>();
    request->parts = parts;
    request->done = std::move(done);
    request->left = tasks.size();
    addNames(tasks);
    for (const TaskPtr &task : tasks)
        m_queue.push_back({task, request});
    if (!m_finishing)
        runNext();
}

TaskFileRemover::Hold TaskFileRemover::hold(const QList<TaskPtr> &tasks)
{
    addNames(tasks);
    ++m_holds;
    return std::make_shared<NameHold>(this, tasks);
}

void TaskFileRemover::releaseHold(const QList<TaskPtr> &tasks)
{
    --m_holds;
    releaseNames(tasks);
    announce();
}

bool TaskFileRemover::isPending(const QString &saveFolder, const QString &name) const
{
    const auto names = m_pending.constFind(folderKey(saveFolder));
    if (names == m_pending.cend())
        return false;
    if (names->contains(name))
        return true;
    const QString dotted = name + QLatin1Char('.');
    for (auto it = names->cbegin(); it != names->cend(); ++it) {
        if (it.key().startsWith(dotted))
            return true;
    }
    return false;
}

bool TaskFileRemover::isIdle() const
{
    return m_queue.empty() && !m_running && m_holds == 0;
}

std::vector<TaskFileRemover::Job> TaskFileRemover::takeBatch(std::vector<Entry> &entries)
{
    std::vector<Job> jobs;
    const size_t count = std::min<size_t>(m_queue.size(), kBatchSize);
    entries.reserve(count);
    jobs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        const Task &task = *entry.task;
        const Parts parts = entry.request->parts;
        // Asked now, not at the request: no download of a pending name starts
        // meanwhile, so the answer holds until the pool is done.
        const bool folder = parts.testFlag(TmpFolder) && task.ownsTmpFolder && !task.tmpFolderMark.isEmpty()
            && !(m_inUse && m_inUse(entry.task));
        jobs.push_back({task, parts.testFlag(Video), folder});
        entries.push_back(std::move(entry));
    }
    return jobs;
}

void TaskFileRemover::runNext()
{
    if (m_running || m_queue.empty())
        return;
    auto jobs = std::make_shared<const std::vector<Job>>(takeBatch(m_batch));
    const quint64 number = ++m_batchNumber;
    m_running = TaskExecutor::runTask([jobs] { return QVariant::fromValue(removeFiles(*jobs)); });
    const auto batchDone = [this, number](const QList<bool> &foldersGone) {
        if (number != m_batchNumber || !m_running)
            return; // completed by finish()
        const std::vector<Entry> entries = std::move(m_batch);
        m_batch.clear();
        m_running.reset();
        complete(entries, foldersGone);
        runNext();
        announce();
    };
    m_running->then(
        this, [batchDone](const QVariant &result) { batchDone(result.value<QList<bool>>()); },
        [batchDone](const FutureFailed &) { batchDone({}); });
}

QList<bool> TaskFileRemover::removeFiles(const std::vector<Job> &jobs)
{
    QList<bool> foldersGone;
    foldersGone.reserve(qsizetype(jobs.size()));
    for (const Job &job : jobs) {
        bool folderGone = false;
        try {
            if (job.video)
                removeChildFile(job.task.saveFolder, job.task.availableVideoPath());
            if (job.folder) {
                const QString folder = taskTemporaryFolder(job.task);
                folderGone = !folder.isEmpty()
                    && removeMarkedChildFolder(QFileInfo(folder).path(), job.task.fileName, job.task.tmpFolderMark);
            }
        } catch (const std::invalid_argument &) {
            // Without a file name or folder there are no files to name.
        }
        foldersGone << folderGone;
    }
    return foldersGone;
}

void TaskFileRemover::complete(const std::vector<Entry> &entries, const QList<bool> &foldersGone)
{
    QList<TaskPtr> tasks;
    tasks.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries)
        tasks << entry.task;
    releaseNames(tasks);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        if (foldersGone.value(qsizetype(i))) {
            entry.task->ownsTmpFolder = false;
            entry.task->tmpFolderMark.clear();
            entry.request->foldersRemoved << entry.task;
        }
        if (--entry.request->left == 0 && entry.request->done)
            entry.request->done(entry.request->foldersRemoved);
    }
}

void TaskFileRemover::finish()
{
    m_finishing = true;
    if (m_running) {
        m_running->wait();
        const std::vector<Entry> entries = std::move(m_batch);
        m_batch.clear();
        const QList<bool> foldersGone = m_running->getExtra(QStringLiteral("result")).value<QList<bool>>();
        m_running.reset();
        complete(entries, foldersGone);
    }
    while (!m_queue.empty()) {
        std::vector<Entry> entries;
        const std::vector<Job> jobs = takeBatch(entries);
        complete(entries, removeFiles(jobs));
    }
    m_finishing = false;
    announce();
}

void TaskFileRemover::addNames(const QList<TaskPtr> &tasks)
{
    for (const TaskPtr &task : tasks)
        ++m_pending[folderKey(task->saveFolder)][task->fileName];
}

void TaskFileRemover::releaseNames(const QList<TaskPtr> &tasks)
{
    for (const TaskPtr &task : tasks) {
        const auto names = m_pending.find(folderKey(task->saveFolder));
        if (names == m_pending.end())
            continue;
        const auto name = names->find(task->fileName);
        if (name != names->end() && --*name <= 0)
            names->erase(name);
        if (names->isEmpty())
            m_pending.erase(names);
    }
}

void TaskFileRemover::announce()
{
    emit released();
    if (isIdle())
        emit idle();
}

QString TaskFileRemover::folderKey(const QString &saveFolder) const
{
    if (!m_hasLastKey || saveFolder != m_lastFolder) {
        m_lastFolder = saveFolder;
        m_lastKey = QDir::cleanPath(saveFolder);
        m_hasLastKey = true;
    }
    return m_lastKey;
}

} // namespace cadmora
