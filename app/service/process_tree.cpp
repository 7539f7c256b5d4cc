#include "process_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cadmora {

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
