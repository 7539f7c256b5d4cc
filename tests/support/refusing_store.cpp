/*
 * Answers each request on the signal bus, whatever its service or method, with an empty list of
 * task summaries and the given reason.
 */
#include "refusing_store.h"

#include "app/store/entity/task_summary.h"
#include "app/store/request_bus.h"

namespace testsupport {

using cadmora::SqlRequest;
using cadmora::SqlResponse;

RefusingStore::RefusingStore(const QString &reason)
{
    connect(cadmora::sqlSignalBus(), &cadmora::SqlSignalBus::fetchDataSig, this,
            [this, reason](const SqlRequest &request) {
                const SqlResponse answer
                    = SqlResponse::to(request, QVariant::fromValue(QList<cadmora::TaskSummary>()), reason);
                // With this object as context, an answer still queued when it is destroyed is
                // dropped.
                QMetaObject::invokeMethod(this, [answer] { answer.invoke(); }, Qt::QueuedConnection);
            });
}

} // namespace testsupport
