#pragma once

#include "app/store/request_bus.h"

#include <QList>
#include <QMetaObject>

namespace testsupport {

// Stands in for the store's thread: holds each request to add a task and
// answers it as stored or refused, as a store would.
class HeldStoreAdds
{
public:
    HeldStoreAdds();
    ~HeldStoreAdds();
    HeldStoreAdds(const HeldStoreAdds &) = delete;
    HeldStoreAdds &operator=(const HeldStoreAdds &) = delete;

    // Answers every request held, and forgets them.
    int answerAll(bool stored);

private:
    QMetaObject::Connection m_connection;
    QList<cadmora::SqlRequest> m_adds;
};

} // namespace testsupport
