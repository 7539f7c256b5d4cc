#include "task_files.h"

#include "app/common/database/entity/task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cadmora {

bool isSafeChildName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool isDirectChild(const QString &folder, const QString &path)
{
    const QFileInfo entry(path);
    if (!isSafeChildName(entry.fileName()))
        return false;
    // The entry's own folder is resolved; the entry is judged as it stands.
    const QString parent = QFileInfo(entry.absolutePath()).canonicalFilePath();
    const QString expected = QFileInfo(folder).canonicalFilePath();
    return !parent.isEmpty() && parent == expected;
}

QString taskTemporaryFolder(const Task &task)
{
    if (!isSafeChildName(task.fileName))
        return QString();
    return QDir(QFileInfo(task.videoPath()).absolutePath()).filePath(task.fileName);
}

void removeChildFolder(const QString &parent, const QString &name)
{
    if (!isSafeChildName(name))
        return;
    const QString path = QDir(parent).filePath(name);
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || !isDirectChild(parent, path))
        return;
    QDir(path).removeRecursively();
}

void removeChildFile(const QString &folder, const QString &path)
{
    if (!isDirectChild(folder, path))
        return;
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return;
    QFile::remove(path);
}

} // namespace cadmora
