#include "database.h"

#include <QDebug>
#include <QSqlError>

#include <exception>

namespace cadmora {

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

void SqlResponse::invoke() const
{
    if (!slot || (hasContext && !context))
        return;
    slot(data);
}

SqlSignalBus *sqlSignalBus()
{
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
}

DatabaseThread::DatabaseThread(const QSqlDatabase &db, QObject *parent)
    : QThread(parent)
    , m_database(new Database(db, this))
    , m_source(db)
{
    connect(sqlSignalBus(), &SqlSignalBus::fetchDataSig, this, &DatabaseThread::onFetchData,
            Qt::DirectConnection);
}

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
    if (!service->hasOperation(request.method)) {
        report(QStringLiteral("Database request refused: service `%1` has no operation `%2`")
                   .arg(request.service, request.method));
        return;
    }
    QMutexLocker locker(&m_mutex);
    m_tasks.enqueue({service->operation(request.method), request});
    if (!m_started) {
        m_started = true;
        start();
    }
    m_wakeUp.wakeOne();
}

void DatabaseThread::run()
{
    // A connection is tied to the thread that opened it: the worker clones the
    // given one and opens the clone here.
    const QString sourceName = m_source.isValid() ? m_source.connectionName()
                                                  : QString::fromLatin1(QSqlDatabase::defaultConnection);
    const QString workerName = QStringLiteral("%1@worker-%2").arg(sourceName).arg(quintptr(this), 0, 16);
    {
        QSqlDatabase db;
        if (QSqlDatabase::contains(sourceName)) {
            db = QSqlDatabase::cloneDatabase(sourceName, workerName);
            if (!db.open())
                qCritical().noquote() << "The database thread could not open its connection:"
                                      << db.lastError().text();
        }
        m_database->setDatabase(db);
        if (db.isOpen())
            m_database->taskService()->createTable();

        for (;;) {
            Job job;
            {
                QMutexLocker locker(&m_mutex);
                while (m_tasks.isEmpty() && !m_stopping)
                    m_wakeUp.wait(&m_mutex);
                if (m_tasks.isEmpty())
                    break;
                job = m_tasks.dequeue();
            }
            try {
                const QVariant result = job.operation(job.request.params);
                emit sqlSignalBus()->dataFetched(
                    SqlResponse(result, job.request.slot, job.request.context, job.request.hasContext));
            } catch (const std::exception &e) {
                report(QStringLiteral("Database operation `%1.%2` failed: %3")
                           .arg(job.request.service, job.request.method, QString::fromUtf8(e.what())));
            } catch (...) {
                report(QStringLiteral("Database operation `%1.%2` failed")
                           .arg(job.request.service, job.request.method));
            }
        }
        // Drop every query on the worker's connection before closing it.
        m_database->setDatabase(m_source);
        db.close();
    }
    QSqlDatabase::removeDatabase(workerName);
}

} // namespace cadmora
