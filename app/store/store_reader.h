#pragma once

#include "app/store/request_bus.h"
#include "app/store/writes_ahead.h"

#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QWaitCondition>

#include <memory>

namespace cadmora {

class Database;
struct StoreConnectionSettings;
class TaskService;

// Serves the task lists' reads, and the reads of one task by its id that a
// card's button asks (its log, a restart), that would otherwise wait behind
// this program's writes (one held up by another program's lock, above all),
// on a thread and a connection of its own: in a WAL store readers go on while
// another holds the write lock. Each read sees what is stored and, from its
// WritesAhead, the writes it went ahead of. A read the store refuses for a
// lock is tried again until it goes through; the wait is told at once. One
// refused for another reason is answered with no rows (no task) and SQLite's
// reason, and the next read opens the file anew. A read of a task dropped at
// a stop is named in the log.
class StoreReader : public QThread
{
    Q_OBJECT

public:
    struct Read
    {
        SqlRequest request;
        WritesAhead ahead;
        // The store the writes ahead go to.
        std::shared_ptr<const StoreConnectionSettings> connection;
    };

    explicit StoreReader(QObject *parent = nullptr);
    ~StoreReader() override;

    // Whether the request is one of the lists' reads ("listSummaries").
    static bool isListRead(const SqlRequest &request);
    // Whether the request reads one task by its id alone ("findBy").
    static bool isIdRead(const SqlRequest &request);
    // Whether the request is a read this reader serves ahead of `ahead`: a
    // list's, or a task's whose row the writes leave known.
    static bool goesAheadOf(const SqlRequest &request, const WritesAhead &ahead);

    // Queues the read; answered on sqlSignalBus like any other.
    void read(Read read);
    // Drops the reads still to come (at a quit nobody waits for them) and
    // ends, after the statement that runs.
    void stop();

signals:
    // A read waits for another program's lock (true), or no longer does.
    void readWaiting(bool waiting);

protected:
    void run() override;

private:
    // False when the reader is stopping.
    bool nextRead(Read &read);
    // True once answered; false when given up at a stop.
    bool serve(Database &reader, const Read &read);
    // The pause before a refused read is tried again (BusyRetry::forReads);
    // false at a stop.
    bool pause(int pauseMs);
    // The answer to a read of a task by id, from the stored row `stored` and
    // the writes ahead.
    static QVariant taskAhead(TaskService &service, const Read &read, const QVariant &stored);
    // A read of a task given up at a stop: its button's request is named.
    static void logDropped(const Read &read);

    QMutex m_mutex;
    QWaitCondition m_wakeUp;
    QQueue<Read> m_reads;
    bool m_started = false;
    bool m_stopping = false;
};

} // namespace cadmora
