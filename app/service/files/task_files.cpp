#include "task_files.h"

#include "app/common/database/entity/task.h"
#include "app/common/platform/file_descriptor.h"
#include "app/service/names/folder_listing.h"
#include "app/service/run/run_outcome.h"
#include "app/service/names/save_folder_rule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#endif

namespace cadmora {

namespace {

// File times come from the kernel's coarse clock, a tick behind the one a
// task's creation time is read from. Nothing of a download's name was there
// when it began (the clash check comes after the creation time), so the
// slack claims nothing older.
constexpr qint64 kClockSlackMs = 1000;
constexpr qint64 kNsPerMs = 1000000;

// The endings of the subtitle and audio tracks a downloader writes beside
// the video, each named after it with the track's language between.
constexpr const char *kTrackEndings[] = {"srt", "vtt", "ass", "ssa", "ttml", "dfxp", "sub",
                                          "m4a", "aac", "ac3", "eac3", "ec3", "mp3", "opus", "flac", "mka"};

#ifdef Q_OS_LINUX
constexpr unsigned kFactsMask = STATX_TYPE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME | STATX_CTIME;

// Opens the entry `name` of the folder `dir` (AT_FDCWD: a path) as what it
// was seen to be, never following a link: a device or a pipe is never opened.
int openEntry(int dir, const char *name, bool folder)
{
    return ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (folder ? O_DIRECTORY : O_NONBLOCK | O_NOCTTY));
}

bool hasType(const struct statx &st, bool folder)
{
    return folder ? S_ISDIR(st.stx_mode) : S_ISREG(st.stx_mode);
}

// The mark of the open entry that `st` describes.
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

// Its birth time in nanoseconds since the epoch, where it is kept.
std::optional<qint64> birthOf(const struct statx &st)
{
    if (!(st.stx_mask & STATX_BTIME))
        return std::nullopt;
    return qint64(st.stx_btime.tv_sec) * 1000 * kNsPerMs + st.stx_btime.tv_nsec;
}

// Its size and the time of its last write, as "<size>:<seconds>.<nanoseconds>".
QString contentMarkOf(const struct statx &st)
{
    return QStringLiteral("%1:%2.%3")
        .arg(quint64(st.stx_size))
        .arg(qint64(st.stx_mtime.tv_sec))
        .arg(quint32(st.stx_mtime.tv_nsec));
}
#endif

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
    const FileDescriptor fd(openEntry(AT_FDCWD, encoded.constData(), folder));
    struct statx st = {};
    if (!fd.isOpen() || ::statx(fd.get(), "", AT_EMPTY_PATH, kFactsMask, &st) != 0 || !hasType(st, folder))
        return QString();
    const QString mark = markOf(fd.get(), st);
    // A file's content may be written over in place (a copy onto it): what
    // that changes is part of the mark of a file as a run left it.
    if (folder || !withContent || mark.isEmpty())
        return mark;
    return mark + QLatin1Char(':') + contentMarkOf(st);
#else
    Q_UNUSED(path)
    Q_UNUSED(folder)
    Q_UNUSED(withContent)
    return QString();
#endif
}

#ifdef Q_OS_LINUX

// Whether `name` in `dir` is still the entry that `st` was read off. The
// kernel unlinks by name only: what is left is the moment between this look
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
        const FileDescriptor sub(openEntry(fd, name.c_str(), true));
        struct statx st = {};
        if (!sub.isOpen() || ::statx(sub.get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO, &st) != 0
            || isOtherMount(st, device) || !emptyFolder(sub.get(), device) || !namesEntry(fd, name.c_str(), st)
            || ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
            empty = false;
    }
    return empty;
}
#endif

// The time of the last write to the file at `path`, when it is there.
std::optional<qint64> lastWriteMs(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    return info.lastModified().toMSecsSinceEpoch();
}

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

QString taskTemporaryFolder(const Task &task)
{
    if (!isSafeChildName(task.fileName))
        return QString();
    return QDir(QFileInfo(task.videoPath()).absolutePath()).filePath(task.fileName);
}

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
    // Many a look: no formatting of its own.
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
    return birthOf(st);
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
    const FileDescriptor entry(openEntry(parent.get(), entryName.constData(), isFolder));
    if (!entry.isOpen()) {
        // Another kind of entry by now (a link, a folder, a pipe) is kept.
        if (errno == ENOENT)
            return Removal::Absent;
        return errno == ELOOP || errno == ENOTDIR || errno == ENXIO ? Removal::Kept : failed(errno);
    }
    struct statx st = {};
    if (::statx(entry.get(), "", AT_EMPTY_PATH, kFactsMask, &st) != 0)
        return failed(errno);
    if (!hasType(st, isFolder))
        return Removal::Kept;
    EntryFacts facts;
    facts.isFolder = isFolder;
    facts.mark = markOf(entry.get(), st);
    if (!isFolder) {
        facts.content = contentMarkOf(st);
        // A write stamps both with one time; a touch to a given time sets the first alone.
        facts.writeTimeSet = st.stx_mtime.tv_sec != st.stx_ctime.tv_sec || st.stx_mtime.tv_nsec != st.stx_ctime.tv_nsec;
    }
    facts.birthNs = birthOf(st);
    if (!isOwn(facts))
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

QStringList entriesNamedLike(const QString &folder, const QString &name)
{
    return listNamesBeginningWith(folder, name).touchedBy(name);
}

bool removeMarkedChildFolder(const QString &parent, const QString &name, const QString &mark)
{
    if (mark.isEmpty())
        return false;
    return removeChildEntry(parent, name, [&mark](const EntryFacts &facts) {
               return facts.isFolder && facts.mark == mark;
           }) == Removal::Removed;
}

bool mayOwnVideo(const Task &task)
{
    // A run that did not finish owns a video by its mark only (one its quit left).
    return task.status == TaskStatus::SUCCESS || !task.videoMark.isEmpty();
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

VideoRemoval removeOwnVideo(const Task &task, QString *failure)
{
    // Only the file its merge flags name: one of the other ending is never
    // the task's, whatever its age.
    const QString name = QFileInfo(task.videoPath()).fileName();
    // Without one, what is there is nothing of the task's to tell of.
    if (!mayOwnVideo(task))
        return VideoRemoval::Absent;
    // Set when a file was kept for want of what would tell, or as the very
    // file its time alone changed.
    bool couldNotTell = false;
    bool changed = false;
    std::function<bool(const EntryFacts &)> isOwn;
    if (!task.videoMark.isEmpty()) {
        isOwn = [&task, &changed](const EntryFacts &facts) {
            if (isFileOfMark(facts, task.videoMark))
                return true;
            changed = isRetimedFileOfMark(facts, task.videoMark);
            return false;
        };
    } else {
        const std::optional<qint64> from = task.createTime.isValid()
            ? std::optional<qint64>(task.createTime.toMSecsSinceEpoch() - kClockSlackMs)
            : std::nullopt;
        // The log's last entry is written before the run's end is handled.
        const std::optional<qint64> to = lastWriteMs(task.logFile);
        isOwn = [&couldNotTell, from, to](const EntryFacts &facts) {
            if (facts.isFolder)
                return false;
            couldNotTell = !facts.birthNs || !from || !to;
            if (couldNotTell)
                return false;
            const qint64 birthMs = *facts.birthNs / kNsPerMs;
            return birthMs >= *from && birthMs <= *to;
        };
    }
    switch (removeChildEntry(task.saveFolder, name, isOwn, failure)) {
    case Removal::Removed:
        return VideoRemoval::Removed;
    case Removal::Kept:
        if (couldNotTell)
            return VideoRemoval::NotKnown;
        return changed ? VideoRemoval::Changed : VideoRemoval::NotOwn;
    case Removal::Failed:
        return VideoRemoval::Failed;
    case Removal::Absent:
        break;
    }
    return VideoRemoval::Absent;
}

qint64 fileClockNow()
{
    // The fine clock: a file stamped by the file system's coarse one, or by
    // a finer one, before this call is never stamped later than it.
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
}

const FileClocks &FileClocks::system()
{
    static const FileClocks clocks{&fileClockNow,
                                   [] {
                                       timespec now = {};
                                       ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
                                       return qint64(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
                                   },
                                   [] {
                                       timespec now = {};
                                       ::clock_gettime(CLOCK_MONOTONIC, &now);
                                       return qint64(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
                                   }};
    return clocks;
}

qint64 fileClockAfterTick(const FileClocks &clocks)
{
    // Files are stamped by the coarse clock, or by one finer still where
    // the file system asks for it: what is made before this call is stamped
    // no later than now, and, once the coarse clock has passed now, what is
    // made after it later. Waited for on the window's thread: a clock set
    // back meanwhile would hold it for the whole step.
    const qint64 now = clocks.fine();
    const qint64 giveUp = clocks.steady() + kClockTickWaitNs;
    const timespec pause = {0, 200 * 1000};
    while (clocks.coarse() <= now && clocks.steady() < giveUp)
        ::nanosleep(&pause, nullptr);
    return now;
}

bool isLanguageTag(const QString &label)
{
    // "en", "eng", "zh-Hans", "pt-BR": two or three letters, then subtags.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8}){0,3}$"));
    return tag.match(label).hasMatch();
}

QString untoldVideoPath(const Task &task)
{
    if (task.liveKnown)
        return QString();
    Task other = task;
    other.isLive = !task.isLive;
    const QString path = other.videoPath();
    return path == task.videoPath() ? QString() : path;
}

QStringList runVideoPaths(const Task &task)
{
    QStringList paths{task.videoPath()};
    if (const QString other = untoldVideoPath(task); !other.isEmpty())
        paths << other;
    return paths;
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

bool isRunOutputName(const Task &task, const QString &entry, const SaveFolderRule &rule)
{
    if (!isSafeChildName(task.fileName) || !isSafeChildName(entry))
        return false;
    if (rule.isSameName(entry, QFileInfo(task.videoPath()).fileName()))
        return true;
    // <name>.<language>.<ending>, read from the right: the name may hold dots.
    const qsizetype lastDot = entry.lastIndexOf(QLatin1Char('.'));
    if (lastDot <= 0)
        return false;
    const qsizetype labelDot = entry.lastIndexOf(QLatin1Char('.'), lastDot - 1);
    if (labelDot <= 0)
        return false;
    const QString ending = entry.mid(lastDot + 1);
    const QString label = entry.mid(labelDot + 1, lastDot - labelDot - 1);
    const bool isTrackEnding = std::any_of(std::cbegin(kTrackEndings), std::cend(kTrackEndings), [&](const char *known) {
        return ending.compare(QLatin1String(known), rule.ignoresCase() ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    });
    return isTrackEnding && isLanguageTag(label) && rule.isSameName(entry.left(labelDot), task.fileName);
}

QStringList removeRunEntries(const Task &task, const std::function<QStringList()> &othersNames)
{
    QStringList kept;
    if (!task.runStart || !isSafeChildName(task.fileName))
        return kept;
    const qint64 start = *task.runStart;
    const FolderNames names = listNamesBeginningWith(task.saveFolder, task.fileName);
    const SaveFolderRule &rule = names.rule;
    const auto isOthers = [&](const QString &entry) {
        const auto touches = [&](const QString &name) { return rule.touches(name, entry); };
        const QStringList others = othersNames ? othersNames() : QStringList();
        return std::any_of(task.namesBegunBeside.cbegin(), task.namesBegunBeside.cend(), touches)
            || std::any_of(others.cbegin(), others.cend(), touches);
    };
    const QString video = QFileInfo(task.videoPath()).fileName();
    const QString otherVideo = QFileInfo(untoldVideoPath(task)).fileName();
    // Which of its names holds its video, as its end would tell it: the
    // other one there is not known to be its own, and stays.
    const RunOutcome::RunVideo runVideo = RunOutcome::runVideo(task);
    // Written by its downloader as it stopped: born after the stop was
    // asked, before nothing of the run ran any more.
    const auto bornAsItStopped = [&task](qint64 birth) {
        return task.runStopAsked && birth > *task.runStopAsked && (!task.runEnd || birth <= *task.runEnd);
    };
    for (const QString &entry : names.touchedBy(task.fileName)) {
        // Another program's download of "trip.part2" works in "trip.part2/"
        // and the user keeps "trip.extras/" or notes there: only the names
        // the downloader gives what it writes for this one are looked at.
        const bool isOtherVideo = !otherVideo.isEmpty() && rule.isSameName(entry, otherVideo);
        if ((!isOtherVideo && !isRunOutputName(task, entry, rule)) || isOthers(entry))
            continue;
        const bool isVideo = rule.isSameName(entry, video);
        const bool isTrack = !isOtherVideo && !isVideo;
        const bool notItsVideo = (isVideo && runVideo != RunOutcome::RunVideo::Named)
            || (isOtherVideo && runVideo != RunOutcome::RunVideo::Other);
        // A file, never a folder, and only one made after the run began. One
        // made in the clock's tick of the start may be stamped with the
        // tick's beginning: it is not known to be the run's, and stays.
        bool fileRefused = false;
        const Removal removal = removeChildEntry(task.saveFolder, entry, [&](const EntryFacts &facts) {
            if (facts.isFolder)
                return false;
            const bool own = !notItsVideo && facts.birthNs && *facts.birthNs > start
                && (!isTrack || task.tracksHeldOpen.contains(facts.mark) || bornAsItStopped(*facts.birthNs));
            fileRefused = !own;
            return own;
        });
        if ((removal == Removal::Kept && fileRefused) || removal == Removal::Failed)
            kept << entry;
    }
    return kept;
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
