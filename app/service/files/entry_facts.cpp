#include "entry_facts.h"

#include "app/common/platform/file_descriptor.h"
#include "app/service/files/file_clock.h"
#include "app/service/files/opened_entry.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace cadmora {

namespace {

// The parts of a mark: the entry's own three, then, for a file as a run left
// it, its size and last write.
constexpr int kIdentityParts = 3;
constexpr int kContentParts = 2;

// The mark of the folder or the regular file at `path`; none where the
// system keeps none.
QString markAt(const QString &path, bool folder, bool withContent = false)
{
#ifdef Q_OS_LINUX
    if (path.isEmpty())
        return QString();
    const QByteArray encoded = QFile::encodeName(path);
    struct stat seen = {};
    if (!folder && (::lstat(encoded.constData(), &seen) != 0 || !S_ISREG(seen.st_mode)))
        return QString();
    // Opened, so that every part of the mark is read off the same entry.
    const FileDescriptor fd(opened_entry::open(AT_FDCWD, encoded.constData(), folder));
    struct statx st = {};
    if (!fd.isOpen() || ::statx(fd.get(), "", AT_EMPTY_PATH, opened_entry::kFactsMask, &st) != 0
        || !opened_entry::hasType(st, folder))
        return QString();
    const QString mark = opened_entry::markOf(fd.get(), st);
    // A file's content may be written over in place (a copy onto it): what
    // that changes is part of the mark of a file as a run left it.
    if (folder || !withContent || mark.isEmpty())
        return mark;
    return mark + QLatin1Char(':') + opened_entry::contentMarkOf(st);
#else
    Q_UNUSED(path)
    Q_UNUSED(folder)
    Q_UNUSED(withContent)
    return QString();
#endif
}

} // namespace

QString folderMark(const QString &path)
{
    return markAt(path, true);
}

QString fileMark(const QString &path)
{
    return markAt(path, false);
}

QString settledFileMark(const QString &path)
{
    return markAt(path, false, true);
}

QString fileIdentity(const QString &path)
{
#ifdef Q_OS_LINUX
    struct statx st = {};
    if (path.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                   STATX_TYPE | STATX_INO | STATX_BTIME, &st)
            != 0
        || !S_ISREG(st.stx_mode) || !(st.stx_mask & STATX_BTIME))
        return QString();
    // Read often: no formatting of its own.
    return QString::number(quint64(makedev(st.stx_dev_major, st.stx_dev_minor))) + QLatin1Char(':')
        + QString::number(quint64(st.stx_ino)) + QLatin1Char(':')
        + QString::number(qint64(st.stx_btime.tv_sec) * 1000 * kNsPerMs + st.stx_btime.tv_nsec);
#else
    Q_UNUSED(path)
    return QString();
#endif
}

std::optional<qint64> fileBirthNs(const QString &path)
{
#ifdef Q_OS_LINUX
    struct statx st = {};
    if (path.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_BTIME, &st)
            != 0
        || !S_ISREG(st.stx_mode))
        return std::nullopt;
    return opened_entry::birthOf(st);
#else
    Q_UNUSED(path)
    return std::nullopt;
#endif
}

std::optional<qint64> fileChangeNs(const QString &path)
{
#ifdef Q_OS_LINUX
    struct statx st = {};
    if (path.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_CTIME, &st) != 0
        || !(st.stx_mask & STATX_CTIME))
        return std::nullopt;
    return qint64(st.stx_ctime.tv_sec) * 1000 * kNsPerMs + st.stx_ctime.tv_nsec;
#else
    Q_UNUSED(path)
    return std::nullopt;
#endif
}

bool isFileOfMark(const QString &path, const QString &mark)
{
    const QStringList parts = settledFileMark(path).split(QLatin1Char(':'));
    if (parts.size() != kIdentityParts + kContentParts)
        return false;
    EntryFacts facts;
    facts.mark = parts.mid(0, kIdentityParts).join(QLatin1Char(':'));
    facts.content = parts.mid(kIdentityParts).join(QLatin1Char(':'));
    return isFileOfMark(facts, mark);
}

bool isFileOfMark(const EntryFacts &facts, const QString &mark)
{
    if (facts.isFolder || facts.mark.isEmpty() || mark.isEmpty())
        return false;
    const QStringList parts = mark.split(QLatin1Char(':'));
    if (parts.size() < kIdentityParts
        || facts.mark != parts.mid(0, kIdentityParts).join(QLatin1Char(':')))
        return false;
    // A mark stored without its content (by an earlier version, or taken
    // while the run still wrote) tells the file alone.
    if (parts.size() < kIdentityParts + kContentParts)
        return parts.size() == kIdentityParts;
    return facts.content == parts.mid(kIdentityParts, kContentParts).join(QLatin1Char(':'));
}

bool isRetimedFileOfMark(const EntryFacts &facts, const QString &mark)
{
    const QStringList parts = mark.split(QLatin1Char(':'));
    if (facts.isFolder || !facts.writeTimeSet || facts.mark.isEmpty() || parts.size() != kIdentityParts + kContentParts
        || facts.mark != parts.mid(0, kIdentityParts).join(QLatin1Char(':')))
        return false;
    // The content's parts: the size, then the last write.
    const QStringList content = facts.content.split(QLatin1Char(':'));
    return content.size() == kContentParts && content.first() == parts.at(kIdentityParts)
        && content.last() != parts.last();
}

} // namespace cadmora
