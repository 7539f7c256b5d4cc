#include "task_files.h"

#include "app/common/database/entity/task.h"
#include "app/service/save_folder_rule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#endif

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
    // Named inside the very folder: no need to ask the disk (a long
    // history's removal asks for each of its files).
    const QString folderPath = QFileInfo(folder).absoluteFilePath();
    if (QDir::cleanPath(entry.absolutePath()) == QDir::cleanPath(folderPath) && QFileInfo(folderPath).isDir())
        return true;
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

QString ownVideoPath(const Task &task)
{
    const QFileInfo predicted(task.videoPath());
    return predicted.exists() || predicted.isSymLink() ? predicted.filePath() : task.availableVideoPath();
}

QString folderMark(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString mark;
#ifdef Q_OS_LINUX
    // Opened, so that every part of the mark is read off the same folder.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct statx st = {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &st) == 0 && S_ISDIR(st.stx_mode)) {
        int generation = 0;
        const bool hasGeneration = ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0;
        const bool hasBirth = st.stx_mask & STATX_BTIME;
        // The inode alone tells nothing: a freed number is handed out again
        // at once (shares, FUSE disks). The device is left out: its number
        // changes when a disk comes back under another name.
        if (hasGeneration || hasBirth)
            mark = QStringLiteral("%1:%2:%3")
                       .arg(quint64(st.stx_ino))
                       .arg(hasGeneration ? QString::number(quint32(generation)) : QStringLiteral("-"))
                       .arg(hasBirth ? QStringLiteral("%1.%2")
                                           .arg(qint64(st.stx_btime.tv_sec))
                                           .arg(quint32(st.stx_btime.tv_nsec))
                                     : QStringLiteral("-"));
    }
    ::close(fd);
#endif
    return mark;
}

QStringList entriesNamedLike(const QString &folder, const QString &name)
{
    return listNamesBeginningWith(folder, name).touchedBy(name);
}

bool removeMarkedChildFolder(const QString &parent, const QString &name, const QString &mark)
{
    if (mark.isEmpty() || !isSafeChildName(name))
        return false;
    const QString path = QDir(parent).filePath(name);
    if (folderMark(path) != mark || !isDirectChild(parent, path))
        return false;
    return QDir(path).removeRecursively();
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
