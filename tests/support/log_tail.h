#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Reads the entries a log file gained after this object was made: each entry
// starts with "yyyy-MM-dd hh:mm:ss - LEVEL - "; following lines (a trace)
// belong to the entry before them.
class LogTail
{
public:
    explicit LogTail(const QString &logFile);

    // Messages (first line included, without time and level) of the new
    // entries of `level` ("ERROR", "WARNING", ...), or of every level when empty.
    QStringList entries(const QString &level = QString()) const;
    // Starts over from the file's current end.
    void skip();

private:
    QString m_file;
    qint64 m_offset = 0;
};

} // namespace testsupport
