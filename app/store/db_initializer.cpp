#include "db_initializer.h"

#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/store/dao/sql_query.h"
#include "app/store/tables/task_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

namespace cadmora {

namespace {

constexpr int kSqliteHeaderSize = 100;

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
// looser one keeps working and is tightened. Answers why a missing file
// cannot be made, empty otherwise.
QString keepFileToOwner(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QString(); // opening reports it
    if (!info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(path))
            return file.errorString();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QString();
}

QString notValid()
{
    return QCoreApplication::translate("DBInitializer", "it is not a valid database file");
}

// SQLite's own words, but a damaged or foreign file in the user's.
QString openingReason(const QSqlError &error)
{
    // The primary result codes SQLITE_CORRUPT and SQLITE_NOTADB, also when
    // the driver reports an extended code.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    if (code == 11 || code == 26 || error.databaseText().isEmpty())
        return notValid();
    return SqlQuery::reasonOf(error);
}

// While it lives, SQLite does not wait for another program's lock on the
// connection: the start says nothing against the file for such a lock, and
// the window would wait for it.
class BusyWaitOff
{
public:
    explicit BusyWaitOff(const QSqlDatabase &db)
        : m_db(db)
    {
        QSqlQuery query(m_db);
        if (query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next())
            m_busyWaitMs = query.value(0).toInt();
        query.finish();
        query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    }
    ~BusyWaitOff()
    {
        if (m_busyWaitMs >= 0)
            QSqlQuery(m_db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_busyWaitMs));
    }
    BusyWaitOff(const BusyWaitOff &) = delete;
    BusyWaitOff &operator=(const BusyWaitOff &) = delete;

private:
    QSqlDatabase m_db;
    int m_busyWaitMs = -1;
};

// A store that opens and reads may still refuse every write (a read-only
// file, folder or medium), and so lose each task that ends. A write is made
// and taken back: the write lock alone would be granted on a read-only file.
// Another program's lock says nothing against the file.
QString refusesWrites(const QSqlDatabase &db)
{
    const BusyWaitOff noWait(db);
    QSqlQuery query(db);
    const bool begun = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const bool written = begun && query.exec(QStringLiteral("CREATE TABLE main.write_check(x)"));
    const QSqlError error = query.lastError();
    if (begun)
        query.exec(QStringLiteral("ROLLBACK"));
    if (written || SqlQuery::isBusy(error))
        return QString();
    return QCoreApplication::translate("DBInitializer", "it cannot be written (%1)")
        .arg(SqlQuery::reasonOf(error));
}

// A store copied or synced in part claims more pages in its header than the
// file holds. Read from the header rather than by a check of every page,
// which would read a long history whole at each start.
bool isCutShort(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // opening reports it
    const QByteArray header = file.read(kSqliteHeaderSize);
    if (header.size() < kSqliteHeaderSize || !header.startsWith(QByteArray("SQLite format 3", 16)))
        return false; // a new, empty file; or no database, which a statement tells
    // Pages a write-ahead log still holds are not in the file yet.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return false;
    const auto word = [&header](int at) { return qFromBigEndian<quint32>(header.constData() + at); };
    const quint32 pageSize = qFromBigEndian<quint16>(header.constData() + 16);
    const quint32 pages = word(28);
    // The page count holds only if written with the current change counter.
    if (pages == 0 || word(24) != word(92))
        return false;
    return file.size() < qint64(pages) * (pageSize == 1 ? 65536 : pageSize);
}

// Opens the file and makes it ready for tasks; answers why it cannot be,
// empty when it is. A file SQLite opens lazily may still be no database at
// all (random bytes, text): only a statement tells.
QString prepare(QSqlDatabase &db)
{
    const QString path = db.databaseName();
    if (QFileInfo(path).isDir())
        return QCoreApplication::translate("DBInitializer", "it is a folder");
    const QString notMade = keepFileToOwner(path);
    if (!notMade.isEmpty())
        return QCoreApplication::translate("DBInitializer", "it cannot be created (%1)").arg(notMade);
    if (isCutShort(path))
        return notValid();
    if (!db.open())
        return openingReason(db.lastError());
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return openingReason(query.lastError());
    }
    {
        // An index that another program's lock keeps off is left to a later
        // start; the tidy-up of the ownership is the store thread's.
        const BusyWaitOff noWait(db);
        if (!TaskService(db).createTable())
            return QCoreApplication::translate("DBInitializer", "its task table cannot be created");
    }
    return refusesWrites(db);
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

QString DBInitializer::STORE_FILE()
{
    return DB_PATH();
}

bool DBInitializer::init(QString *errorString)
{
    QSqlDatabase db = QSqlDatabase::contains(CONNECTION_NAME)
        ? QSqlDatabase::database(CONNECTION_NAME, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CONNECTION_NAME);
    db.setDatabaseName(STORE_FILE());
    const QString failure = prepare(db);
    if (!failure.isEmpty()) {
        logFailure();
        db.close();
        if (errorString)
            *errorString = failure;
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
