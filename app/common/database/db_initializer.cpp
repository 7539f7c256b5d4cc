#include "db_initializer.h"

#include "app/common/database/service/task_service.h"
#include "app/common/logger.h"
#include "app/common/setting.h"

#include <QDebug>
#include <QSqlDatabase>

namespace cadmora {

QString DBInitializer::CACHE_FILE()
{
    return DB_PATH();
}

bool DBInitializer::init()
{
    QSqlDatabase db = QSqlDatabase::contains(CONNECTION_NAME)
        ? QSqlDatabase::database(CONNECTION_NAME, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CONNECTION_NAME);
    db.setDatabaseName(CACHE_FILE());
    if (!db.open()) {
        try {
            Logger::get(QStringLiteral("database"))->error(QStringLiteral("Database connection failed"));
        } catch (const std::exception &e) {
            qCritical() << "Database connection failed (database log unavailable:" << e.what() << ")";
        }
        return false;
    }
    TaskService(db).createTable();
    return true;
}

} // namespace cadmora
