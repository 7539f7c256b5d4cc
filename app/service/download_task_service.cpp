#include "download_task_service.h"

#include "app/store/dao/sql_query.h"
#include "app/store/entity/task_summary.h"
#include "app/store/request_bus.h"
#include "app/common/utils.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/files/file_clock.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"

#include <QPointer>

namespace cadmora {

namespace {

// A failed task's folder, and the video its run left when it was ended by a
// quit, which it owns by its mark (removeOwnVideo).
constexpr TaskFileRemover::Parts kFailedTaskFiles = TaskFileRemover::TmpFolder | TaskFileRemover::Video;
// A finished task's video, and the folder a recording that the end of the
// program cut short still owns.
constexpr TaskFileRemover::Parts kFinishedTaskFiles = TaskFileRemover::Video | TaskFileRemover::RecordingFolder;

} // namespace

DownloadTaskService::DownloadTaskService(QObject *parent)
    : QObject(parent)
{
}

bool DownloadTaskService::restart(const TaskPtr &task, QString *refusal, QString *renamedTo,
                                     DownloadNamePlanner::NameTaken *takenBy)
{
    // Quote-aware, so that a value holding a blank stays one argument.
    QStringList options = splitStoredCommand(task->command);
    const QString asked = z3i8zeService()->saveNameOf(options);
    DownloadNamePlanner::NameTaken taken = DownloadNamePlanner::NameTaken::File;
    const bool started = z3i8zeService()->startRun(options, nullptr, task, refusal, &taken);
    if (takenBy)
        *takenBy = taken;
    if (renamedTo) {
        // One that replaces its earlier run's video once saved ends under
        // its own name.
        const QString saved = z3i8zeService()->saveNameOf(options);
        const bool replaces = taken == DownloadNamePlanner::NameTaken::EarlierRunVideo;
        *renamedTo = started && saved != asked && !replaces ? saved : QString();
    }
    return started;
}

bool DownloadTaskService::showInFolder(const TaskPtr &task, OpenFailureHandler noOpener)
{
    return cadmora::showInFolder(task->videoPath(), std::move(noOpener));
}

DownloadTaskService::DeleteRequest::DeleteRequest(DownloadTaskService *service)
    : m_service(service)
{
    ++m_service->m_deleteRequests;
}

DownloadTaskService::DeleteRequest::~DeleteRequest()
{
    if (m_service && --m_service->m_deleteRequests == 0)
        m_service->m_deleteAsked.reset();
}

qint64 DownloadTaskService::deleteAsked()
{
    if (m_deleteRequests == 0)
        return fileClockAfterTick();
    if (!m_deleteAsked)
        m_deleteAsked = fileClockAfterTick();
    return *m_deleteAsked;
}

void DownloadTaskService::removeDownloadingTask(const TaskPtr &task, bool deleteFile)
{
    // A track file born from the request on, while its downloader merges, is
    // its run's.
    task->runStopAsked = deleteAsked();
    z3i8zeService()->terminateRun(task, !deleteFile);
    if (!deleteFile)
        return;
    // A downloader still writing would leave a folder behind, or write into a
    // half-removed one: the folder goes once nothing of it runs, which the
    // kill after the grace bounds. A download of that name waits till then.
    // Then also what it wrote as it stopped: a downloader merges what it has
    // into the video when asked to end.
    TaskFileRemover *remover = z3i8zeService()->fileRemover();
    const TaskFileRemover::Parts parts = TaskFileRemover::TmpFolder | TaskFileRemover::RunFiles;
    const TaskFileRemover::Hold hold = remover->hold({task}, parts);
    z3i8zeService()->whenGone(task, [remover, task, hold, parts, told = tellSpared()] {
        task->runEnd = fileClockNow();
        remover->remove({task}, parts, told);
    });
}

bool DownloadTaskService::finishLiveRecordingTask(const TaskPtr &task)
{
    if (!z3i8zeService()->finishLiveRecordingTask(task))
        return false;
    // Without a video FFmpeg reads, the temporary folder holds the only
    // copy of what was recorded: it goes only when the stop ended as a
    // finished task, which is known once the recorder has ended and its
    // video was read, and only once nothing of it runs. The stored task then
    // owns no folder: one of that name later is not its.
    TaskFileRemover *remover = z3i8zeService()->fileRemover();
    const TaskFileRemover::Hold hold = remover->hold({task});
    z3i8zeService()->whenSaved(task, [remover, task, hold] {
        remover->remove({task}, TaskFileRemover::TmpFolder, [](const TaskFileRemover::Outcome &outcome) {
            for (const TaskPtr &owner : outcome.foldersRemoved)
                z3i8zeService()->disownTmpFolder(owner);
        });
    });
    return true;
}

void DownloadTaskService::removedSuccessTask(const TaskPtr &task, bool deleteFile)
{
    deletion(true, deleteFile)->add({task});
}

void DownloadTaskService::removeFailedTask(const TaskPtr &task, bool deleteFile)
{
    deletion(false, deleteFile)->add({task});
}

void DownloadTaskService::removeFinishedTasks(const QList<TaskPtr> &tasks, bool deleteFile)
{
    // A long history's files take seconds of disk work: none of it here.
    deletion(true, deleteFile)->add(tasks);
}

void DownloadTaskService::removeFailedTasks(const QList<TaskPtr> &tasks, bool deleteFile)
{
    deletion(false, deleteFile)->add(tasks);
}

std::unique_ptr<TaskDeletion> DownloadTaskService::deletion(bool finished, bool deleteFile)
{
    TaskFileRemover::Parts parts;
    if (deleteFile)
        parts = finished ? kFinishedTaskFiles : kFailedTaskFiles;
    return std::make_unique<TaskDeletion>(z3i8zeService()->fileRemover(), parts, tellSpared(), tellRefused());
}

void DownloadTaskService::removeKeptDeleteFiles(const SqlRequest &write, const QList<TaskPtr> &removed)
{
    TaskDeletion::carryOut(z3i8zeService()->fileRemover(), write, removed, tellSpared());
}

TaskDeletion::Told DownloadTaskService::tellSpared()
{
    const QPointer<DownloadTaskService> self(this);
    return [self](const TaskFileRemover::Outcome &outcome) {
        if (self && (outcome.sparedVideos() || !outcome.filesSpared().isEmpty()))
            emit self->videosSpared(outcome.videosNotOwn(), outcome.videosNotKnown(), outcome.videosNotRemoved(),
                                  outcome.whyNotRemoved(), outcome.filesSpared(), outcome.videosChanged());
    };
}

TaskDeletion::Refused DownloadTaskService::tellRefused()
{
    const QPointer<DownloadTaskService> self(this);
    return [self](const QList<TaskPtr> &tasks, const QString &reason) {
        if (tasks.isEmpty())
            return;
        const TaskPtr &first = tasks.first();
        SqlQuery::critical(tasks.size() == 1
                               ? QStringLiteral("The store refused the delete of task `%1` (id %2), which stays: %3")
                                     .arg(first->fileName, first->id, reason)
                               : QStringLiteral("The store refused the delete of %1 tasks (`%2` first), which stay: %3")
                                     .arg(tasks.size())
                                     .arg(first->fileName, reason));
        if (self)
            emit self->deleteRefused(tasks, reason);
    };
}

void DownloadTaskService::readStoredTask(const TaskPtr &task, const QObject *context,
                                         std::function<void(const TaskPtr &)> done)
{
    if (!TaskSummary::isSummaryOf(*task)) {
        done(task);
        return;
    }
    sqlRequest(
        context, QStringLiteral("taskService"), QStringLiteral("findBy"),
        [task, done = std::move(done)](const QVariant &answer) {
            const TaskPtr stored = answer.value<TaskPtr>();
            done(stored ? stored : task);
        },
        {{QStringLiteral("id"), task->id}});
}

void DownloadTaskService::removeTmpFolder(const TaskPtr &task)
{
    z3i8zeService()->fileRemover()->remove({task}, TaskFileRemover::TmpFolder);
}

DownloadTaskService *downloadTaskService()
{
    static DownloadTaskService service;
    return &service;
}

} // namespace cadmora
