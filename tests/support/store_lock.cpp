/*
 * Takes SQLite's write lock, or a file lock, as a second program would. StoreLock does its
 * database work in hold() on its own thread, steered by two promises: one carries the answer to
 * taken(), the other tells the thread to let go. StoreWriter works on the calling thread instead
 * and can commit what was written on its connection.
 */
#include "store_lock.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testsupport {

StoreLock::StoreLock(const QString &path, bool exclusive)
    : m_path(path)
    , m_exclusive(exclusive)
    , m_thread([this] { hold(); })
{
}

StoreLock::~StoreLock()
{
    // Must come before the join: hold() waits for it and would otherwise never end.
    release();
    m_thread.join();
}

bool StoreLock::taken()
{
    return m_takenAnswer.get();
}

void StoreLock::release()
{
    // A promise can be set only once, and the destructor calls release() again after a test has.
    std::call_once(m_released, [this] { m_release.set_value(); });
}

void StoreLock::hold()
{
    const QString name = QStringLiteral("another program %1").arg(quintptr(this), 0, 16);
    {
        // Opened and used on this thread alone, as Qt's connections must be. The block ends the
        // handles to it before removeDatabase(), which expects none in use.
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

StoreWriter::StoreWriter(const QString &path)
    : m_name(QStringLiteral("another copy %1").arg(quintptr(this), 0, 16))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    m_held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
}

StoreWriter::~StoreWriter()
{
    release();
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool StoreWriter::commit(bool holdAgain)
{
    const QSqlDatabase db = QSqlDatabase::database(m_name, false);
    m_held = false;
    if (!QSqlQuery(db).exec(QStringLiteral("COMMIT")))
        return false;
    m_held = holdAgain && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    // With holdAgain false, false == false reports success; with it true and the lock not
    // regained, false == true reports failure.
    return m_held == holdAgain;
}

void StoreWriter::release()
{
    if (m_held)
        QSqlQuery(QSqlDatabase::database(m_name, false)).exec(QStringLiteral("ROLLBACK"));
    m_held = false;
}

KeptFileLock::KeptFileLock(const QString &keptPath)
{
    const QByteArray path = QFile::encodeName(keptPath + QStringLiteral(".lock"));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock held elsewhere is refused at once, not waited for; release() then closes the
    // descriptor, so taken() is false.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        release();
}

KeptFileLock::~KeptFileLock()
{
    release();
}

void KeptFileLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace testsupport
