#pragma once

#include "app/store/kept_writes/kept_write.h"
#include "app/store/request_bus.h"

#include <QList>
#include <QSet>
#include <QString>

namespace cadmora {

// The writes to the task store that waited for another program's lock, kept
// in a small file until a start stores them. Several copies of the program
// may share the file (two sessions on one data folder): each change reads
// what the file holds and writes it back under a lock on a file beside it,
// and takes out or puts in only its own entries. Task records go whole,
// field by field through the record's own field list, so that a field added
// to the record comes along; each value keeps its type. What the requester
// carries with a write (SqlRequest::carried) goes with it in the same form;
// an entry without it is as it was before there was any. Only writes are
// kept: an answer to a read would reach nobody.
class KeptWritesFile
{
public:
    // Locked: another copy holds the file's lock (or the lock cannot be
    // taken, why says), and nothing was read: the file may be whole.
    enum class Load { Absent, Loaded, Unreadable, Locked };

    // How long a change or a read waits for another copy's lock by default.
    static constexpr int kLockWaitMs = 3000;

    explicit KeptWritesFile(QString path);

    const QString &path() const { return m_path; }

    // Whether the request is a write of the task service (StoreWrites)
    // whose parameters can all be kept.
    static bool canKeep(const SqlRequest &request);
    // A key no other entry has.
    static QString newKey();

    // Under the lock: takes the entries of `takeOut` out of the file, puts
    // those of `put` in (one there already keeps its place, and is marked as
    // kept at a quit once one puts it so; the others go at the end in their
    // order) and writes the file back at once and
    // whole, readable by its owner alone; with no entry left the file goes.
    // What is at the path is replaced, never written through (a link stays
    // as it points). A file that cannot be read is first set aside (its new
    // name in `setAsideTo`, why it could not be read in `setAsideWhy`),
    // never written over. Answers why it could not, empty once done.
    QString update(const QList<KeptWrite> &put, const QSet<QString> &takeOut = {}, QString *setAsideTo = nullptr,
                   QString *setAsideWhy = nullptr, int lockWaitMs = kLockWaitMs) const;
    // The same for writes that are not in the file yet: each under a new key.
    QString keep(const QList<SqlRequest> &requests, QString *setAsideTo = nullptr) const;
    // Reads the entries of the file, under the lock: Absent when there is no
    // file; Unreadable, with why, when it cannot be read or holds anything
    // but writes of this kind (a link too; then nothing of it is given);
    // Locked, with why, when the lock was not had within `lockWaitMs`.
    Load load(QList<KeptWrite> *entries, QString *why = nullptr, int lockWaitMs = kLockWaitMs) const;
    Load load(QList<SqlRequest> *requests, QString *why = nullptr) const;
    // As load(), and a file that cannot be read is set aside under the same
    // lock (setAside), so that what another copy wrote in between is never
    // taken for it: its new name in `movedTo`, empty when it could not be
    // moved (why in `notMoved`).
    Load loadOrSetAside(QList<KeptWrite> *entries, QString *why, QString *movedTo, QString *notMoved,
                        int lockWaitMs = kLockWaitMs) const;
    // Moves the file aside under a name of its own, never over another file;
    // answers that name, empty (with why) when it could not be moved.
    QString setAside(QString *why = nullptr) const;

private:
    // Without the lock.
    Load read(QList<KeptWrite> *entries, QString *why) const;
    QString write(const QList<KeptWrite> &entries) const;
    QString moveAside(QString *why) const;

    QString m_path;
};

} // namespace cadmora
