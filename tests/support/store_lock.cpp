#include "store_lock.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace testsupport {

StoreLock::StoreLock(const QString &path, bool exclusive)
    : m_path(path)
    , m_exclusive(exclusive)
    , m_thread([this] { hold(); })
{
}

StoreLock::~StoreLock()
{
    release();
    m_thread.join();
}

bool StoreLock::taken()
{
    return m_takenAnswer.get();
}

void StoreLock::release()
{
    std::call_once(m_released, [this] { m_release.set_value(); });
}

void StoreLock::hold()
{
    const QString name = QStringLiteral("another program %1").arg(quintptr(this), 0, 16);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        m_taken.set_value(db.open() && QSqlQuery(db).exec(m_exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                                 : QStringLiteral("BEGIN IMMEDIATE")));
        m_release.get_future().wait();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace testsupport
