#pragma once

#include "app/common/database/kept_write.h"

#include <QList>
#include <QString>

namespace cadmora {

class KeptWritesSync;

// A keepable write of the requests' queue, with its key in the kept file.
struct QueuedWrite
{
    QString key;
    SqlRequest request;
    // Read from the kept file.
    bool kept = false;
};

// The requests' queue as the kept file is decided from, taken under the
// queue's lock: of its keepable writes, those that may be wanted there.
struct KeptWritesView
{
    // Given up at the quit's limit: kept once the worker has ended, until
    // then left where they are.
    QList<QueuedWrite> givenUp;
    // The write served, then those queued, in their order.
    QList<QueuedWrite> waiting;
    // Every waiting write goes in the file (a lock was met, a quit began).
    bool keepAll = false;
};

// A request the quit's limit gave up, with why.
struct GivenUpWrite
{
    QueuedWrite write;
    QString why;
    // Whether it can be kept: writes are kept in a file, and this one can be.
    bool keepable = false;
};

// What this program keeps in the file of kept writes, decided from a view
// of the queue and what the file holds (KeptWritesSync): the writes read
// from it that have not gone through, those refused again, those in it that
// a quit gave up, and the waiting writes once they are kept; and, at the
// end, what the quit gave up, kept or named in the log.
class KeptWritesPolicy
{
public:
    explicit KeptWritesPolicy(KeptWritesSync &sync);

    // Whether the file can be out of date at all: it holds entries of this
    // program, or the waiting writes go there (`keepAll`). When not, the
    // queue need not be looked at.
    bool mayBeDue(bool keepAll) const;
    // What is wanted in the file, in its order.
    QList<KeptWrite> wanted(const KeptWritesView &view) const;
    // Whether the file holds other than that.
    bool isDue(const KeptWritesView &view) const;

    // At the end, once the worker is done: what was given up is kept in the
    // file (with the writes kept again), or named in the log with why; a
    // lock of another copy is waited for up to `lockWaitMs`.
    void settleGivenUp(QList<GivenUpWrite> givenUp, int lockWaitMs);

private:
    KeptWritesSync &m_sync;
};

} // namespace cadmora
