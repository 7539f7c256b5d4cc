#pragma once

#include "app/common/database/entity/task.h"

#include <QObject>

namespace cadmora {

// What the task page does to one task: run it again, reveal it, delete it
// (with or without its files) and finish a live recording.
class DownloadTaskService : public QObject
{
    Q_OBJECT
public:
    explicit DownloadTaskService(QObject *parent = nullptr);

    bool redownload(const TaskPtr &task);
    bool showInFolder(const TaskPtr &task);
    void removeDownloadingTask(const TaskPtr &task, bool deleteFile = true);
    // Ends the recording as a normal end of the downloader; the temporary
    // folder is removed only when that end is a finished task (and the
    // folder is the task's own, see _removeTmpFolder).
    void finishLiveRecordingTask(const TaskPtr &task);
    void removedSuccessTask(const TaskPtr &task, bool deleteFile = true);
    void removeFailedTask(const TaskPtr &task, bool deleteFile = true);

    // The downloader's temporary folder of the task, <save folder>/<file name>,
    // when the task's own run made it (Task::ownsTmpFolder).
    void _removeTmpFolder(const TaskPtr &task);
};

DownloadTaskService *downloadTaskService();

} // namespace cadmora
