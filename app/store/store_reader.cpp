/*
 * Runs a thread that takes reads from a queue one at a time, serves each on its own connection and
 * sends the answer over the bus. read() and stop() share the queue and the stop flag with that
 * thread under m_mutex; nextRead() and pause() sleep on the same condition, so a stop wakes the
 * thread from either. run() keeps the connection from one read to the next and hands each read to
 * serve(), which retries while the store is busy and works the writes ahead into the result.
 */
#include "store_reader.h"

#include "app/store/busy_retry.h"
#include "app/store/connection_settings.h"
#include "app/store/dao/sql_query.h"
#include "app/store/database.h"
#include "app/store/store_writes.h"
#include "app/store/worker_connection.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <exception>

namespace cadmora {

StoreReader::StoreReader(QObject *parent)
    : QThread(parent)
{
}

StoreReader::~StoreReader()
{
    // run() uses this object's members, and destroying a QThread that still runs aborts the
    // program, so the thread is ended first.
    stop();
}

bool StoreReader::isListRead(const SqlRequest &request)
{
    return request.service == QLatin1String("taskService") && request.method == QLatin1String("listSummaries");
}

bool StoreReader::isIdRead(const SqlRequest &request)
{
    // A further condition could rule the row out, which the ids of the writes ahead cannot tell,
    // so `id` must be the only parameter.
    return request.service == QLatin1String("taskService") && request.method == QLatin1String("findBy")
        && request.params.size() == 1 && request.params.contains(QStringLiteral("id"));
}

bool StoreReader::goesAheadOf(const SqlRequest &request, const WritesAhead &ahead)
{
    if (isListRead(request))
        return true;
    return isIdRead(request)
        && ahead.rowOf(request.params.value(QStringLiteral("id")).toString()) != WritesAhead::Row::NotKnown;
}

void StoreReader::logDropped(const Read &read)
{
    if (isIdRead(read.request))
        SqlQuery::critical(QStringLiteral("Database request dropped at quit: `%1.%2` of task id %3, the quit came "
                                          "before the store let it be read")
                               .arg(read.request.service, read.request.method,
                                    read.request.params.value(QStringLiteral("id")).toString()));
}

void StoreReader::read(Read read)
{
    QMutexLocker locker(&m_mutex);
    if (m_stopping)
        return;
    m_reads.enqueue(std::move(read));
    // The thread starts with the first read, so a program that never sends one has no extra
    // thread.
    if (!m_started) {
        m_started = true;
        start();
    }
    m_wakeUp.wakeOne();
}

void StoreReader::stop()
{
    {
        QMutexLocker locker(&m_mutex);
        m_stopping = true;
        for (const Read &dropped : std::as_const(m_reads))
            logDropped(dropped);
        m_reads.clear();
        m_wakeUp.wakeAll();
    }
    // The lock is released by now: the thread needs it in nextRead() or pause() to see m_stopping,
    // and waiting here while holding it would deadlock. For a thread never started, wait() returns
    // at once.
    wait();
}

bool StoreReader::nextRead(Read &read)
{
    QMutexLocker locker(&m_mutex);
    // Tested in a loop, since a wake alone does not prove that a read has come. The queue is
    // looked at before sleeping, so a read queued during serve() is found without a new wake.
    while (m_reads.isEmpty() && !m_stopping)
        m_wakeUp.wait(&m_mutex);
    if (m_stopping)
        return false;
    read = m_reads.dequeue();
    return true;
}

void StoreReader::run()
{
    // Made inside run() because a Qt SQL connection may be used only in the thread that created
    // it. The object's address in the name keeps two readers' connections apart.
    WorkerConnection connection(QStringLiteral("reader-%1").arg(quintptr(this), 0, 16),
                                BusyRetry::forReads().busyWaitMs());
    // Compared by address, so another settings object switches the connection even if its contents
    // are equal. Holding it shared keeps that address from being reused by a newer one.
    std::shared_ptr<const StoreConnectionSettings> opened;
    std::unique_ptr<Database> reader;
    Read read;
    bool failed = false;
    while (nextRead(read)) {
        // After a read that failed (a damaged file, a disk gone) the next
        // has a connection anew: the file may have been mended meanwhile.
        if (read.connection != opened || failed) {
            opened = read.connection;
            // The registry and its queries go before the connection closes.
            connection.switchTo(opened.get(),
                                [&reader](const QSqlDatabase &db) { reader = std::make_unique<Database>(db); });
        }
        if (!serve(*reader, read)) {
            logDropped(read);
            break;
        }
        const QSqlError refusal = reader->taskService()->storeError();
        failed = refusal.isValid() && !SqlQuery::isBusy(refusal);
    }
    reader.reset();
}

bool StoreReader::serve(Database &reader, const Read &read)
{
    TaskService *service = reader.taskService();
    const SqlRequest &request = read.request;
    const bool listRead = isListRead(request);
    const int limit = request.params.value(QStringLiteral("limit")).toInt();
    NamedParams params = request.params;
    // The store is asked for more rows than the page holds (a limit of 50 with 3 extra asks for
    // 53), to make up for rows the writes ahead take out. apply() is still given the original
    // limit.
    if (listRead)
        params.insert(QStringLiteral("limit"), limit + read.ahead.extraRows());
    BusyRetry retry = BusyRetry::forReads();
    bool told = false;
    QElapsedTimer waited;
    waited.start();
    // The store's words for the lock: SQLite's, or those of the peek at it.
    QString lockReason;
    // Told once the wait is over, in one entry of the log.
    const auto endWait = [&](const QString &end) {
        // Keeps readWaiting in pairs: true is emitted once, at the first pause, so a read that
        // never paused must not emit false.
        if (!told)
            return;
        SqlQuery::warn(retry.waitEntry(StoreWrites::describe(request), waited.elapsed(), lockReason, end));
        emit readWaiting(false);
    };
    // False at a stop.
    const auto waitForStore = [&] {
        if (!told) {
            told = true;
            emit readWaiting(true);
        }
        const bool goOn = pause(retry.pauseMs());
        retry.paused(false);
        return goOn;
    };
    // Each round peeks at the schema and then runs the operation. A busy store at either step
    // pauses and starts the round again; an answer, an exception or a stop ends the loop.
    for (;;) {
        // A statement made while the store is held cannot read the schema,
        // and then fails for its parameters, not for the lock.
        QSqlQuery peek(service->taskDao()->getDatabase());
        if (!peek.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && SqlQuery::isBusy(peek.lastError())) {
            lockReason = SqlQuery::reasonOf(peek.lastError());
            peek.finish();
            if (!waitForStore()) {
                endWait(QStringLiteral("the reads stopped"));
                return false;
            }
            continue;
        }
        // A SELECT left active would hold its read transaction open, and the operation would see
        // the store as it was at the peek. A peek that failed for a reason other than a lock also
        // gets here, and the operation runs all the same.
        peek.finish();
        QVariant result;
        try {
            result = service->call(request.method, params);
        } catch (const std::exception &e) {
            SqlQuery::critical(QStringLiteral("Database operation `%1.%2` failed: %3")
                                   .arg(request.service, request.method, QString::fromUtf8(e.what())));
            endWait(QStringLiteral("it failed"));
            // True lets run() go on to the next read: an operation that threw is logged, neither
            // answered nor tried again.
            return true;
        }
        const QSqlError refusal = service->storeError();
        if (!SqlQuery::isBusy(refusal)) {
            // A read that failed is answered as failed, with nothing of the
            // writes ahead either: the page would look whole.
            const QString reason = SqlQuery::reasonOf(refusal);
            QVariant answer;
            // After a refusal a read of one task is answered with an invalid QVariant, but a list
            // read still with a list, an empty one, so its slot can convert the data as usual.
            if (!listRead) {
                if (reason.isEmpty())
                    answer = taskAhead(*service, read, result);
            } else {
                answer = QVariant::fromValue(
                    !reason.isEmpty()
                        ? QList<TaskSummary>()
                        : read.ahead.apply(result.value<QList<TaskSummary>>(),
                                           request.params.value(QStringLiteral("status")).toInt(), limit,
                                           TaskService::summaryCursor(request.params.value(QStringLiteral("after")))));
            }
            emit sqlSignalBus()->dataFetched(SqlResponse::to(request, answer, reason));
            endWait(reason.isEmpty() ? QStringLiteral("it was read") : QStringLiteral("it was refused: ") + reason);
            return true;
        }
        lockReason = SqlQuery::reasonOf(refusal);
        if (!waitForStore()) {
            endWait(QStringLiteral("the reads stopped"));
            return false;
        }
    }
}

QVariant StoreReader::taskAhead(TaskService &service, const Read &read, const QVariant &stored)
{
    const QString id = read.request.params.value(QStringLiteral("id")).toString();
    switch (read.ahead.rowOf(id)) {
    case WritesAhead::Row::Removed:
        return QVariant();
    case WritesAhead::Row::Written:
        // A task stored already keeps its row: its add would store nothing,
        // as it would after the task's delete.
        if (stored.value<TaskPtr>() || service.taskDao()->isDeleted(id).value_or(false))
            return stored;
        // Reached when no row is stored and no delete is known; an isDeleted() without a value
        // counts as not deleted. The receiver gets a copy, so its changes do not reach the record
        // still waiting to be written.
        return QVariant::fromValue(std::static_pointer_cast<Task>(read.ahead.written(id)->copy()));
    case WritesAhead::Row::AsStored:
    case WritesAhead::Row::NotKnown:
        break;
    }
    return stored;
}

bool StoreReader::pause(int pauseMs)
{
    QMutexLocker locker(&m_mutex);
    // The deadline is fixed before the loop because read() wakes this condition too: a read that
    // comes 20 ms into a 100 ms pause leaves the other 80 ms to wait.
    const QDeadlineTimer until(pauseMs);
    while (!m_stopping && !until.hasExpired())
        m_wakeUp.wait(&m_mutex, until);
    return !m_stopping;
}

} // namespace cadmora
