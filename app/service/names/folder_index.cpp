#include "folder_index.h"

#include "app/common/platform/file_descriptor.h"
#include "app/service/names/folder_listing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace cadmora {

#ifdef Q_OS_LINUX

namespace {

constexpr uint32_t kNotices =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct Folder
{
    // The system's handle on its change notices (inotify_add_watch).
    int notifier = -1;
    // Which folder it is: the same by any path that leads to it.
    quint64 device = 0;
    quint64 inode = 0;
    // Sorted by byte, so that the names beginning alike stand together; a
    // tree, as a deleted history's videos come as many thousand notices.
    std::set<std::string> names;
    quint64 lastUse = 0;
};

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

struct FolderIndex::Private
{
    const FileDescriptor notices{::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
    std::vector<Folder> folders;
    quint64 clock = 0;

    // The folder's entry kept current, or nullptr when it cannot be kept by
    // notices; `rule` is the folder's, read now.
    Folder *current(const QString &path, SaveFolderRule &rule);
    // Takes in every notice queued so far.
    void drain();
    Folder *byNotifier(int notifier)
    {
        const auto it = std::find_if(folders.begin(), folders.end(), [notifier](const Folder &f) { return f.notifier == notifier; });
        return it == folders.end() ? nullptr : &*it;
    }
    Folder *byIdentity(const SaveFolderRule &rule)
    {
        const auto it = std::find_if(folders.begin(), folders.end(), [&rule](const Folder &f) {
            return f.device == rule.device() && f.inode == rule.inode();
        });
        return it == folders.end() ? nullptr : &*it;
    }
    void drop(const Folder *folder, bool unsubscribe)
    {
        const auto it = std::find_if(folders.begin(), folders.end(), [folder](const Folder &f) { return &f == folder; });
        if (it == folders.end())
            return;
        if (unsubscribe)
            ::inotify_rm_watch(notices.get(), it->notifier);
        folders.erase(it);
    }
};

void FolderIndex::Private::drain()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(notices.get(), buffer, sizeof buffer);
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
            Folder *folder = byNotifier(notice->wd);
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

Folder *FolderIndex::Private::current(const QString &path, SaveFolderRule &rule)
{
    if (!notices.isOpen() || path.isEmpty()) {
        rule = SaveFolderRule::of(path);
        return nullptr;
    }
    drain();
    // Opened once: the rule, the notices and the listing are all of this one
    // folder, wherever the path leads meanwhile.
    FileDescriptor folderFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isOpen()) {
        rule = SaveFolderRule::of(path);
        return nullptr;
    }
    rule = SaveFolderRule::ofOpened(folderFd.get(), path);
    Folder *known = byIdentity(rule);
    if (!rule.canBeIndexed() || known) {
        // A folder that folds case by now (made so while empty) is not one
        // to look up by exact names.
        if (known && !rule.canBeIndexed()) {
            drop(known, true);
            known = nullptr;
        }
        if (known)
            known->lastUse = ++clock;
        return known;
    }

    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(folderFd.get());
    const int notifier = ::inotify_add_watch(notices.get(), opened.constData(), kNotices);
    if (notifier < 0)
        return nullptr;
    if (Folder *same = byNotifier(notifier)) {
        same->device = rule.device();
        same->inode = rule.inode();
        same->lastUse = ++clock;
        return same;
    }
    // Listed after the notices began: whatever changes meanwhile comes as a
    // notice too, and the notices, taken in after the listing, settle it. A
    // listing cut short would leave names out for as long as it is kept.
    FolderEntries listed = listFolderEntries(folderFd.get());
    if (listed.error != 0) {
        ::inotify_rm_watch(notices.get(), notifier);
        return nullptr;
    }
    if (int(folders.size()) >= kMaxFolders) {
        const auto oldest = std::min_element(folders.begin(), folders.end(),
                                             [](const Folder &a, const Folder &b) { return a.lastUse < b.lastUse; });
        drop(&*oldest, true);
    }
    Folder folder;
    folder.notifier = notifier;
    folder.device = rule.device();
    folder.inode = rule.inode();
    folder.lastUse = ++clock;
    // Sorted first: the tree is then built in one pass.
    std::sort(listed.names.begin(), listed.names.end());
    folder.names = std::set<std::string>(std::make_move_iterator(listed.names.begin()),
                                         std::make_move_iterator(listed.names.end()));
    folders.push_back(std::move(folder));
    return &folders.back();
}

FolderIndex::FolderIndex()
    : d(std::make_unique<Private>())
{
}

FolderIndex::~FolderIndex() = default;

std::optional<FolderNames> FolderIndex::namesBeginningWith(const QString &folder, const QString &prefix)
{
    const QString absolute = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    SaveFolderRule rule;
    const Folder *kept = d->current(absolute, rule);
    if (!kept)
        return std::nullopt;
    FolderNames names;
    names.rule = rule;
    const std::string bytes = QFile::encodeName(prefix).toStdString();
    for (auto it = kept->names.lower_bound(bytes); it != kept->names.cend() && startsWith(*it, bytes); ++it)
        names.entries << QFile::decodeName(QByteArray::fromStdString(*it));
    return names;
}

bool FolderIndex::isIndexed(const QString &folder) const
{
    const SaveFolderRule rule = SaveFolderRule::of(folder);
    return rule.exists() && d->byIdentity(rule);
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

std::optional<FolderNames> FolderIndex::namesBeginningWith(const QString &, const QString &)
{
    return std::nullopt;
}

bool FolderIndex::isIndexed(const QString &) const
{
    return false;
}

#endif

QStringList FolderIndex::entriesNamedLike(const QString &folder, const QString &name)
{
    const std::optional<FolderNames> kept = namesBeginningWith(folder, name);
    return (kept ? *kept : listNamesBeginningWith(folder, name)).touchedBy(name);
}

} // namespace cadmora
