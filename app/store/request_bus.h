#pragma once

// The request channel to the store thread: a request names an operation
// of a service and its parameters, and its answer comes back to the slot it
// gave, on the GUI thread.
#include "app/store/utils/named_params.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace cadmora {

// Receives the answer's data on the GUI thread.
using SqlSlot = std::function<void(const QVariant &)>;
// The same, with why the store refused the operation, in SQLite's own words
// (empty when it refused nothing).
using SqlReplySlot = std::function<void(const QVariant &data, const QString &storeError)>;

struct SqlRequest
{
    SqlRequest() = default;
    SqlRequest(QString service, QString method, SqlSlot slot = {}, NamedParams params = {},
               const QObject *context = nullptr);

    QString service;
    QString method;
    SqlSlot slot;
    // Called instead of `slot` when set.
    SqlReplySlot reply;
    NamedParams params;
    // What the requester keeps with a write for whoever stores it from the
    // kept file (KeptWritesFile), at a later start or in another copy: kept
    // and handed back whole (DatabaseThread::keptWriteStored), never read by
    // the store. Records go as the parameters' do.
    NamedParams carried;
    // When given, the slot is dropped once this object is gone.
    QPointer<QObject> context;
    bool hasContext = false;
};

struct SqlResponse
{
    SqlResponse() = default;
    SqlResponse(QVariant data, SqlSlot slot, const QPointer<QObject> &context = {}, bool hasContext = false);

    // The answer to `request`: its slot, reply and context.
    static SqlResponse to(const SqlRequest &request, const QVariant &data, const QString &storeError = QString());

    // Calls the slot with the data, unless there is none or its context died.
    void invoke() const;

    QVariant data;
    SqlSlot slot;
    SqlReplySlot reply;
    // Why the store refused the operation: SQLite's words, empty when it did not.
    QString storeError;
    QPointer<QObject> context;
    bool hasContext = false;
};

class SqlSignalBus : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void fetchDataSig(const cadmora::SqlRequest &request);
    void dataFetched(const cadmora::SqlResponse &response);
};

// The process-wide request channel; lives until the process ends.
SqlSignalBus *sqlSignalBus();

// Asks the store thread to run `method` of `service` with `params`; the
// answer later reaches `slot` on the GUI thread. Never waits.
void sqlRequest(const QString &service, const QString &method, SqlSlot slot = {}, NamedParams params = {});
// The same, with the slot tied to the lifetime of `context`.
void sqlRequest(const QObject *context, const QString &service, const QString &method, SqlSlot slot,
                NamedParams params = {});
// The same, for a requester that must know why the store refused a write;
// `carried` goes with the write if it is kept (SqlRequest::carried).
void sqlRequestWithError(const QObject *context, const QString &service, const QString &method, SqlReplySlot reply,
                         NamedParams params = {}, NamedParams carried = {});

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::SqlRequest)
Q_DECLARE_METATYPE(cadmora::SqlResponse)
