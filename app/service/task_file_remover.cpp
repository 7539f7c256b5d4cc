/*
 * Removes the files of tasks in batches off the calling thread and reports to each request which
 * temporary folders went. A request waits in m_queue until takeBatch turns its tasks into jobs;
 * removeFiles works through these, and complete matches the results to the entries by index. One
 * batch runs at a time, and its end starts the next. Holds, the running batch and the queue
 * together decide which names are still pending, while finish drains everything before it returns.
 */
#include "task_file_remover.h"

#include "app/common/concurrent/task_manager.h"
#include "app/service/save_folder_rule.h"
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
    NameHold(TaskFileRemover *remover, quint64 number)
        : m_remover(remover)
        , m_number(number)
    {
    }
    ~NameHold()
    {
        if (!m_remover)
            return;
        // Runs at once when the last copy goes on the remover's own thread, else is posted to it,
        // so m_holds is changed there only.
        QMetaObject::invokeMethod(
            m_remover, [remover = m_remover, number = m_number] {
                if (remover)
                    remover->releaseHold(number);
            },
            Qt::AutoConnection);
    }
    NameHold(const NameHold &) = delete;
    NameHold &operator=(const NameHold &) = delete;

private:
    QPointer<TaskFileRemover> m_remover;
    quint64 m_number;
};

TaskFileRemover::TaskFileRemover(InUse inUse, QObject *parent)
    : QObject(parent)
    , m_inUse(std::move(inUse))
{
}

TaskFileRemover::~TaskFileRemover() = default;

void TaskFileRemover::remove(const QList<TaskPtr> &tasks, Parts parts, Done done)
{
    // An empty request would pass through takeBatch without an entry, and complete would never
    // count it down to its callback; it is answered here, before the call returns.
    if (tasks.isEmpty()) {
        if (done)
            done({});
        return;
    }
    auto request = std::make_shared<Request>();
    request->tasks = tasks;
    request->parts = parts;
    request->done = std::move(done);
    request->left = tasks.size();
    m_queue.push_back(std::move(request));
    if (!m_finishing)
        runNext();
}

TaskFileRemover::Hold TaskFileRemover::hold(const QList<TaskPtr> &tasks)
{
    // Two holds over the same tasks get different numbers, so letting one go leaves the other in
    // force.
    const quint64 number = ++m_holdNumber;
    m_holds.insert(number, tasks);
    return std::make_shared<NameHold>(this, number);
}

void TaskFileRemover::releaseHold(quint64 hold)
{
    m_holds.remove(hold);
    announce();
}

bool TaskFileRemover::isPending(const QString &saveFolder, const QString &name) const
{
    // The files of a task are among those a download of `name` writes when
    // its name is touched by it, in that very folder.
    const NameQuestion touched(saveFolder, name, NameQuestion::Touched);
    const auto fits = [&](const TaskPtr &task) { return touched.matches(task->saveFolder, task->fileName); };
    for (const QList<TaskPtr> &held : m_holds) {
        if (std::any_of(held.cbegin(), held.cend(), fits))
            return true;
    }
    for (const Entry &entry : m_batch) {
        if (fits(entry.task))
            return true;
    }
    // Tasks before next were already taken into a batch: with next at 2 of 5, only the last three
    // are looked at here.
    for (const std::shared_ptr<Request> &request : m_queue) {
        if (std::any_of(request->tasks.cbegin() + request->next, request->tasks.cend(), fits))
            return true;
    }
    return false;
}

bool TaskFileRemover::isIdle() const
{
    return m_queue.empty() && !m_running && m_holds.isEmpty();
}

std::vector<TaskFileRemover::Job> TaskFileRemover::takeBatch(std::vector<Entry> &entries)
{
    std::vector<Job> jobs;
    jobs.reserve(kBatchSize);
    entries.reserve(kBatchSize);
    while (jobs.size() < size_t(kBatchSize) && !m_queue.empty()) {
        const std::shared_ptr<Request> request = m_queue.front();
        const Parts parts = request->parts;
        for (; request->next < request->tasks.size() && jobs.size() < size_t(kBatchSize); ++request->next) {
            const TaskPtr &task = request->tasks.at(request->next);
            // Asked now, not at the request: no download of a pending name
            // starts meanwhile, so the answer holds until the pool is done.
            const bool folder = parts.testFlag(TmpFolder) && task->ownsTmpFolder && !task->tmpFolderMark.isEmpty()
                && !(m_inUse && m_inUse(task));
            jobs.push_back({*task, parts.testFlag(Video), folder});
            entries.push_back({task, request});
        }
        // Entries share ownership of the request, so it outlives its place in the queue until its
        // last task is complete.
        if (request->next == request->tasks.size())
            m_queue.pop_front();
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
        // After finish() took this batch over, m_running is empty, or a newer batch has raised
        // m_batchNumber; either way a late result must not complete it twice.
        if (number != m_batchNumber || !m_running)
            return; // completed by finish()
        const std::vector<Entry> entries = std::move(m_batch);
        // Cleared and reset before complete, because a callback may call remove(), which can start
        // the next batch into m_batch straight away.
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
                removeChildFile(job.task.saveFolder, ownVideoPath(job.task));
            if (job.folder) {
                const QString folder = taskTemporaryFolder(job.task);
                folderGone = !folder.isEmpty()
                    && removeMarkedChildFolder(QFileInfo(folder).path(), job.task.fileName, job.task.tmpFolderMark);
            }
        } catch (const std::invalid_argument &) {
            // Without a file name or folder there are no files to name.
        }
        // Added even after an exception, so that the result at index i still belongs to job i.
        foldersGone << folderGone;
    }
    return foldersGone;
}

void TaskFileRemover::complete(const std::vector<Entry> &entries, const QList<bool> &foldersGone)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        // A failed batch hands over an empty list; value() then gives false, so the tasks keep
        // their folder marks and the requests still end.
        if (foldersGone.value(qsizetype(i))) {
            entry.task->ownsTmpFolder = false;
            entry.task->tmpFolderMark.clear();
            entry.request->foldersRemoved << entry.task;
        }
        // A request can span batches: were kBatchSize 2, three tasks would take left from 3 to 1,
        // then to 0, and only then is the callback run.
        if (--entry.request->left == 0 && entry.request->done)
            entry.request->done(entry.request->foldersRemoved);
    }
}

void TaskFileRemover::finish()
{
    // Keeps a remove() made from a callback from starting a batch; it only queues, and the loop
    // below picks it up.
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

void TaskFileRemover::announce()
{
    emit released();
    // Asked after released(), since a directly connected slot may have queued new work.
    if (isIdle())
        emit idle();
}

} // namespace cadmora
