/*
 * Keeps the set of this program's keys in the kept file and brings the file to a wanted list, one
 * change at a time. bringUpToDate() and settle() both hold m_fileMutex while plan() works out what
 * to put and take out and apply() updates the file, then the set if that succeeded. read() only
 * loads the writes; its caller must pass them to taken() before they count as this program's
 * entries. m_stateMutex is let go before the file is touched, `wanted` is called or a signal is
 * emitted.
 */
#include "kept_writes_sync.h"

#include "app/store/dao/sql_query.h"
#include "app/store/kept_writes/kept_writes_file.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

namespace cadmora {

KeptWritesSync::KeptWritesSync(QObject *parent)
    : QObject(parent)
{
}

bool KeptWritesSync::isInFile(const QString &key) const
{
    QMutexLocker locker(&m_stateMutex);
    return m_inFile.contains(key);
}

bool KeptWritesSync::anyInFile() const
{
    QMutexLocker locker(&m_stateMutex);
    return !m_inFile.isEmpty();
}

bool KeptWritesSync::inFileDiffersFrom(const QList<KeptWrite> &wanted) const
{
    QMutexLocker locker(&m_stateMutex);
    // Only keys are compared. At equal sizes, and with no key twice in `wanted`, one missing key
    // is enough to tell the two apart: a and b wanted with a and c in the file differ by b.
    if (wanted.size() != m_inFile.size())
        return true;
    return std::any_of(wanted.cbegin(), wanted.cend(),
                       [this](const KeptWrite &write) { return !m_inFile.contains(write.key); });
}

QList<KeptWrite> KeptWritesSync::refusedAgain() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_refusedAgain;
}

void KeptWritesSync::keepRefusedAgain(const KeptWrite &write)
{
    QMutexLocker locker(&m_stateMutex);
    m_refusedAgain << write;
}

bool KeptWritesSync::forgetTrouble()
{
    QMutexLocker locker(&m_stateMutex);
    return std::exchange(m_troubleTold, false);
}

KeptWritesSync::Change KeptWritesSync::plan(const std::function<QList<KeptWrite>()> &wanted)
{
    // Only a change takes entries out, and none but this one runs now: what
    // comes in meanwhile is read from the file, and stays.
    QSet<QString> before;
    {
        QMutexLocker locker(&m_stateMutex);
        before = m_inFile;
    }
    Change change;
    // Called with m_stateMutex free, because the callbacks come back to isInFile() and
    // refusedAgain(), which lock it, and a QMutex cannot be locked twice by one thread.
    change.put = wanted();
    for (const KeptWrite &write : std::as_const(change.put))
        change.keys.insert(write.key);
    // With a and b in the file and b and c wanted, a is taken out. A key that taken() adds while
    // `wanted` runs is not in `before`, so it cannot be taken out.
    change.takeOut = before - change.keys;
    QMutexLocker locker(&m_stateMutex);
    // Looked up afresh, as entries may have come in since the copy. An empty set of keys counts as
    // contained, so wanting nothing does not by itself call for a change.
    change.allInFile = m_inFile.contains(change.keys);
    return change;
}

QString KeptWritesSync::apply(const Change &change, int lockWaitMs)
{
    QString aside;
    QString unreadable;
    // This may wait for another copy for up to `lockWaitMs`, so m_stateMutex is not held:
    // isInFile() must still answer threads that hold the queue's lock.
    const QString why = KeptWritesFile(m_path).update(change.put, change.takeOut, &aside, &unreadable, lockWaitMs);
    if (!aside.isEmpty()) {
        SqlQuery::critical(QStringLiteral("The kept writes in %1 could not be read (%2): the file was moved to %3")
                               .arg(m_path, unreadable, aside));
        emit keptWritesUnreadable(m_path, unreadable, aside);
    }
    // After a failure the set stays as it was, so the file still shows as out of date and the
    // change is tried again.
    if (why.isEmpty()) {
        QMutexLocker locker(&m_stateMutex);
        m_inFile.subtract(change.takeOut);
        m_inFile.unite(change.keys);
    }
    return why;
}

std::optional<QList<KeptWrite>> KeptWritesSync::read()
{
    const KeptWritesFile keptFile(m_path);
    QList<KeptWrite> writes;
    QString why;
    QString aside;
    QString notMoved;
    const KeptWritesFile::Load loaded = keptFile.loadOrSetAside(&writes, &why, &aside, &notMoved, kKeptFileLockWaitMs);
    // Said once while the other copy holds it, not at each read again.
    const bool waitTold = std::exchange(m_waitTold, loaded == KeptWritesFile::Load::Locked);
    // m_waitTold now says whether this read met the lock; any other outcome resets it, so a later
    // wait is told again.
    switch (loaded) {
    case KeptWritesFile::Load::Absent:
        return std::nullopt;
    case KeptWritesFile::Load::Locked: {
        // Nothing says the file is not whole: it stays, and is read once
        // the other copy lets go; the requests go on meanwhile.
        if (!waitTold)
            SqlQuery::note(QStringLiteral("The writes kept in %1 wait to be read: %2").arg(m_path, why));
        QMutexLocker locker(&m_stateMutex);
        // Each locked read starts the delay anew, and takeDueRead() hands out the next try once it
        // is over.
        m_readDue = QDeadlineTimer(kKeptFileRetryMs);
        return std::nullopt;
    }
    case KeptWritesFile::Load::Unreadable:
        if (!aside.isEmpty()) {
            SqlQuery::critical(QStringLiteral("The writes kept at the last quit in %1 cannot be read (%2): "
                                              "the file was moved to %3")
                                   .arg(m_path, why, aside));
        } else {
            // Never written over: a write to keep meets it again, and says so.
            SqlQuery::critical(QStringLiteral("The writes kept at the last quit in %1 cannot be read (%2), "
                                              "nor moved aside (%3): the file stays")
                                   .arg(m_path, why, notMoved));
        }
        // `aside` is empty when the file could not be moved, which is how a receiver can tell the
        // two cases apart.
        emit keptWritesUnreadable(m_path, why, aside);
        return std::nullopt;
    case KeptWritesFile::Load::Loaded:
        break;
    }
    SqlQuery::note(storingNote(writes));
    return writes;
}

QString KeptWritesSync::storingNote(const QList<KeptWrite> &writes) const
{
    // Of 5 writes with 2 marked atQuit, the last form is used: 2 at the last quit and 3 while the
    // store was locked. If all or none are marked, a shorter sentence does.
    const qsizetype atQuit = std::count_if(writes.cbegin(), writes.cend(), [](const KeptWrite &write) {
        return write.atQuit;
    });
    const QString count = writes.size() == 1 ? QStringLiteral("1 write") : QStringLiteral("%1 writes").arg(writes.size());
    if (atQuit == writes.size())
        return QStringLiteral("Storing the %1 kept at the last quit in %2").arg(count, m_path);
    const QString waited = QStringLiteral("while the store was locked, by a copy of the program that still runs or "
                                          "ended without its quit");
    if (atQuit == 0)
        return QStringLiteral("Storing the %1 kept in %2 %3").arg(count, m_path, waited);
    // The numbers are made strings so that one arg() call fills all the places; a percent sign in
    // the path is then not taken for a placeholder.
    return QStringLiteral("Storing the %1 kept in %2: %3 at the last quit, %4 %5")
        .arg(count, m_path, QString::number(atQuit), QString::number(writes.size() - atQuit), waited);
}

void KeptWritesSync::taken(const QList<KeptWrite> &writes)
{
    QMutexLocker locker(&m_stateMutex);
    m_readDue.reset();
    for (const KeptWrite &write : writes)
        m_inFile.insert(write.key);
}

std::optional<QDeadlineTimer> KeptWritesSync::readDue() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_readDue;
}

bool KeptWritesSync::takeDueRead()
{
    QMutexLocker locker(&m_stateMutex);
    // Tested and cleared under one lock, so a due read is handed to one caller only.
    if (!m_readDue || !m_readDue->hasExpired())
        return false;
    m_readDue.reset();
    return true;
}

void KeptWritesSync::bringUpToDate(const std::function<QList<KeptWrite>()> &wanted, int lockWaitMs,
                                   int ownChangeWaitMs)
{
    if (m_path.isEmpty())
        return;
    std::unique_lock<QMutex> fileLocker(m_fileMutex, std::defer_lock);
    // A caller ready to wait for another copy also waits, without limit, for this program's own
    // change. Otherwise it gives up after `ownChangeWaitMs`, at once if that is 0, and the file is
    // left as it is.
    if (lockWaitMs > 0)
        fileLocker.lock();
    else if (!fileLocker.try_lock_for(std::chrono::milliseconds(ownChangeWaitMs)))
        return;
    const Change change = plan(wanted);
    if (change.takeOut.isEmpty() && change.allInFile)
        return;
    const QString why = apply(change, lockWaitMs);
    // Only a write not kept puts a task at risk; an entry not taken out
    // finds its task stored at the next start.
    bool tell = false;
    {
        QMutexLocker locker(&m_stateMutex);
        if (why.isEmpty()) {
            m_fileTrouble.clear();
            // If trouble was told before, the signal goes out once more, now with an empty `why`:
            // the trouble is over.
            tell = std::exchange(m_troubleTold, false);
        } else {
            if (why != m_fileTrouble) {
                // Tried again at the next change; said once.
                m_fileTrouble = why;
                SqlQuery::critical(QStringLiteral("The waiting writes could not be kept in %1: %2").arg(m_path, why));
            }
            // The flag is set only if a wanted write is missing from the file, because the
            // exchange is not reached otherwise. A change that merely failed to take entries out
            // is logged but not signalled.
            tell = !m_inFile.contains(change.keys) && !std::exchange(m_troubleTold, true);
        }
    }
    if (tell)
        emit keptFileTrouble(m_path, why);
}

bool KeptWritesSync::settle(const std::function<QList<KeptWrite>()> &alsoKeep, QString *why, int lockWaitMs)
{
    QMutexLocker fileLocker(&m_fileMutex);
    // Planned before the path is checked, since the caller relies on `alsoKeep` having run even
    // when this answers false.
    Change change = plan([&] { return refusedAgain() + alsoKeep(); });
    // Unlike in bringUpToDate(), entries already in the file do not end it here: they are written
    // again to carry the atQuit mark.
    if (m_path.isEmpty() || (change.put.isEmpty() && change.takeOut.isEmpty()))
        return false;
    // What the next start reads was kept at a quit, not while it waited.
    for (KeptWrite &write : change.put)
        write.atQuit = true;
    *why = apply(change, lockWaitMs);
    return true;
}

} // namespace cadmora
