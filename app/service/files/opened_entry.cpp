#include "opened_entry.h"

#include "app/service/files/file_clock.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace cadmora {

#ifdef Q_OS_LINUX
namespace opened_entry {

int open(int dir, const char *name, bool folder)
{
    return ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (folder ? O_DIRECTORY : O_NONBLOCK | O_NOCTTY));
}

bool hasType(const struct statx &st, bool folder)
{
    return folder ? S_ISDIR(st.stx_mode) : S_ISREG(st.stx_mode);
}

QString markOf(int fd, const struct statx &st)
{
    int generation = 0;
    const bool hasGeneration = ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0;
    const bool hasBirth = st.stx_mask & STATX_BTIME;
    // The inode alone tells nothing: a freed number is handed out again at
    // once (shares, FUSE disks). The device is left out: its number changes
    // when a disk comes back under another name.
    if (!hasGeneration && !hasBirth)
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(quint64(st.stx_ino))
        .arg(hasGeneration ? QString::number(quint32(generation)) : QStringLiteral("-"))
        .arg(hasBirth ? QStringLiteral("%1.%2").arg(qint64(st.stx_btime.tv_sec)).arg(quint32(st.stx_btime.tv_nsec))
                      : QStringLiteral("-"));
}

std::optional<qint64> birthOf(const struct statx &st)
{
    if (!(st.stx_mask & STATX_BTIME))
        return std::nullopt;
    return qint64(st.stx_btime.tv_sec) * 1000 * kNsPerMs + st.stx_btime.tv_nsec;
}

QString contentMarkOf(const struct statx &st)
{
    return QStringLiteral("%1:%2.%3")
        .arg(quint64(st.stx_size))
        .arg(qint64(st.stx_mtime.tv_sec))
        .arg(quint32(st.stx_mtime.tv_nsec));
}

EntryFacts factsOf(int fd, const struct statx &st, bool folder)
{
    EntryFacts facts;
    facts.isFolder = folder;
    facts.mark = markOf(fd, st);
    if (!folder) {
        facts.content = contentMarkOf(st);
        // A write stamps both with one time; a touch to a given time sets the first alone.
        facts.writeTimeSet = st.stx_mtime.tv_sec != st.stx_ctime.tv_sec || st.stx_mtime.tv_nsec != st.stx_ctime.tv_nsec;
    }
    facts.birthNs = birthOf(st);
    return facts;
}

} // namespace opened_entry
#endif

} // namespace cadmora
