#include "save_folder_rule.h"

#include "app/common/platform/file_descriptor.h"
#include "app/service/names/folder_listing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#endif

#ifndef FS_CASEFOLD_FL
#define FS_CASEFOLD_FL 0x40000000
#endif

namespace cadmora {

namespace {

constexpr quint64 kExt = 0xEF53; // ext2, ext3, ext4
constexpr quint64 kF2fs = 0xF2F52010;
constexpr quint64 kTmpfs = 0x01021994;
constexpr quint64 kBcachefs = 0xCA451A4E;

// Disks of this machine whose names keep their case, unless a folder of
// theirs folds it.
bool keepsCase(quint64 type)
{
    switch (type) {
    case kExt:
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case kTmpfs:
    case kF2fs:
    case 0x2FC12FC1: // zfs
    case 0x3153464A: // jfs
    case 0x52654973: // reiserfs
    case kBcachefs:
    case 0x3434: // nilfs2
        return true;
    default:
        return false;
    }
}

// Those whose folders may fold case one by one (chattr +F).
bool foldsPerFolder(quint64 type)
{
    return type == kExt || type == kF2fs || type == kTmpfs || type == kBcachefs;
}

QString cleanAbsolute(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool SaveFolderRule::ignoresCase(quint64 diskType, std::optional<int> folderFlags)
{
    if (!keepsCase(diskType))
        return true;
    if (!foldsPerFolder(diskType))
        return false;
    // Flags that could not be read leave it open: counted as folding.
    return !folderFlags || (*folderFlags & FS_CASEFOLD_FL) != 0;
}

bool SaveFolderRule::hasChangeNotices(quint64 diskType)
{
    // The same disks: a share, a FUSE disk or one of another system's kind
    // is listed instead.
    return keepsCase(diskType);
}

SaveFolderRule SaveFolderRule::of(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QByteArray encoded = QFile::encodeName(path);
    if (const FileDescriptor fd(::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); fd.isOpen())
        return ofOpened(fd.get(), path);
    // A folder that cannot be read is still one folder.
    SaveFolderRule rule;
    rule.m_path = cleanAbsolute(path);
#ifdef Q_OS_LINUX
    struct stat st = {};
    struct statfs fs = {};
    if (::stat(encoded.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::statfs(encoded.constData(), &fs) == 0) {
        rule.m_exists = true;
        rule.m_device = quint64(st.st_dev);
        rule.m_inode = quint64(st.st_ino);
        rule.m_ignoresCase = ignoresCase(quint64(fs.f_type), std::nullopt);
        rule.m_notices = hasChangeNotices(quint64(fs.f_type));
    }
#endif
    return rule;
}

SaveFolderRule SaveFolderRule::ofOpened(int fd, const QString &path)
{
    SaveFolderRule rule;
    rule.m_path = cleanAbsolute(path);
#ifdef Q_OS_LINUX
    struct stat st = {};
    struct statfs fs = {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || ::fstatfs(fd, &fs) != 0)
        return rule;
    rule.m_exists = true;
    rule.m_device = quint64(st.st_dev);
    rule.m_inode = quint64(st.st_ino);
    const quint64 type = quint64(fs.f_type);
    std::optional<int> flags;
    if (foldsPerFolder(type)) {
        int read = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &read) == 0)
            flags = read;
        else if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL)
            flags = 0; // a disk that keeps no flags folds no folder
    }
    rule.m_ignoresCase = ignoresCase(type, flags);
    rule.m_notices = hasChangeNotices(type);
#endif
    return rule;
}

bool SaveFolderRule::isSameFolder(const SaveFolderRule &other) const
{
    if (m_exists && other.m_exists)
        return m_device == other.m_device && m_inode == other.m_inode;
    return m_path == other.m_path;
}

QString SaveFolderRule::key(const QString &name) const
{
    // Where case is ignored, so may be the form of accented letters (as
    // ext4's folding does): both are left out, so that a name is rather
    // taken than written over. That folding is the full one ("ß" is "ss"),
    // which Qt's simple folding is not: the capitals of the special casing
    // between two simple foldings give it.
    if (!m_ignoresCase)
        return name;
    return name.normalized(QString::NormalizationForm_D)
        .toCaseFolded()
        .toUpper()
        .toCaseFolded()
        .normalized(QString::NormalizationForm_D);
}

bool SaveFolderRule::fits(const QString &name, const QString &entry, Fit fit) const
{
    const auto fitsAs = [fit](const QString &n, const QString &e, Qt::CaseSensitivity cs) {
        if (fit == Fit::Same)
            return e.compare(n, cs) == 0;
        return e.startsWith(n, cs)
            && (fit == Fit::Begins || e.size() == n.size() || e.at(n.size()) == QLatin1Char('.'));
    };
    if (fitsAs(name, entry, Qt::CaseSensitive))
        return true;
    if (!m_ignoresCase)
        return false;
    // Most names are plain text: no need to fold them one by one (a long
    // history's names are asked about at once).
    const auto isAscii = [](const QString &text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (isAscii(name) && isAscii(entry))
        return fitsAs(name, entry, Qt::CaseInsensitive);
    return fitsAs(key(name), key(entry), Qt::CaseSensitive);
}

bool SaveFolderRule::isSameName(const QString &a, const QString &b) const
{
    return fits(a, b, Fit::Same);
}

bool SaveFolderRule::touches(const QString &name, const QString &entry) const
{
    return fits(name, entry, Fit::Touched);
}

bool SaveFolderRule::beginsWith(const QString &entry, const QString &prefix) const
{
    return fits(prefix, entry, Fit::Begins);
}

QString SaveFolderRule::entryKey(const QString &name) const
{
    const QString folder = m_exists ? QStringLiteral("%1:%2").arg(m_device).arg(m_inode) : m_path;
    return folder + QLatin1Char('/') + key(name);
}

SaveFolderRule FolderRuleCache::of(const QString &path)
{
    auto it = m_rules.find(path);
    if (it == m_rules.end())
        it = m_rules.insert(path, SaveFolderRule::of(path));
    return *it;
}

NameQuestion::NameQuestion(const QString &folder, const QString &name, Kind kind)
    : m_path(folder)
    , m_name(name)
    , m_kind(kind)
{
}

NameQuestion::NameQuestion(const SaveFolderRule &folder, const QString &name, Kind kind)
    : m_folder(folder)
    , m_name(name)
    , m_kind(kind)
{
}

bool NameQuestion::fits(const SaveFolderRule &rule, const QString &name) const
{
    switch (m_kind) {
    case SameName:
        return rule.isSameName(m_name, name);
    case Touched:
        return rule.touches(m_name, name);
    case Touching:
        return rule.touches(name, m_name);
    }
    return false;
}

bool NameQuestion::matches(const QString &folder, const QString &name) const
{
    // A rule of no folder ignores case: what fits by no rule is let go
    // without reading the folder.
    if (!fits(SaveFolderRule(), name))
        return false;
    if (!m_folder)
        m_folder = SaveFolderRule::of(m_path);
    if (!fits(*m_folder, name))
        return false;
    return m_folder->isSameFolder(m_folders.of(folder));
}

QStringList FolderNames::touchedBy(const QString &name) const
{
    QStringList touched;
    for (const QString &entry : entries) {
        if (rule.touches(name, entry))
            touched << entry;
    }
    return touched;
}

FolderNames listNamesBeginningWith(const QString &folder, const QString &prefix)
{
    FolderNames names;
    const FileDescriptor fd(
        folder.isEmpty() ? -1 : ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) {
        names.rule = SaveFolderRule::of(folder);
        return names;
    }
    // The rule and the names of one folder, whatever the path leads to meanwhile.
    names.rule = SaveFolderRule::ofOpened(fd.get(), folder);
    // One that cannot be read to its end answers with what was read.
    for (const std::string &name : listFolderEntries(fd.get(), prefix, names.rule).names)
        names.entries << QFile::decodeName(name.c_str());
    return names;
}

QStringList entriesNamedLike(const QString &folder, const QString &name)
{
    return listNamesBeginningWith(folder, name).touchedBy(name);
}

} // namespace cadmora
