#pragma once

#include "app/common/platform/desktop_launcher.h"
#include "app/service/download_name_planner.h"
#include "app/service/files/task_deletion.h"
#include "app/service/files/task_file_remover.h"
#include "app/store/entity/task.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace cadmora {

// What the task page does to one task: run it again, reveal it, delete it
// (with or without its files) and finish a live recording.
class DownloadTaskService : public QObject
{
    Q_OBJECT
public:
    explicit DownloadTaskService(QObject *parent = nullptr);

    // Runs the task's stored command again as a new task, under the task's
    // name where what is of that name is its run's own (its temporary folder,
    // the video of a run that did not finish, by their marks), else under
    // another, which `renamedTo` is given (it is emptied otherwise), with
    // what took its own (`takenBy`). `refusal` as Z3I8ZEService::startRun
    // tells it.
    bool restart(const TaskPtr &task, QString *refusal = nullptr, QString *renamedTo = nullptr,
                    DownloadNamePlanner::NameTaken *takenBy = nullptr);
    // As cadmora::showInFolder for the task's video.
    bool showInFolder(const TaskPtr &task, OpenFailureHandler noOpener = {});
    // With `deleteFile`, the temporary folder goes once nothing of the
    // downloader runs any more (see removeTmpFolder), and with it what the
    // run made beside it under its name: the video and tracks a downloader
    // merges as it stops (TaskFileRemover::RunFiles); videosSpared tells of
    // the files of those names that were not known to be the run's. What is
    // born from the request on is the run's: the downloader is asked to end
    // once the file clock has passed it (a tick, a few milliseconds).
    // Without `deleteFile`, a recording (or a run that may be one) ends as a
    // stop does: what it saves as it ends stays where a stop leaves it.
    void removeDownloadingTask(const TaskPtr &task, bool deleteFile = true);

    // While one lives, the downloads deleted meanwhile (a selection, which
    // may hold hundreds) are one request, of one time: the file clock is
    // waited for once, not for each.
    class DeleteRequest
    {
    public:
        explicit DeleteRequest(DownloadTaskService *service);
        ~DeleteRequest();
        DeleteRequest(const DeleteRequest &) = delete;
        DeleteRequest &operator=(const DeleteRequest &) = delete;

    private:
        QPointer<DownloadTaskService> m_service;
    };
    // Ends the recording: its end is handled once the downloader has ended,
    // as a normal end of it; the temporary folder is removed only when that
    // end is a finished task whose video FFmpeg read
    // (Z3I8ZEService::whenSaved), once nothing of it runs (and the folder is
    // the task's own, see removeTmpFolder). False when no stop began (the
    // recording runs no more, or is stopping already).
    bool finishLiveRecordingTask(const TaskPtr &task);
    // Files go on the pool for blocking work (Z3I8ZEService::fileRemover),
    // once the store has dropped the record (TaskDeletion): only the video
    // the task saved (videosSpared tells of one that is not), and the folder of
    // a recording that still owns it (one cut short keeps there what its
    // video does not hold). A stored row's summary has its row read first,
    // for the marks.
    void removedSuccessTask(const TaskPtr &task, bool deleteFile = true);
    // With `deleteFile`, the temporary folder goes when the task owns it, and
    // the video its run left when it carries that file's mark (a download
    // ended by a quit); for a stored row's summary the row tells, read before
    // it is dropped.
    void removeFailedTask(const TaskPtr &task, bool deleteFile = true);
    // Many at once, as the two above one by one, with every record dropped in
    // one request (one transaction).
    void removeFinishedTasks(const QList<TaskPtr> &tasks, bool deleteFile = true);
    void removeFailedTasks(const QList<TaskPtr> &tasks, bool deleteFile = true);
    // A delete of finished (`finished`) or failed tasks to which more are
    // added while it lives, as the calls above make one; videosSpared tells
    // once, for all of it, and deleteRefused of each part the store refused.
    std::unique_ptr<TaskDeletion> deletion(bool finished, bool deleteFile);
    // A delete kept at another start or by another copy, with its removals,
    // has been stored here (DatabaseThread::keptWriteStored): its files go
    // now, as that delete would have removed them; videosSpared tells of those
    // that were no longer the task's own.
    void removeKeptDeleteFiles(const cadmora::SqlRequest &write, const QList<cadmora::TaskPtr> &removed);

    // Hands `done` the task with the fields a stored row's summary leaves out
    // (address, command, log file, folder ownership): at once when `task`
    // holds them, else once its row has been read by id; `task` itself when
    // the row is gone. Nothing once `context` is gone.
    void readStoredTask(const TaskPtr &task, const QObject *context, std::function<void(const TaskPtr &)> done);

    // Has the downloader's temporary folder of the task, <save folder>/<file
    // name>, removed: only when the task owns it (Task::ownsTmpFolder), it is
    // still the very folder the task's run ended with (Task::tmpFolderMark)
    // and no other download of this program works in it.
    void removeTmpFolder(const TaskPtr &task);

signals:
    // The store refused to delete these tasks, for `reason` in SQLite's words
    // (a full disk, a store made read-only): they are stored still, with
    // their files, and belong in their lists again.
    void deleteRefused(const QList<cadmora::TaskPtr> &tasks, const QString &reason);
    // The videos of these tasks (by file name) were spared at a delete with
    // their files: what is there is not the file the task saved, or cannot be
    // told to be, or could not be removed (`whyNotRemoved`: the system's words
    // for the first), or is that file with its time changed since
    // (`changed`); `filesSpared`, the names of the files named like what a
    // deleted download's run writes that stayed, not known to be its own.
    // Once for each delete, when it has ended, when it has some.
    void videosSpared(const QStringList &notOwn, const QStringList &notKnown, const QStringList &notRemoved,
                    const QString &whyNotRemoved, const QStringList &filesSpared, const QStringList &changed);

private:
    // Tells videosSpared of what a delete spared.
    TaskDeletion::Told tellSpared();
    // Tells deleteRefused of what the store kept, and the log.
    TaskDeletion::Refused tellRefused();
    // The time of the request to delete a running download, the file clock
    // past it (fileClockAfterTick): that of the DeleteRequest under way.
    qint64 deleteAsked();

    int m_deleteRequests = 0;
    std::optional<qint64> m_deleteAsked;
};

DownloadTaskService *downloadTaskService();

} // namespace cadmora
