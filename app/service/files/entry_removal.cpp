#include "entry_removal.h"

#include "app/common/platform/file_descriptor.h"
#include "app/service/files/opened_entry.h"
#include "app/service/names/folder_listing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace cadmora {

namespace {

#ifdef Q_OS_LINUX

// Whether `name` in `dir` is still the entry that `st` was read off. The
// kernel unlinks by name only: what is left is the moment between this check
// and the unlink, in which the name could still be given to another entry.
bool namesEntry(int dir, const char *name, const struct statx &st)
{
    struct stat now = {};
    return ::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == st.stx_ino
        && now.st_dev == makedev(st.stx_dev_major, st.stx_dev_minor);
}

// Whether the open folder that `st` describes lies on another mount than
// the device `device`: a disk or a bind mount of another folder inside.
bool isOtherMount(const struct statx &st, dev_t device)
{
    return makedev(st.stx_dev_major, st.stx_dev_minor) != device
        || (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT && st.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Removes everything beneath the open folder `fd` through it, never
// following a link and never into another mount; true when it is empty.
bool emptyFolder(int fd, dev_t device)
{
    // A folder not read to its end is not known to be emptied.
    const FolderEntries listed = listFolderEntries(fd);
    bool empty = listed.error == 0;
    for (const std::string &name : listed.names) {
        struct stat seen = {};
        if (::fstatat(fd, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0) {
            empty = empty && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(seen.st_mode)) {
            // A link goes as a link; a folder put in its place meanwhile is refused.
            if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT)
                empty = false;
            continue;
        }
        const FileDescriptor sub(opened_entry::open(fd, name.c_str(), true));
        struct statx st = {};
        if (!sub.isOpen() || ::statx(sub.get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO, &st) != 0
            || isOtherMount(st, device) || !emptyFolder(sub.get(), device) || !namesEntry(fd, name.c_str(), st)
            || ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
            empty = false;
    }
    return empty;
}
#endif

} // namespace

bool isSafeChildName(const QString &name)
{
    // A NUL ends the name the system is given: it would name another entry.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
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

Removal removeChildEntry(const QString &folder, const QString &name,
                         const std::function<bool(const EntryFacts &)> &isOwn, QString *failure)
{
    // An unsafe name names no entry of the folder.
    if (!isSafeChildName(name))
        return Removal::Absent;
#ifdef Q_OS_LINUX
    // Told in the system's words: a disk made read-only, a folder that cannot
    // be read, is no sign of another file.
    const auto failed = [failure](int error) {
        if (failure)
            *failure = qt_error_string(error);
        return Removal::Failed;
    };
    const FileDescriptor parent(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isOpen())
        return errno == ENOENT || errno == ENOTDIR ? Removal::Absent : failed(errno);
    const QByteArray entryName = QFile::encodeName(name);
    struct stat seen = {};
    if (::fstatat(parent.get(), entryName.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Removal::Absent : failed(errno);
    const bool isFolder = S_ISDIR(seen.st_mode);
    if (!isFolder && !S_ISREG(seen.st_mode))
        return Removal::Kept;
    const FileDescriptor entry(opened_entry::open(parent.get(), entryName.constData(), isFolder));
    if (!entry.isOpen()) {
        // Another kind of entry by now (a link, a folder, a pipe) is kept.
        if (errno == ENOENT)
            return Removal::Absent;
        return errno == ELOOP || errno == ENOTDIR || errno == ENXIO ? Removal::Kept : failed(errno);
    }
    struct statx st = {};
    if (::statx(entry.get(), "", AT_EMPTY_PATH, opened_entry::kFactsMask, &st) != 0)
        return failed(errno);
    if (!opened_entry::hasType(st, isFolder))
        return Removal::Kept;
    if (!isOwn(opened_entry::factsOf(entry.get(), st, isFolder)))
        return Removal::Kept;
    // What was checked is what goes: a link put in the folder's place now
    // leads nowhere, since its entries are reached through its descriptor.
    if (isFolder && !emptyFolder(entry.get(), makedev(st.stx_dev_major, st.stx_dev_minor)))
        return Removal::Kept;
    if (!namesEntry(parent.get(), entryName.constData(), st))
        return Removal::Kept;
    if (::unlinkat(parent.get(), entryName.constData(), isFolder ? AT_REMOVEDIR : 0) != 0)
        return isFolder || errno == ENOENT ? Removal::Kept : failed(errno);
    return Removal::Removed;
#else
    Q_UNUSED(folder)
    Q_UNUSED(isOwn)
    Q_UNUSED(failure)
    return Removal::Kept;
#endif
}

bool removeMarkedChildFolder(const QString &parent, const QString &name, const QString &mark)
{
    if (mark.isEmpty())
        return false;
    return removeChildEntry(parent, name, [&mark](const EntryFacts &facts) {
               return facts.isFolder && facts.mark == mark;
           }) == Removal::Removed;
}

bool replaceOwnFile(const QString &folder, const QString &name, const QString &target, const QString &mark)
{
    if (!isSafeChildName(name) || !isSafeChildName(target) || name == target || mark.isEmpty()
        || !isFileOfMark(QDir(folder).filePath(target), mark))
        return false;
#ifdef Q_OS_LINUX
    const FileDescriptor parent(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isOpen())
        return false;
    const QByteArray from = QFile::encodeName(name);
    const QByteArray to = QFile::encodeName(target);
    struct stat saved = {};
    if (::fstatat(parent.get(), from.constData(), &saved, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(saved.st_mode))
        return false;
    // Swapped, not renamed over: what was there is still a file of the
    // folder until it is known to be the one to go.
    if (::renameat2(parent.get(), from.constData(), parent.get(), to.constData(), RENAME_EXCHANGE) != 0)
        return false;
    const Removal removal = removeChildEntry(
        folder, name, [&mark](const EntryFacts &facts) { return !facts.isFolder && isFileOfMark(facts, mark); });
    if (removal == Removal::Removed)
        return true;
    ::renameat2(parent.get(), to.constData(), parent.get(), from.constData(), RENAME_EXCHANGE);
    return false;
#else
    Q_UNUSED(folder)
    return false;
#endif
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
