#pragma once

// The store's thread as the main window runs it: on the connection that
// DBInitializer::init() opened (call it first), its answers handed to their
// callers on the thread that made it. What a case needs before it stores
// tasks or runs downloads whose ends are stored.

#include "app/store/database.h"
#include "app/store/db_initializer.h"
#include "app/store/request_bus.h"

#include <QObject>
#include <QSqlDatabase>

#include <memory>

namespace testsupport {

class StoreThread
{
public:
    StoreThread()
        : m_thread(std::make_unique<cadmora::DatabaseThread>(
              QSqlDatabase::database(cadmora::DBInitializer::CONNECTION_NAME)))
    {
        QObject::connect(cadmora::sqlSignalBus(), &cadmora::SqlSignalBus::dataFetched, &m_answers,
                         [](const cadmora::SqlResponse &response) { response.invoke(); });
    }
    StoreThread(const StoreThread &) = delete;
    StoreThread &operator=(const StoreThread &) = delete;

    cadmora::DatabaseThread *thread() const { return m_thread.get(); }

private:
    // Ends after the thread, which serves what is queued as it ends.
    QObject m_answers;
    std::unique_ptr<cadmora::DatabaseThread> m_thread;
};

} // namespace testsupport
