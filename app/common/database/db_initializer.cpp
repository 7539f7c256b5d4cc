#include "db_initializer.h"

#include "app/common/database/service/task_service.h"
#include "app/common/logger.h"
#include "app/common/setting.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace cadmora {

namespace {

void logFailure()
{
    try {
        Logger::get(QStringLiteral("database"))->error(QStringLiteral("Database connection failed"));
    } catch (const std::exception &e) {
        qCritical() << "Database connection failed (database log unavailable:" << e.what() << ")";
    }
}

// The stored commands hold keys, cookies and proxy passwords: the file is the
// owner's alone. A new file is made so before SQLite writes to it; an older,
// looser one keeps working and is tightened.
void keepFileToOwner(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return; // opening reports it
    if (!info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file SQLite opens lazily may still be no database at all (random bytes,
// text): only a statement tells.
bool isUsable(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return false;
    return query.value(0).toString() == QLatin1String("ok");
}

} // namespace

void DBInitializer::tuneConnection(const QSqlDatabase &db)
{
    // With write-ahead logging, NORMAL syncing still keeps every committed row
    // through a crash of the program, and a request costs no full sync. In
    // the other journal modes it would not be as safe: FULL stays.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next()
        && query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        query.finish();
        query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
}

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
    keepFileToOwner(CACHE_FILE());
    if (!db.open()) {
        logFailure();
        return false;
    }
    if (!isUsable(db) || !TaskService(db).createTable()) {
        logFailure();
        db.close();
        return false;
    }
    {
        // The journal mode is kept by the file; every later connection finds it.
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    tuneConnection(db);
    return true;
}

} // namespace cadmora
