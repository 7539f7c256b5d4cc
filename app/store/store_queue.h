#pragma once

#include "app/store/request_bus.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QWaitCondition>

#include <memory>
#include <optional>
#include <variant>

namespace cadmora {

struct StoreConnectionSettings;

// A request to serve. A write kept in the file of kept writes carries its key
// there.
struct RequestJob
{
    SqlRequest request;
    QString key;
    // Read from the kept file.
    bool fromFile = false;
    // Read from it after the start: the lists may have been read.
    bool late = false;
    // Whether the write can be kept: nothing until asked (KeptWritesPolicy).
    std::optional<bool> keepable;
};

// A change of the worker's connection; answered when it came as a request.
struct ConnectionJob
{
    SqlRequest request;
    std::shared_ptr<const StoreConnectionSettings> connection;
};

// The read of the kept file (DatabaseThread::keepWritesIn): nothing to serve
// nor to keep.
struct KeptFileReadJob
{
};

// A look for the deletes of the watched tasks (DeletesElsewhere): as little.
struct DeletesLookJob
{
};

using StoreJob = std::variant<RequestJob, ConnectionJob, KeptFileReadJob, DeletesLookJob>;

// The request of a job; an empty one for those that serve none.
const SqlRequest &requestOf(const StoreJob &job);

// How serving a job's request came out.
enum class Served
{
    // Answered, and not with a refusal: the store took it, or had what it
    // stores stored already.
    Through,
    // Answered as refused, with the store's reason.
    Refused,
    // The operation threw: told (errorOccurred), not answered.
    Failed,
    // A write from the kept file that the store refused again: kept on for
    // the start after.
    RefusedAgain,
    // The quit's time was up while the store was still busy.
    GivenUp,
};

// A job the quit's limit gave up, with why: a request (a change of
// connection is one that can never be kept).
using GivenUpJob = QPair<RequestJob, QString>;

// The store worker's jobs, in their order, with the one served and those
// given up.
struct StoreQueue
{
    // Taken through QueueLock, which says what it guards and how it is held.
    QMutex mutex;
    // Woken by each job that comes, and by a quit.
    QWaitCondition wakeUp;
    QQueue<StoreJob> jobs;
    // The job the worker serves, or null.
    StoreJob *serving = nullptr;
    // Requests given up at the quit's limit, for the end to keep or name.
    QList<GivenUpJob> givenUp;
};

} // namespace cadmora
