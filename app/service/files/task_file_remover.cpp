/*
 * Deletes the files of ended tasks in batches on the thread pool, one batch at a time, and reports
 * on the remover's own thread. remove queues a request, runNext has takeBatch copy its tasks into
 * jobs, removeFiles does the disk work, and complete pairs the answers with their entries and
 * calls each request back after its last task. Names stay pending through hold, queue and batch,
 * so a hold is to be dropped only once remove has queued its tasks. runBegun passes on downloads
 * that start meanwhile; finish does whatever is left before it returns.
 */
#include "task_file_remover.h"

#include "app/common/concurrent/task_executor.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/files/entry_removal.h"
#include "app/service/files/task_file_paths.h"
#include "app/service/files/own_video_removal.h"
#include "app/service/files/run_output_removal.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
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
        // Runs at once when the last copy is dropped on the remover's thread, else is posted
        // there, since m_holds is used without a lock.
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

// The names of downloads that began while a batch is on the pool, with
// those in use when it was taken, for its removals of what a run made: read
// there before each entry goes. Any thread.
class TaskFileRemover::BegunNames
{
public:
    explicit BegunNames(QStringList names)
        : m_names(std::move(names))
    {
    }
    void add(const QString &name)
    {
        const QMutexLocker locker(&m_lock);
        m_names << name;
    }
    QStringList names() const
    {
        const QMutexLocker locker(&m_lock);
        return m_names;
    }

private:
    mutable QMutex m_lock;
    QStringList m_names;
};

namespace {

// Which of two fates of one file is told: the file went, or it stayed for
// the strongest reason a task of it had.
int rank(VideoRemoval fate)
{
    // Removed ranks highest: when one task finds a file NotOwn (1) and another naming the same
    // file removes it (5), the file is gone, and that is told.
    switch (fate) {
    case VideoRemoval::Absent:
        return 0;
    case VideoRemoval::NotOwn:
        return 1;
    case VideoRemoval::Changed:
        return 2;
    case VideoRemoval::NotKnown:
        return 3;
    case VideoRemoval::Failed:
        return 4;
    case VideoRemoval::Removed:
        return 5;
    }
    return 0;
}

} // namespace

QString TaskFileRemover::Outcome::whyNotRemoved() const
{
    for (const Video &video : m_videos) {
        if (video.fate == VideoRemoval::Failed)
            return video.failure;
    }
    return QString();
}

bool TaskFileRemover::Outcome::sparedVideos() const
{
    return std::any_of(m_videos.cbegin(), m_videos.cend(), [](const Video &video) {
        return video.fate != VideoRemoval::Removed && video.fate != VideoRemoval::Absent;
    });
}

QStringList TaskFileRemover::Outcome::namesOf(VideoRemoval fate) const
{
    QStringList names;
    for (const Video &video : m_videos) {
        if (video.fate == fate)
            names << video.fileName;
    }
    return names;
}

void TaskFileRemover::Outcome::addVideo(const QString &file, const QString &fileName, VideoRemoval fate,
                                        const QString &failure)
{
    if (fate == VideoRemoval::Absent)
        return;
    const auto known = m_byFile.constFind(file);
    if (known == m_byFile.cend()) {
        m_byFile.insert(file, m_videos.size());
        m_videos.append({file, fileName, fate, failure});
        return;
    }
    Video &video = m_videos[*known];
    // On a tie the first entry stays: of two Failed, the first one's reason is told.
    if (rank(fate) > rank(video.fate))
        video = {file, fileName, fate, failure};
}

void TaskFileRemover::Outcome::addFilesSpared(const QStringList &names)
{
    for (const QString &name : names) {
        if (!m_filesSpared.contains(name))
            m_filesSpared << name;
    }
}

void TaskFileRemover::Outcome::add(const Outcome &other)
{
    foldersRemoved += other.foldersRemoved;
    addFilesSpared(other.m_filesSpared);
    for (const Video &video : other.m_videos)
        addVideo(video.file, video.fileName, video.fate, video.failure);
}

TaskFileRemover::TaskFileRemover(NamesInUse namesInUse, QObject *parent)
    : QObject(parent)
    , m_namesInUse(std::move(namesInUse))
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
    request->tasks = tasks;
    request->parts = parts;
    request->done = std::move(done);
    // left counts the answers still due, next the tasks already taken: a request can be out of the
    // queue while its last tasks are still on the pool.
    request->left = tasks.size();
    m_queue.push_back(std::move(request));
    if (parts.testFlag(Video))
        emit videosToGo();
    // While finish runs, its loop takes up what a callback adds here, so no pool batch is started
    // beside it.
    if (!m_finishing)
        runNext();
}

TaskFileRemover::Hold TaskFileRemover::hold(const QList<TaskPtr> &tasks, Parts parts)
{
    const quint64 number = ++m_holdNumber;
    m_holds.insert(number, {tasks, parts});
    if (parts.testFlag(Video))
        emit videosToGo();
    return std::make_shared<NameHold>(this, number);
}

void TaskFileRemover::releaseHold(quint64 hold)
{
    Held held = m_holds.take(hold);
    // A long history's records are let go of on the pool: freeing them all
    // at once keeps this thread busy for tens of milliseconds.
    if (held.tasks.size() > kBatchSize)
        TaskExecutor::runTask([tasks = std::move(held.tasks)]() mutable { tasks.clear(); });
    announce();
}

bool TaskFileRemover::isPending(const QString &saveFolder, const QString &name) const
{
    // The files of a task are among those a download of `name` writes when
    // its name is touched by it, in that very folder.
    const NameQuestion touched(saveFolder, name, NameQuestion::Touched);
    const auto fits = [&](const TaskPtr &task) { return touched.matches(task->saveFolder, task->fileName); };
    for (const Held &held : m_holds) {
        if (std::any_of(held.tasks.cbegin(), held.tasks.cend(), fits))
            return true;
    }
    for (const Entry &entry : m_batch) {
        if (fits(entry.task))
            return true;
    }
    // Tasks before next were moved out by takeBatch and must not be read here; those still on the
    // pool are found through m_batch.
    for (const std::shared_ptr<Request> &request : m_queue) {
        if (std::any_of(request->tasks.cbegin() + request->next, request->tasks.cend(), fits))
            return true;
    }
    return false;
}

void TaskFileRemover::runBegun(const TaskPtr &started, const QList<TaskPtr> &running)
{
    const NameQuestion touching(started->saveFolder, started->fileName, NameQuestion::Touching);
    const auto touches = [&](const TaskPtr &task) {
        return task != started && touching.matches(task->saveFolder, task->fileName);
    };
    // The name goes onto the shared record, which takeBatch later copies into the job;
    // removeRunEntries then spares what that download touches.
    const auto note = [&](const TaskPtr &task) {
        if (touches(task) && !task->namesBegunBeside.contains(started->fileName))
            task->namesBegunBeside << started->fileName;
    };
    std::for_each(running.cbegin(), running.cend(), note);
    for (const Held &held : std::as_const(m_holds)) {
        if (held.parts.testFlag(RunFiles))
            std::for_each(held.tasks.cbegin(), held.tasks.cend(), note);
    }
    for (const std::shared_ptr<Request> &request : m_queue) {
        if (request->parts.testFlag(RunFiles))
            std::for_each(request->tasks.cbegin() + request->next, request->tasks.cend(), note);
    }
    // Their tasks were copied for the pool already.
    for (const Entry &entry : m_batch) {
        if (entry.begun && touches(entry.task))
            entry.begun->add(started->fileName);
    }
}

bool TaskFileRemover::isIdle() const
{
    return m_queue.empty() && !m_running && m_holds.isEmpty();
}

// A batch may span requests, and a request batches. With room for 3, requests of 2 and 4 tasks
// give a first batch of 2 + 1, which leaves the second request in front with next at 1, and then a
// batch of 3.
std::vector<TaskFileRemover::Job> TaskFileRemover::takeBatch(std::vector<Entry> &entries)
{
    std::vector<Job> jobs;
    jobs.reserve(kBatchSize);
    entries.reserve(kBatchSize);
    while (jobs.size() < size_t(kBatchSize) && !m_queue.empty()) {
        const std::shared_ptr<Request> request = m_queue.front();
        const Parts parts = request->parts;
        for (; request->next < request->tasks.size() && jobs.size() < size_t(kBatchSize); ++request->next) {
            // Taken out: each batch lets go of its tasks when it is done,
            // rather than the last one of a long history's all at once.
            const TaskPtr task = std::move(request->tasks[request->next]);
            // Asked now, not at the request: no download of a pending name
            // starts meanwhile, so the answer holds until the pool is done.
            Job job;
            // A copy, as the pool reads it while this thread may still change the record
            // (runBegun).
            job.task = *task;
            job.namesInUse = m_namesInUse ? m_namesInUse(task) : QStringList();
            job.video = parts.testFlag(Video);
            // RecordingFolder alone takes the folder of a live task and leaves that of any other.
            // Either way the record must say that the run owns the folder and hold its mark, which
            // the removal is given to go by.
            job.folder = (parts.testFlag(TmpFolder) || (parts.testFlag(RecordingFolder) && task->isLive))
                && task->ownsTmpFolder && !task->tmpFolderMark.isEmpty();
            job.runFiles = parts.testFlag(RunFiles);
            if (job.runFiles)
                job.begun = std::make_shared<BegunNames>(job.namesInUse);
            // Pushed in step with jobs: complete pairs entry i with answer i.
            entries.push_back({task, request, job.begun});
            jobs.push_back(std::move(job));
        }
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
    m_answers = std::make_shared<Answers>();
    m_running = TaskExecutor::runTask([jobs, answers = m_answers] { *answers = removeFiles(*jobs); });
    const auto batchDone = [this, number] {
        // finish can complete batch 4 before this callback arrives. By then m_running is empty or
        // the number has moved on to 5; going on would count tasks off twice or take the wrong
        // batch.
        if (number != m_batchNumber || !m_running)
            return; // completed by finish()
        // The batch's members are emptied before complete, since a request's callback may call
        // remove, which starts the next batch in these same members.
        const std::vector<Entry> entries = std::move(m_batch);
        m_batch.clear();
        m_running.reset();
        const std::shared_ptr<Answers> answers = std::move(m_answers);
        complete(entries, *answers);
        // Does nothing when a callback has started the next batch already. announce comes after
        // it, so that idle is not told between two batches.
        runNext();
        announce();
    };
    // A failed run is completed too, with its answers left empty: otherwise its requests would get
    // no callback and m_running would hold up the queue.
    m_running->then(
        this, [batchDone](const QVariant &) { batchDone(); }, [batchDone](const FutureFailed &) { batchDone(); });
}

// Uses nothing but the jobs, so it can run on the pool or, from finish, on the remover's thread.
// Gives one answer per job in their order, also for a job that throws invalid_argument.
TaskFileRemover::Answers TaskFileRemover::removeFiles(const std::vector<Job> &jobs)
{
    Answers answers;
    answers.reserve(jobs.size());
    FolderRuleCache rules;
    for (const Job &job : jobs) {
        Answer answer;
        try {
            // A download of the task's very name, as its folder compares
            // names, writes its video and works in its temporary folder.
            const bool nameInUse = !job.namesInUse.isEmpty() && [&] {
                const SaveFolderRule rule = rules.of(job.task.saveFolder);
                return std::any_of(job.namesInUse.cbegin(), job.namesInUse.cend(),
                                   [&](const QString &name) { return rule.isSameName(name, job.task.fileName); });
            }();
            if (job.video) {
                // While a download of that name is in use, the file there is taken to be that
                // download's and left. NotOwn is told only if the task may have had a video at
                // all.
                if (!nameInUse)
                    answer.video = removeOwnVideo(job.task, &answer.failure);
                else
                    answer.video = mayOwnVideo(job.task) ? VideoRemoval::NotOwn : VideoRemoval::Absent;
                // The key lets addVideo see that two tasks name one file, by the folder's own way
                // of comparing names.
                answer.videoFile =
                    rules.of(job.task.saveFolder).entryKey(QFileInfo(job.task.videoPath()).fileName());
            }
            if (job.folder && !nameInUse) {
                const QString folder = taskTemporaryFolder(job.task);
                answer.folderGone = !folder.isEmpty()
                    && removeMarkedChildFolder(QFileInfo(folder).path(), job.task.fileName, job.task.tmpFolderMark);
            }
            // Not held back by nameInUse: removeRunEntries asks for the names before each entry
            // and leaves what they touch.
            if (job.runFiles)
                answer.filesSpared = removeRunEntries(job.task, [&job] { return job.begun->names(); });
        } catch (const std::invalid_argument &) {
            // Without a file name or folder there are no files to name.
        }
        answers.push_back(answer);
    }
    return answers;
}

void TaskFileRemover::complete(const std::vector<Entry> &entries, const Answers &answers)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        const Answer answer = i < answers.size() ? answers[i] : Answer();
        Outcome &outcome = entry.request->outcome;
        if (answer.folderGone) {
            // Cleared on the record, so that a later delete of the same record does not go for the
            // folder again.
            entry.task->ownsTmpFolder = false;
            entry.task->tmpFolderMark.clear();
            outcome.foldersRemoved << entry.task;
        }
        outcome.addVideo(answer.videoFile, entry.task->fileName, answer.video, answer.failure);
        outcome.addFilesSpared(answer.filesSpared);
        // A request of 5 tasks split 3 and 2 has left at 2 after the first batch; the second
        // brings it to 0, and the callback runs once with the outcome of all five.
        if (--entry.request->left == 0 && entry.request->done)
            entry.request->done(outcome);
    }
}

void TaskFileRemover::finish()
{
    m_finishing = true;
    if (m_running) {
        m_running->wait();
        const std::vector<Entry> entries = std::move(m_batch);
        m_batch.clear();
        m_running.reset();
        const std::shared_ptr<Answers> answers = std::move(m_answers);
        complete(entries, *answers);
    }
    // What is still queued is deleted on this thread, which blocks until the disk work is done.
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
    // Asked only after released has been told, since a listener may queue more work in answer to
    // it.
    if (isIdle())
        emit idle();
}

} // namespace cadmora
