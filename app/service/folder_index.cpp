#include "folder_index.h"

#include "app/service/task_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace cadmora {

#ifdef Q_OS_LINUX

namespace {

constexpr uint32_t kNotices =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct Folder
{
    QByteArray path;
    int watch = -1;
    dev_t device = 0;
    ino_t inode = 0;
    // Sorted by byte, so that the names beginning alike stand together; a
    // tree, as a deleted history's videos come as many thousand notices.
    std::set<std::string> names;
    quint64 lastUse = 0;
};

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether the folder lies on a disk of this machine whose names keep their
// case. A share's notices tell only of changes made on this machine, and a
// file system that ignores case needs names compared without it: those are
// listed at each question instead.
bool isLocalAndCaseKeeping(const char *path)
{
    struct statfs fs = {};
    if (::statfs(path, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53: // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0x3153464A: // jfs
    case 0x52654973: // reiserfs
    case 0xCA451A4E: // bcachefs
    case 0x3434: // nilfs2
        return true;
    default:
        return false;
    }
}

} // namespace

struct FolderIndex::Private
{
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::vector<Folder> folders;
    quint64 clock = 0;

    ~Private()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // The folder's entry kept current, or nullptr when it cannot be kept by notices.
    Folder *current(const QByteArray &path);
    // Takes in every notice queued so far.
    void drain();
    Folder *byWatch(int watch)
    {
        const auto it = std::find_if(folders.begin(), folders.end(), [watch](const Folder &f) { return f.watch == watch; });
        return it == folders.end() ? nullptr : &*it;
    }
    void drop(const Folder *folder, bool unwatch)
    {
        const auto it = std::find_if(folders.begin(), folders.end(), [folder](const Folder &f) { return &f == folder; });
        if (it == folders.end())
            return;
        if (unwatch)
            ::inotify_rm_watch(fd, it->watch);
        folders.erase(it);
    }
};

void FolderIndex::Private::drain()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(fd, buffer, sizeof buffer);
        if (length <= 0)
            return;
        for (const char *p = buffer; p < buffer + length;) {
            const auto *notice = reinterpret_cast<const inotify_event *>(p);
            p += sizeof(inotify_event) + notice->len;
            // Notices were lost: no folder's names can be trusted now.
            if (notice->mask & IN_Q_OVERFLOW) {
                while (!folders.empty())
                    drop(&folders.front(), true);
                continue;
            }
            Folder *folder = byWatch(notice->wd);
            if (!folder)
                continue;
            if (notice->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                drop(folder, !(notice->mask & IN_IGNORED));
                continue;
            }
            if (notice->len == 0)
                continue;
            const std::string name(notice->name);
            if (notice->mask & (IN_CREATE | IN_MOVED_TO))
                folder->names.insert(name);
            else if (notice->mask & (IN_DELETE | IN_MOVED_FROM))
                folder->names.erase(name);
        }
    }
}

Folder *FolderIndex::Private::current(const QByteArray &path)
{
    if (fd < 0)
        return nullptr;
    drain();
    struct stat st = {};
    const bool isFolder = ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    const auto known = std::find_if(folders.begin(), folders.end(), [&path](const Folder &f) { return f.path == path; });
    if (known != folders.end()) {
        // The path may lead to another folder by now (a link changed, a
        // folder above it renamed): the notices are the old one's.
        if (isFolder && known->device == st.st_dev && known->inode == st.st_ino) {
            known->lastUse = ++clock;
            return &*known;
        }
        drop(&*known, true);
    }
    if (!isFolder || !isLocalAndCaseKeeping(path.constData()))
        return nullptr;

    const int watch = ::inotify_add_watch(fd, path.constData(), kNotices);
    if (watch < 0)
        return nullptr;
    // Another path to a folder kept already: its names serve this one too.
    if (Folder *same = byWatch(watch)) {
        same->path = path;
        same->device = st.st_dev;
        same->inode = st.st_ino;
        same->lastUse = ++clock;
        return same;
    }
    if (int(folders.size()) >= kMaxFolders) {
        const auto oldest = std::min_element(folders.begin(), folders.end(),
                                             [](const Folder &a, const Folder &b) { return a.lastUse < b.lastUse; });
        drop(&*oldest, true);
    }
    // Listed after the watch began: whatever changes meanwhile comes as a
    // notice too, and the notices, taken in after the listing, settle it.
    Folder folder;
    folder.path = path;
    folder.watch = watch;
    folder.device = st.st_dev;
    folder.inode = st.st_ino;
    folder.lastUse = ++clock;
    DIR *dir = ::opendir(path.constData());
    if (!dir) {
        ::inotify_rm_watch(fd, watch);
        return nullptr;
    }
    std::vector<std::string> listed;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            listed.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // Sorted first: the tree is then built in one pass.
    std::sort(listed.begin(), listed.end());
    folder.names = std::set<std::string>(std::make_move_iterator(listed.begin()),
                                         std::make_move_iterator(listed.end()));
    folders.push_back(std::move(folder));
    return &folders.back();
}

FolderIndex::FolderIndex()
    : d(std::make_unique<Private>())
{
}

FolderIndex::~FolderIndex() = default;

QStringList FolderIndex::entriesNamedLike(const QString &folder, const QString &name)
{
    const QString absolute = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    Folder *kept = absolute.isEmpty() ? nullptr : d->current(QFile::encodeName(absolute));
    if (!kept)
        return cadmora::entriesNamedLike(folder, name);
    QStringList found;
    const std::string exact = QFile::encodeName(name).toStdString();
    if (kept->names.count(exact) != 0)
        found << name;
    const std::string dotted = exact + '.';
    for (auto it = kept->names.lower_bound(dotted); it != kept->names.cend() && startsWith(*it, dotted); ++it)
        found << QFile::decodeName(QByteArray::fromStdString(*it));
    return found;
}

bool FolderIndex::isIndexed(const QString &folder) const
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    return std::any_of(d->folders.cbegin(), d->folders.cend(), [&path](const Folder &f) { return f.path == path; });
}

#else

// Without change notices every question lists the folder.
struct FolderIndex::Private
{
};

FolderIndex::FolderIndex()
    : d(std::make_unique<Private>())
{
}

FolderIndex::~FolderIndex() = default;

QStringList FolderIndex::entriesNamedLike(const QString &folder, const QString &name)
{
    return cadmora::entriesNamedLike(folder, name);
}

bool FolderIndex::isIndexed(const QString &) const
{
    return false;
}

#endif

} // namespace cadmora
