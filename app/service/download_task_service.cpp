#include "download_task_service.h"

#include "app/common/database/database.h"
#include "app/common/utils.h"
#include "app/service/task_files.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"

#include <QFileInfo>

#include <stdexcept>

namespace cadmora {

DownloadTaskService::DownloadTaskService(QObject *parent)
    : QObject(parent)
{
}

bool DownloadTaskService::redownload(const TaskPtr &task)
{
    // Quote-aware, so that a value holding a blank stays one argument.
    return m3u8Service()->download(splitStoredCommand(task->command), nullptr, task);
}

bool DownloadTaskService::showInFolder(const TaskPtr &task, std::function<void()> noOpener)
{
    return cadmora::showInFolder(task->availableVideoPath(), std::move(noOpener));
}

void DownloadTaskService::removeDownloadingTask(const TaskPtr &task, bool deleteFile)
{
    m3u8Service()->terminateTask(task);
    if (deleteFile)
        _removeTmpFolder(task);
}

void DownloadTaskService::finishLiveRecordingTask(const TaskPtr &task)
{
    m3u8Service()->stopLiveTask(task);
    // Without a video the temporary folder holds the only copy of what was
    // recorded: it goes only when the stop ended as a finished task. The
    // stored task then owns no folder: one of that name later is not its.
    if (task->status == TaskStatus::SUCCESS && _removeTmpFolder(task))
        m3u8Service()->disownTmpFolder(task);
}

void DownloadTaskService::removedSuccessTask(const TaskPtr &task, bool deleteFile)
{
    sqlRequest(QStringLiteral("taskService"), QStringLiteral("removeById"), nullptr,
               {{QStringLiteral("id"), task->id}});
    if (deleteFile)
        _removeVideo(task);
}

void DownloadTaskService::removeFailedTask(const TaskPtr &task, bool deleteFile)
{
    if (deleteFile)
        _removeTmpFolders({task});
    sqlRequest(QStringLiteral("taskService"), QStringLiteral("removeById"), nullptr,
               {{QStringLiteral("id"), task->id}});
}

void DownloadTaskService::removeSuccessTasks(const QList<TaskPtr> &tasks, bool deleteFile)
{
    _removeTasks(tasks, deleteFile, &DownloadTaskService::_removeVideo);
}

void DownloadTaskService::removeFailedTasks(const QList<TaskPtr> &tasks, bool deleteFile)
{
    if (deleteFile)
        _removeTmpFolders(tasks);
    _removeRecords(tasks);
}

void DownloadTaskService::_removeTmpFolders(const QList<TaskPtr> &tasks)
{
    const auto remove = [this](const TaskPtr &task) {
        try {
            _removeTmpFolder(task);
        } catch (const std::invalid_argument &) {
            // Without a file name or folder there is no folder to name.
        }
    };
    QVariantList stored;
    for (const TaskPtr &task : tasks) {
        if (TaskSummary::isSummaryOf(*task))
            stored << task->id;
        else
            remove(task);
    }
    // Asked before the rows are dropped: requests are served in order. A row
    // that is gone already answers nothing, and its folder stays.
    if (!stored.isEmpty())
        sqlRequest(
            this, QStringLiteral("taskService"), QStringLiteral("listByIds"),
            [remove](const QVariant &answer) {
                for (const TaskPtr &task : answer.value<QList<TaskPtr>>())
                    remove(task);
            },
            {{QStringLiteral("ids"), stored}});
}

void DownloadTaskService::_removeTasks(const QList<TaskPtr> &tasks, bool deleteFile,
                                       void (DownloadTaskService::*removeFiles)(const TaskPtr &))
{
    _removeRecords(tasks);
    if (!deleteFile)
        return;
    for (const TaskPtr &task : tasks) {
        try {
            (this->*removeFiles)(task);
        } catch (const std::invalid_argument &) {
            // Without a file name or folder there are no files to name.
        }
    }
}

void DownloadTaskService::_removeRecords(const QList<TaskPtr> &tasks)
{
    QVariantList ids;
    ids.reserve(tasks.size());
    for (const TaskPtr &task : tasks)
        ids << task->id;
    if (!ids.isEmpty())
        sqlRequest(QStringLiteral("taskService"), QStringLiteral("removeBatch"), nullptr,
                   {{QStringLiteral("ids"), ids}});
}

void DownloadTaskService::_removeVideo(const TaskPtr &task)
{
    const QString video = task->availableVideoPath();
    removeChildFile(task->saveFolder, video);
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

bool DownloadTaskService::_removeTmpFolder(const TaskPtr &task)
{
    // A folder that was there before the downloader started may be the
    // user's own (their Documents, for a download named so): it stays.
    if (!task->ownsTmpFolder)
        return false;
    // An empty, "." or ".." name would point at the save folder or above it:
    // such a task has no temporary folder.
    const QString folder = taskTemporaryFolder(*task);
    if (folder.isEmpty())
        return false;
    // Another download of this program works in it (a re-run that carries
    // on in it): it stays.
    if (m3u8Service()->isNameInUse(task->saveFolder, task->fileName, task))
        return false;
    removeChildFolder(QFileInfo(folder).path(), task->fileName);
    const bool removed = !QFileInfo::exists(folder);
    if (removed)
        task->ownsTmpFolder = false;
    return removed;
}

DownloadTaskService *downloadTaskService()
{
    static DownloadTaskService service;
    return &service;
}

} // namespace cadmora
