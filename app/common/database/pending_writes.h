#pragma once

#include "app/common/database/database.h"

#include <QList>
#include <QString>

namespace cadmora {

// The writes to the task store that a quit left waiting (another program held
// the store's lock), kept in a small file until the next start stores them.
// Task records go whole, field by field through the record's own field list,
// so that a field added to the record comes along; each value keeps its type.
// Only writes are kept: an answer to a read would reach nobody.
class PendingWrites
{
public:
    enum class Load { Absent, Loaded, Unreadable };

    explicit PendingWrites(QString path);

    const QString &path() const { return m_path; }

    // Whether the request is a write of the task service whose parameters
    // can all be kept.
    static bool canKeep(const SqlRequest &request);

    // Replaces the file with these writes, at once and whole, readable by
    // its owner alone. Answers why it could not, empty once written.
    QString save(const QList<SqlRequest> &requests) const;
    // Reads the writes kept in the file: Absent when there is no file;
    // Unreadable, with why, when it cannot be read or holds anything but
    // writes of this kind (then nothing of it is given).
    Load load(QList<SqlRequest> *requests, QString *why = nullptr) const;
    // Moves the file aside under a name of its own, never over another file;
    // answers that name, empty (with why) when it could not be moved.
    QString setAside(QString *why = nullptr) const;
    // Removes the file; answers why it could not, empty once it is gone.
    QString remove() const;

private:
    QString m_path;
};

} // namespace cadmora
