/*
 * Answers "listSummaries" requests from the SQL signal bus with an empty list and leaves other
 * methods unanswered; the connection ends with the object.
 */
#include "empty_store.h"

#include "app/store/entity/task_summary.h"
#include "app/store/request_bus.h"

namespace testsupport {

using cadmora::SqlRequest;

EmptyStore::EmptyStore()
{
    connect(cadmora::sqlSignalBus(), &cadmora::SqlSignalBus::fetchDataSig, this, [](const SqlRequest &request) {
        if (request.method == QLatin1String("listSummaries"))
            cadmora::SqlResponse::to(request, QVariant::fromValue(QList<cadmora::TaskSummary>{})).invoke();
    });
}

} // namespace testsupport
