#pragma once

#include "app/store/kept_writes/kept_write.h"
#include "app/store/kept_writes/kept_writes_file.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace cadmora {

// How long the worker waits for another copy's lock on the kept file when it
// reads or changes the file, and how soon it reads it again while that copy
// holds it (a change is tried again at the next turn of a write's pause).
inline constexpr int kKeptFileLockWaitMs = 100;
// How long the quit's start waits for a change of the kept file that this
// program's worker has under way: the worker's wait for another copy, and a
// write.
inline constexpr int kQuitKeepsWithinMs = kKeptFileLockWaitMs + 50;
inline constexpr int kKeptFileRetryMs = 500;

// This program's part of the file of kept writes (KeptWritesFile), which
// other copies of the program share: which of its entries are in the file,
// the kept writes the store refused again (kept on for the start after), the
// read of the file at the start and again while another copy holds its lock,
// and bringing the file up to date with what the program wants there, one
// change at a time. Usable from any thread; what it knows is guarded by a
// lock of its own, taken last (inside the queue's lock, QueueLock) and
// never held while it calls out. An entry read from the file while a change
// is under way stays in the file: what is wanted there was decided before.
class KeptWritesSync : public QObject
{
    Q_OBJECT

public:
    explicit KeptWritesSync(QObject *parent = nullptr);

    // Where the writes are kept; empty (at first): nowhere. Set before the
    // first request.
    void setPath(const QString &path) { m_path = path; }
    const QString &path() const { return m_path; }
    bool isOn() const { return !m_path.isEmpty(); }

    // Whether this program's entry of that key is in the file now, whether
    // any is, and whether they are other than `wanted`.
    bool isInFile(const QString &key) const;
    bool anyInFile() const;
    bool inFileDiffersFrom(const QList<KeptWrite> &wanted) const;
    // The writes read from the file that the store refused again, in their
    // order: they stay in the file for the start after.
    QList<KeptWrite> refusedAgain() const;
    // A write read from the file is refused again.
    void keepRefusedAgain(const KeptWrite &write);

    // Reads the file: the writes it holds, or nothing when there is none,
    // while another copy holds its lock (read again once readDue() is up) or
    // when it cannot be read (keptWritesUnreadable; moved aside if it can
    // be). The caller queues the writes, with taken().
    std::optional<QList<KeptWrite>> read();
    // The writes read are this program's entries now.
    void taken(const QList<KeptWrite> &writes);
    // When the file, held by another copy, is to be read again; nothing
    // when it is not.
    std::optional<QDeadlineTimer> readDue() const;
    // Whether that read is due now; it is then no longer.
    bool takeDueRead();

    // Brings this program's entries in the file to `wanted` (called without
    // this object's lock): a change only when the file holds other than
    // that, waiting for another copy's lock on the file up to `lockWaitMs`.
    // One that fails is said once in the log, and keptFileTrouble is said
    // while waiting writes are not in the file. With `lockWaitMs` 0 another
    // copy's lock is not waited for, and a change of this program under way
    // only up to `ownChangeWaitMs` (else the caller has it done later).
    void bringUpToDate(const std::function<QList<KeptWrite>()> &wanted,
                       int lockWaitMs = KeptWritesFile::kLockWaitMs, int ownChangeWaitMs = 0);
    // At the end: the file holds the writes kept again and `alsoKeep`
    // (called without this object's lock), each marked as left by this
    // quit, and none other of this program's entries. False when nothing was
    // to change; else true, with why it could not in `why` (empty once done).
    bool settle(const std::function<QList<KeptWrite>()> &alsoKeep, QString *why,
                int lockWaitMs = KeptWritesFile::kLockWaitMs);
    // Whether keptFileTrouble was said; from now on it is not, until the
    // file fails again.
    bool forgetTrouble();

signals:
    // As DatabaseThread's signals of the same names.
    void keptWritesUnreadable(const QString &path, const QString &why, const QString &aside);
    void keptFileTrouble(const QString &path, const QString &why);

private:
    // What the log says as the writes read are stored: those left by a quit
    // as kept at the last quit, the others as kept while the store was
    // locked.
    QString storingNote(const QList<KeptWrite> &writes) const;

    // A change of the file: what it puts, by key, and the entries of this
    // program it takes out.
    struct Change
    {
        QList<KeptWrite> put;
        QSet<QString> keys;
        QSet<QString> takeOut;
        // Every entry put is in the file already.
        bool allInFile = false;
    };
    // The change that brings the file to `wanted` (called without this
    // object's lock): what was read from the file while `wanted` decided is
    // not taken out. Under m_fileMutex.
    Change plan(const std::function<QList<KeptWrite>()> &wanted);
    // Makes the change, waiting for another copy's lock up to `lockWaitMs`;
    // a file that could not be read is told once set aside. Once through,
    // what it took out is no longer this program's in the file, what it put
    // is. Why it could not, empty once done. Under m_fileMutex.
    QString apply(const Change &change, int lockWaitMs);

    QString m_path;
    // One change of the file at a time, taken before any other lock.
    QMutex m_fileMutex;
    // Guards what follows.
    mutable QMutex m_stateMutex;
    // The keys of this program's entries in the file.
    QSet<QString> m_inFile;
    // Writes read from the file that the store refused again: kept on.
    QList<KeptWrite> m_refusedAgain;
    // Why the file could not be changed, last said in the log.
    QString m_fileTrouble;
    // Writes that wait are not in the file: keptFileTrouble said so.
    bool m_troubleTold = false;
    std::optional<QDeadlineTimer> m_readDue;
    // The last read found the file held by another copy, and said so; read
    // by the worker alone.
    bool m_waitTold = false;
};

} // namespace cadmora
