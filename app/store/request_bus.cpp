/*
 * Sends requests out as a signal on one shared bus and brings answers back through the callables
 * they carry. The request functions build a SqlRequest and emit it; SqlResponse::to() joins a
 * result to that request's callables and context, and invoke() delivers it.
 */
#include "request_bus.h"

#include <utility>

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

SqlResponse SqlResponse::to(const SqlRequest &request, const QVariant &data, const QString &storeError)
{
    SqlResponse response(data, request.slot, request.context, request.hasContext);
    response.reply = request.reply;
    response.storeError = storeError;
    return response;
}

void SqlResponse::invoke() const
{
    // A context that was given but has since been destroyed drops the answer. hasContext tells
    // this from a request made without one, whose pointer is null too but which is still answered.
    if (hasContext && !context)
        return;
    // `reply` goes first and also gets the store's error; a plain slot gets the data alone.
    if (reply)
        reply(data, storeError);
    else if (slot)
        slot(data);
}

SqlSignalBus *sqlSignalBus()
{
    // Made once, on first use, even if several threads ask together. The types are registered
    // before the bus can emit, as queued connections between threads need them.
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

void sqlRequestWithError(const QObject *context, const QString &service, const QString &method, SqlReplySlot reply,
                         NamedParams params, NamedParams carried)
{
    SqlRequest request(service, method, {}, std::move(params), context);
    request.reply = std::move(reply);
    request.carried = std::move(carried);
    emit sqlSignalBus()->fetchDataSig(request);
}

} // namespace cadmora
