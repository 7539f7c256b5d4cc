#pragma once

#include "app/store/entity/task.h"
#include "app/store/kept_writes/kept_write.h"
#include "app/store/request_bus.h"
#include "app/store/store_queue.h"
#include "app/store/store_writes.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace cadmora {

class KeptWritesSync;
class TaskService;

// Serves the writes read from the kept file, each in its turn: the tasks
// stored already (by a start that ended before it could say so) are left
// out, a write of a task whose kept write was refused again waits behind
// it, one refused again is kept on for the start after, and what a stored
// one did is told to those who follow. Used by the store's worker alone.
class KeptWriteReplay : public QObject
{
    Q_OBJECT

public:
    // Serves `request` as the worker does, again while the store is busy,
    // with `beforeTry` before each try, and answers how it came out.
    using Serve = std::function<Served(const SqlRequest &request, const std::function<void()> &beforeTry)>;

    explicit KeptWriteReplay(KeptWritesSync &sync, QObject *parent = nullptr);

    // Serves `write` through `serveRequest` on `service`, the worker's;
    // `late`: read from the file after the start, when the lists may have
    // been read.
    void serve(TaskService &service, const KeptWrite &write, bool late, const Serve &serveRequest);

    // `request` without the tasks stored already; nothing when none is left.
    static std::optional<SqlRequest> withoutStoredTasks(TaskService &service, SqlRequest request);

signals:
    // As DatabaseThread's signals of the same names.
    void keptWriteStored(const cadmora::SqlRequest &write, const QList<cadmora::TaskPtr> &removed);
    void keptTasksStoredLater(const QList<cadmora::TaskPtr> &tasks);
    void keptTasksDeletedLater(const QStringList &ids);

private:
    // A kept write is stored: tells those who follow what it did.
    void tellStored(TaskService &service, const SqlRequest &request, bool late, const QList<TaskPtr> &removed);

    KeptWritesSync &m_sync;
    // The tasks of the kept writes refused again: their later writes wait behind them.
    TouchedTasks m_refusedAgain;
};

} // namespace cadmora
