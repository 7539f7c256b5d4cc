/*
 * Serves database requests one at a time on a worker thread. sqlRequest() emits on a shared bus;
 * DatabaseThread checks the request on the emitting thread, copies its records and queues it;
 * run() takes the jobs in order, calls the service and emits the result as a SqlResponse, whose
 * invoke() passes it to the requester's slot. A job that carries a connection spec moves the
 * worker to another database, in its turn among the requests. A refused or failed request is
 * reported through errorOccurred and its slot gets no answer.
 */
#include "database.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>

namespace cadmora {

namespace {

// The requester keeps its records and may change them while the request
// waits: the worker gets copies taken now.
QVariant detachedRecords(const QVariant &value)
{
    // A null record stays null. The cast back from what copy() returns is unchecked, so copy() has
    // to yield an object of the record's own type.
    const auto copyOf = [](const auto &record) {
        return record ? std::static_pointer_cast<typename std::decay_t<decltype(record)>::element_type>(record->copy())
                      : record;
    };
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<TaskPtr>())
        return QVariant::fromValue(copyOf(value.value<TaskPtr>()));
    if (type == QMetaType::fromType<EntityPtr>())
        return QVariant::fromValue(copyOf(value.value<EntityPtr>()));
    if (type == QMetaType::fromType<QList<TaskPtr>>()) {
        QList<TaskPtr> copies;
        for (const TaskPtr &task : value.value<QList<TaskPtr>>())
            copies << copyOf(task);
        return QVariant::fromValue(copies);
    }
    if (type == QMetaType::fromType<QList<EntityPtr>>()) {
        QList<EntityPtr> copies;
        for (const EntityPtr &entity : value.value<QList<EntityPtr>>())
            copies << copyOf(entity);
        return QVariant::fromValue(copies);
    }
    // Lists are copied item by item, at any depth: a list of a task and the number 5 becomes a
    // list of the task's copy and 5. Values of other types pass through unchanged.
    if (type == QMetaType::fromType<QVariantList>()) {
        QVariantList copies;
        for (const QVariant &item : value.toList())
            copies << detachedRecords(item);
        return copies;
    }
    return value;
}

NamedParams detachedParams(const NamedParams &params)
{
    NamedParams copies;
    for (const NamedParams::Entry &entry : params)
        copies.insert(entry.first, detachedRecords(entry.second));
    return copies;
}

// Opens a worker's connection with the settings every connection gets; a
// failure is logged and leaves the connection closed.
void openWorkerConnection(QSqlDatabase &db)
{
    if (!db.open())
        qCritical().noquote() << "The database thread could not open its connection:" << db.lastError().text();
    else
        DBInitializer::tuneConnection(db);
}

} // namespace

// What it takes to open another connection to the same database: read on the
// thread that owns the given connection, used on the worker.
struct DatabaseConnectionSpec
{
    explicit DatabaseConnectionSpec(const QSqlDatabase &db)
        : valid(db.isValid())
        , driver(db.driverName())
        , databaseName(db.databaseName())
        , userName(db.userName())
        , password(db.password())
        , hostName(db.hostName())
        , connectOptions(db.connectOptions())
        , port(db.port())
    {
    }

    QSqlDatabase open(const QString &name) const
    {
        if (!valid)
            return QSqlDatabase();
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(databaseName);
        db.setUserName(userName);
        db.setPassword(password);
        db.setHostName(hostName);
        db.setConnectOptions(connectOptions);
        db.setPort(port);
        openWorkerConnection(db);
        return db;
    }

    bool valid;
    QString driver;
    QString databaseName;
    QString userName;
    QString password;
    QString hostName;
    QString connectOptions;
    int port;
};

SqlRequest::SqlRequest(QString service, QString method, SqlSlot slot, NamedParams params,
                       const QObject *context)
    : service(std::move(service))
    , method(std::move(method))
    , slot(std::move(slot))
    , params(std::move(params))
    , context(const_cast<QObject *>(context))
    , hasContext(context != nullptr)
{
}

SqlResponse::SqlResponse(QVariant data, SqlSlot slot, const QPointer<QObject> &context, bool hasContext)
    : data(std::move(data))
    , slot(std::move(slot))
    , context(context)
    , hasContext(hasContext)
{
}

// A cleared QPointer looks the same whether no context was given or the context has been
// destroyed; hasContext tells them apart. Without a context the slot runs, with a destroyed one it
// is skipped.
void SqlResponse::invoke() const
{
    if (!slot || (hasContext && !context))
        return;
    slot(data);
}

SqlSignalBus *sqlSignalBus()
{
    // Built once, on first use, and never deleted, so it stays valid for threads that still emit
    // during exit. The types are registered first because queued connections between threads need
    // them.
    static SqlSignalBus *const bus = [] {
        qRegisterMetaType<cadmora::SqlRequest>();
        qRegisterMetaType<cadmora::SqlResponse>();
        return new SqlSignalBus;
    }();
    return bus;
}

void sqlRequest(const QString &service, const QString &method, SqlSlot slot, NamedParams params)
{
    emit sqlSignalBus()->fetchDataSig(SqlRequest(service, method, std::move(slot), std::move(params)));
}

void sqlRequest(const QObject *context, const QString &service, const QString &method, SqlSlot slot,
                NamedParams params)
{
    emit sqlSignalBus()->fetchDataSig(
        SqlRequest(service, method, std::move(slot), std::move(params), context));
}

Database::Database(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
    , m_taskService(std::make_unique<TaskService>(db))
{
}

Database::~Database() = default;

ServiceBase *Database::service(const QString &name) const
{
    if (name == QLatin1String("taskService"))
        return m_taskService.get();
    return nullptr;
}

void Database::setDatabase(const QSqlDatabase &db)
{
    m_taskService->taskDao()->setDatabase(db);
    emit databaseChanged(db);
}

DatabaseThread::DatabaseThread(const QSqlDatabase &db, QObject *parent)
    : QThread(parent)
    , m_database(new Database(db, this))
    , m_source(db)
{
    // The direct connection runs onFetchData on the emitting thread, so the records are copied
    // before sqlRequest() returns and the caller may change its own at once.
    connect(sqlSignalBus(), &SqlSignalBus::fetchDataSig, this, &DatabaseThread::onFetchData,
            Qt::DirectConnection);
    // The worker serves through a registry of its own: a change of connection
    // reaches it in turn, after the requests made before it.
    connect(m_database, &Database::databaseChanged, this,
            [this](const QSqlDatabase &changed) {
                // The empty SqlRequest has no method, which tells run() that nobody awaits an
                // answer to this switch.
                enqueue(Job{SqlRequest(), std::make_shared<const DatabaseConnectionSpec>(changed)});
            },
            Qt::DirectConnection);
}

// Jobs already queued are still served before wait() returns, since run() leaves its loop only
// when the queue is empty. shutdown() is the way to bound that time.
DatabaseThread::~DatabaseThread()
{
    {
        QMutexLocker locker(&m_mutex);
        m_stopping = true;
        m_wakeUp.wakeAll();
    }
    wait();
}

void DatabaseThread::report(const QString &message)
{
    qCritical().noquote() << message;
    emit errorOccurred(message);
}

void DatabaseThread::onFetchData(const SqlRequest &request)
{
    ServiceBase *service = m_database->service(request.service);
    if (!service) {
        report(QStringLiteral("Database request refused: no service `%1`").arg(request.service));
        return;
    }
    // Service and operation are checked before queueing, so run() can use the service pointer
    // without testing it for null.
    if (!service->hasOperation(request.method)) {
        report(QStringLiteral("Database request refused: service `%1` has no operation `%2`")
                   .arg(request.service, request.method));
        return;
    }
    if (request.method == QLatin1String("setDatabase")) {
        // A connection belongs to the thread that opened it: the worker opens its own.
        const QSqlDatabase db = request.params.value(QStringLiteral("db")).value<QSqlDatabase>();
        // Re-points the service directly: Database::setDatabase would emit databaseChanged and
        // queue a second switch beside the one below, which carries the slot to answer.
        m_database->taskService()->setDatabase(db);
        SqlRequest answered = request;
        // Drops the requester's connection handle from the job; the worker needs only the spec.
        answered.params = NamedParams();
        enqueue(Job{std::move(answered), std::make_shared<const DatabaseConnectionSpec>(db)});
        return;
    }
    SqlRequest queued = request;
    queued.params = detachedParams(request.params);
    enqueue(Job{std::move(queued), nullptr});
}

// Refuses new requests and gives the worker timeoutMs to finish the queue. After that the waiting
// jobs are discarded, but the one in progress is still waited for, so the call can outlast the
// timeout. With one job running and four waiting at that point, the four are dropped and the
// result is false.
bool DatabaseThread::shutdown(int timeoutMs)
{
    {
        QMutexLocker locker(&m_mutex);
        m_stopping = true;
        m_wakeUp.wakeAll();
    }
    if (wait(QDeadlineTimer(timeoutMs)))
        return true;
    qsizetype dropped = 0;
    {
        QMutexLocker locker(&m_mutex);
        dropped = m_tasks.size();
        m_tasks.clear();
    }
    wait();
    if (dropped > 0)
        qCritical().noquote() << QStringLiteral("The database closed with %1 requests unserved").arg(dropped);
    return dropped == 0;
}

void DatabaseThread::enqueue(Job job)
{
    QMutexLocker locker(&m_mutex);
    if (m_stopping) {
        // Unlocked before reporting: a directly connected errorOccurred handler that makes another
        // request would come back here and block on the same mutex.
        locker.unlock();
        report(QStringLiteral("Database request refused: the database is closing"));
        return;
    }
    m_tasks.enqueue(std::move(job));
    // The thread starts with the first job, so a database that is never asked anything costs no
    // thread. m_started is guarded by the mutex, so two simultaneous requests cannot both start
    // it.
    if (!m_started) {
        m_started = true;
        start();
    }
    m_wakeUp.wakeOne();
}

void DatabaseThread::run()
{
    // A connection is tied to the thread that opened it, and so are the
    // queries made on it: the worker clones the given connection, opens the
    // clone here and serves through a registry of its own on it, so that no
    // query of the requester's connection is made or dropped on this thread.
    const QString sourceName = m_source.isValid() ? m_source.connectionName()
                                                  : QString::fromLatin1(QSqlDatabase::defaultConnection);
    // The object's address keeps the names of several workers apart, and each switch adds a
    // number: `main@worker-1a2b`, then `main@worker-1a2b-1`.
    const QString baseName = QStringLiteral("%1@worker-%2").arg(sourceName).arg(quintptr(this), 0, 16);
    QString workerName = baseName;
    int connections = 0;
    {
        QSqlDatabase db;
        if (QSqlDatabase::contains(sourceName)) {
            db = QSqlDatabase::cloneDatabase(sourceName, workerName);
            openWorkerConnection(db);
        }
        {
            Database worker(db);
            if (db.isOpen())
                worker.taskService()->createTable();

            for (;;) {
                Job job;
                {
                    QMutexLocker locker(&m_mutex);
                    // Tested in a loop because a wait can end without a job. A stop request alone
                    // does not end the work: the break below needs an empty queue.
                    while (m_tasks.isEmpty() && !m_stopping)
                        m_wakeUp.wait(&m_mutex);
                    if (m_tasks.isEmpty())
                        break;
                    job = m_tasks.dequeue();
                }
                const SqlRequest &request = job.request;
                if (job.connection) {
                    const QString name = QStringLiteral("%1-%2").arg(baseName).arg(++connections);
                    QSqlDatabase next = job.connection->open(name);
                    // The old connection's queries go with the re-pointing, before it closes.
                    worker.setDatabase(next);
                    db.close();
                    // removeDatabase() requires that no handle to the connection is left, so this
                    // one is let go first.
                    db = QSqlDatabase();
                    QSqlDatabase::removeDatabase(workerName);
                    db = next;
                    workerName = name;
                    if (!request.method.isEmpty())
                        emit sqlSignalBus()->dataFetched(
                            SqlResponse(QVariant(), request.slot, request.context, request.hasContext));
                    continue;
                }
                // An exception must not leave run(), as it would end the program; it is reported
                // and the loop goes on with the next job.
                try {
                    const QVariant result = worker.service(request.service)->call(request.method, request.params);
                    emit sqlSignalBus()->dataFetched(
                        SqlResponse(result, request.slot, request.context, request.hasContext));
                } catch (const std::exception &e) {
                    report(QStringLiteral("Database operation `%1.%2` failed: %3")
                               .arg(request.service, request.method, QString::fromUtf8(e.what())));
                } catch (...) {
                    report(QStringLiteral("Database operation `%1.%2` failed")
                               .arg(request.service, request.method));
                }
            }
            // The registry and its queries go before the connection closes.
        }
        db.close();
    }
    // Placed outside the block so that db, the last handle here, is already destroyed.
    QSqlDatabase::removeDatabase(workerName);
}

} // namespace cadmora
