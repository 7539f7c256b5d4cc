#pragma once

#include "app/service/download_name_planner.h"
#include "app/store/entity/task.h"

#include <QObject>
#include <QQueue>
#include <QString>

namespace cadmora {

// Runs the restarts the user asks for (DownloadTaskService::restart) one
// after the other, in the order asked, a stored row's once its command has
// been read. What comes of each is told by signal; how it is shown is the
// asker's.
class RestartQueue : public QObject
{
    Q_OBJECT
public:
    explicit RestartQueue(QObject *parent = nullptr);

    // Queues the task's restart; false, and nothing queued, when the
    // downloader is missing.
    bool add(const TaskPtr &task);

signals:
    // One restart began as a new download (`started`), or did not:
    // `refusal` as Z3I8ZEService::startRun tells it, empty when the log
    // tells why. `renamedTo`: the name it began under, when not its own,
    // and `takenBy`, what took that.
    void restarted(bool started, const QString &refusal, const QString &renamedTo,
                   cadmora::DownloadNamePlanner::NameTaken takenBy);

private:
    void runNext();
    void start(const TaskPtr &task);

    QQueue<TaskPtr> m_queue;
    bool m_running = false;
};

} // namespace cadmora
