#pragma once

#include "app/store/entity/task.h"
#include "app/store/request_bus.h"

#include <QLatin1String>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cadmora {

// One write of the task service, as the store's thread sees it: what it does
// to the stored tasks and which parameter names them (the service takes
// exactly these names: a record `task`, a list of records `users`, an id
// `id`, a list of ids `ids`).
struct StoreWrite
{
    enum class Effect {
        // Stores the tasks it holds; one whose delete is noted stays deleted
        // (TaskService).
        Add,
        // Changes the rows of the tasks it holds, whole.
        Change,
        // Changes one field (`field`) of the task of its id.
        ChangeField,
        // Deletes the tasks of its ids; the table of deleted ids notes them
        // (TaskDao), also those without a row.
        Delete,
        // Deletes every task, each noted as deleted.
        Clear,
    };
    enum class Names { Nothing, Task, Tasks, Id, Ids };

    QLatin1String method;
    Effect effect;
    Names names;

    // Whether the table of deleted ids notes what it deletes.
    bool notesDeleted() const { return effect == Effect::Delete || effect == Effect::Clear; }
};

// The table of the task store's writes: a new write of the task service is
// named here alone. Which requests are writes, what a kept entry holds
// (KeptWritesFile), what a list read served ahead of writes must see
// (WritesAhead) and which tasks a waiting write stores or touches (the
// store's thread) are all read from it.
class StoreWrites
{
public:
    static const QList<StoreWrite> &all();
    // The write the request is; nullptr for anything else (a read, another
    // service).
    static const StoreWrite *of(const SqlRequest &request);
    static bool isWrite(const SqlRequest &request) { return of(request) != nullptr; }

    // The task records it holds: one record when it is there, a list as
    // given.
    static QList<TaskPtr> records(const SqlRequest &request);
    // The ended tasks it stores: the records of an add.
    static QList<TaskPtr> storedTasks(const SqlRequest &request);
    // The ids of the tasks it writes; no value for every task (a clear, or
    // a request that is no write).
    static std::optional<QSet<QString>> touchedIds(const SqlRequest &request);
    // The ids it deletes, as the table of deleted ids notes them: empty when
    // it deletes nothing, no value for every stored task (a clear).
    static std::optional<QStringList> deletedIds(const SqlRequest &request);
    // The request without the tasks it stores that `isStored` names; no
    // value when none is left.
    static std::optional<SqlRequest> withoutTasks(SqlRequest request,
                                                  const std::function<bool(const TaskPtr &)> &isStored);
    // A request as the log names it: its operation and, for a task to
    // store, which task; for a delete, the id of its task or how many.
    static QString describe(const SqlRequest &request);
};

// The tasks some writes are about: their ids, or every task (a clear).
class TouchedTasks
{
public:
    void add(const SqlRequest &request);
    bool touches(const SqlRequest &request) const;

private:
    QSet<QString> m_ids;
    bool m_every = false;
};

} // namespace cadmora
