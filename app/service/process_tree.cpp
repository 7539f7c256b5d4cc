#include "process_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cadmora {

std::optional<ProcessEntry> processEntry(const QString &statPath)
{
    QFile stat(statPath);
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid pgrp session ... starttime": the name may hold
    // anything but the last ')'; the start time is the 22nd field.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() <= 19)
        return std::nullopt;
    ProcessEntry entry;
    entry.zombie = fields.at(0) == "Z" || fields.at(0) == "X";
    entry.parent = fields.at(1).toLongLong();
    entry.group = fields.at(2).toLongLong();
    entry.session = fields.at(3).toLongLong();
    entry.start = fields.at(19).toLongLong();
    return entry;
}

std::optional<ProcessEntry> processEntry(qint64 pid)
{
    return processEntry(QStringLiteral("/proc/%1/stat").arg(pid));
}

QList<qint64> childProcesses(qint64 pid, bool *listed)
{
    QList<qint64> children;
    const QDir threads(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &thread : threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(threads.filePath(thread + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly)) {
            // A thread that ended meanwhile lists nothing, and is no fault.
            if (listed && (file.exists() || QFileInfo::exists(threads.filePath(thread))))
                *listed = false;
            continue;
        }
        for (const QByteArray &child : file.readAll().split(' ')) {
            if (const qint64 id = child.trimmed().toLongLong(); id > 0)
                children.append(id);
        }
    }
    return children;
}

} // namespace cadmora
