/*
 * Collects the taskService add requests seen on the signal bus and answers them in arrival order
 * when told to; requests for other services or methods are left alone.
 */
#include "held_store_adds.h"

#include <utility>

namespace testsupport {

using cadmora::SqlRequest;
using cadmora::SqlResponse;

HeldStoreAdds::HeldStoreAdds()
{
    m_connection = QObject::connect(cadmora::sqlSignalBus(), &cadmora::SqlSignalBus::fetchDataSig,
                                    [this](const SqlRequest &r) {
                                        if (r.service == QLatin1String("taskService")
                                            && r.method == QLatin1String("add"))
                                            m_adds.append(r);
                                    });
}

HeldStoreAdds::~HeldStoreAdds()
{
    QObject::disconnect(m_connection);
}

int HeldStoreAdds::answerAll(bool stored)
{
    // The list is emptied before answering, so an add set off by an answer is held for the next
    // call and cannot disturb this loop.
    const QList<SqlRequest> adds = std::exchange(m_adds, {});
    for (const SqlRequest &add : adds)
        SqlResponse::to(add, stored, stored ? QString() : QStringLiteral("disk is full")).invoke();
    return int(adds.size());
}

} // namespace testsupport
