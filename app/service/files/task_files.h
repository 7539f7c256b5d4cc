#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cadmora {

class SaveFolderRule;
class Task;

// A name that stays one entry below its folder: not empty, not "." or "..",
// and free of path separators and NULs.
bool isSafeChildName(const QString &name);

// Whether `path` names an entry directly inside `folder` (both resolved, the
// entry itself not followed when it is a link).
bool isDirectChild(const QString &folder, const QString &path);

// The downloader's temporary folder of a task: the folder named after its
// file name beside its video. Empty when that name would not stay one entry
// below the save folder.
QString taskTemporaryFolder(const Task &task);

// What tells the folder at `path` from one made later at the same place: its
// inode with the inode's generation and birth time, where the file system
// keeps them (a freed inode number is handed out again at once). Empty when
// `path` is no folder, is a link or cannot be read, or the file system keeps
// neither: such a folder is never known to be the one a run made.
QString folderMark(const QString &path);
// The same for the regular file at `path`: what tells a finished task's
// video from a later file of that name (a later download, the user's
// conversion written in its place). It stays while the file is written to.
QString fileMark(const QString &path);
// fileMark with the file's size and last write as they are now: the mark of
// a video as its run left it, which another file copied over it in place
// (the same entry, its content rewritten) no longer matches.
QString settledFileMark(const QString &path);

// What tells the regular file at `path`, not through a link, from any other
// while this program runs, also once it is renamed on its disk: its device,
// inode and birth time, read by one look at it. Empty where the file system
// keeps no birth time: a freed inode number is handed out again at once.
QString fileIdentity(const QString &path);

// The birth time of the regular file at `path`, not through a link, in
// nanoseconds since the epoch (as fileClockNow gives the time), where the
// file system keeps it.
std::optional<qint64> fileBirthNs(const QString &path);

// What is read of an entry off the entry itself, opened without following a link.
struct EntryFacts
{
    bool isFolder = false; // else a regular file
    // As folderMark and fileMark give it.
    QString mark;
    // Of a file: what settledFileMark adds to its mark.
    QString content;
    // Of a file: the time of its last write is not that of its last change:
    // it was set (a touch to a given time), not stamped by a write.
    bool writeTimeSet = false;
    // Nanoseconds since the epoch, where the file system keeps it.
    std::optional<qint64> birthNs;
};

// What became of an entry asked to be removed. Failed: the entry, or what
// was to be read of it, could not be reached or removed (a folder that cannot
// be read, a disk that is read-only).
enum class Removal { Absent, Removed, Kept, Failed };

// Whether the entry read is the file of `mark` (fileMark or settledFileMark),
// unchanged since when the mark holds its content.
bool isFileOfMark(const EntryFacts &facts, const QString &mark);
// Whether it is the file of `mark` (settledFileMark) as its run left it but
// for the time of its last write, which was set since: the very file, of the
// same size, touched. A write of the same size over it stamps its time and
// is another video.
bool isRetimedFileOfMark(const EntryFacts &facts, const QString &mark);
// The same for the regular file at `path`, not followed when it is a link.
bool isFileOfMark(const QString &path, const QString &mark);

// Removes the entry `name` directly inside `folder` when `isOwn` takes it:
// a regular file, or a folder with everything beneath it that lies on the
// folder's own mount (a link inside is removed as a link, never followed).
// The facts are read off the entry opened without following a link, and what
// was read is what goes: a folder's entries are removed through its open
// descriptor, and an entry's name is unlinked only while it still names that
// very file or folder. Absent when nothing is there; Kept for a link,
// anything but a file or folder, one `isOwn` refuses, one that changed
// meanwhile, or a folder not wholly removed; Failed for a file for a reason
// of the system's, which `failure` is given in its words; Absent for an
// unsafe name, which names no entry of the folder.
Removal removeChildEntry(const QString &folder, const QString &name,
                         const std::function<bool(const EntryFacts &)> &isOwn, QString *failure = nullptr);

// The entries of `folder` that a download named `name` writes or works in:
// the one named `name` and those beginning with `name` and a dot (its video,
// subtitle and audio tracks), names compared as the folder does
// (SaveFolderRule). Read by name only: a save folder of years holds many
// thousands of entries.
QStringList entriesNamedLike(const QString &folder, const QString &name);

// Removes the folder `name` inside `parent` and everything beneath it, as
// removeChildEntry does, only while the folder there is the one of `mark`
// (folderMark); an empty mark matches none. True when that folder went.
bool removeMarkedChildFolder(const QString &parent, const QString &name, const QString &mark);

// What became of a finished task's video asked to be removed.
enum class VideoRemoval {
    // None of the names its video may have is taken.
    Absent,
    Removed,
    // What is there is not the file the task saved.
    NotOwn,
    // What is there is the file the task saved, of the same size, its last
    // write's time set since (isRetimedFileOfMark).
    Changed,
    // What is there cannot be told to be the file the task saved.
    NotKnown,
    // What is there could not be read or removed (Removal::Failed).
    Failed
};

// Removes the video a task's run saved (Task::videoPath, never a file of the
// other ending): only the file of the mark taken at the task's end
// (Task::videoMark), and only as the run left it: written over since, it is
// not the task's (NotOwn, or Changed when its size is as it was). A finished task stored without a mark (by an earlier
// version, or from a disk that keeps no marks) owns only a file born within
// its run, from its creation to its log's last entry: a later download of
// the name began after it had ended, and nothing of the name was there when
// it began; a task that did not finish owns none without a mark (Absent).
// `failure`: why, when Failed.
VideoRemoval removeOwnVideo(const Task &task, QString *failure = nullptr);
// Whether the task may own a video at all: a finished one, or one whose run
// left a video it took the mark of (a download ended by a quit).
bool mayOwnVideo(const Task &task);

// Puts the regular file `name` of `folder` in the place of the file `target`
// there, which goes: only while that one is the file of `mark`
// (settledFileMark) as its run left it, and never removed first. The two
// entries are swapped, then what came to `name` is removed while it is that
// very file; else they are swapped back. False, nothing changed, when
// `target` is not that file, is not there, or the disk cannot swap entries.
bool replaceOwnFile(const QString &folder, const QString &name, const QString &target, const QString &mark);

// The time now in nanoseconds since the epoch, as file birth times are
// given: whatever was made before this call is stamped no later.
qint64 fileClockNow();
// The clocks that file times are told by: the fine and the coarse wall
// clock (nanoseconds since the epoch), and a steady one that no step of the
// wall clock moves (nanoseconds). A seam a test fills.
struct FileClocks
{
    std::function<qint64()> fine;
    std::function<qint64()> coarse;
    std::function<qint64()> steady;

    static const FileClocks &system();
};
// The longest wait for the coarse clock to pass a time: a few of its ticks.
// A wall clock set back meanwhile (a step of the time service) would not
// pass it for as long as the step.
inline constexpr qint64 kClockTickWaitNs = 50 * 1000 * 1000;
// The time now (fileClockNow), answered once the file system's clock has
// moved past it: whatever is made after the return is stamped later than
// it, whatever was made before no later. A tick is a few milliseconds; the
// wait ends after kClockTickWaitNs all the same, the time then still the
// one of its start: what is made later may then be stamped earlier, and is
// taken for nothing of a run's.
qint64 fileClockAfterTick(const FileClocks &clocks = FileClocks::system());

// Where the task's live check could not tell (Task::liveKnown), the place of
// the video of the other answer, when its merge flags give that one another
// ending; else empty.
QString untoldVideoPath(const Task &task);
// The places its run's video may have: the one its merge flags name, and
// untoldVideoPath where there is one.
QStringList runVideoPaths(const Task &task);

// The time the entry at `path` last changed, not through a link, in
// nanoseconds since the epoch (as fileClockNow gives the time): its
// content, or its name or place (a rename into place stamps it).
std::optional<qint64> fileChangeNs(const QString &path);

// Whether the downloader writes the entry `entry` for the task beside its
// temporary folder: its video (Task::videoPath) or a subtitle or audio track
// it keeps apart, named after it with a language tag between (for "trip":
// "trip.en.srt", "trip.pt-BR.m4a"); names compared as the folder does
// (`rule`). Nothing else named like it is the run's: "trip.part2/" is another
// download's working folder, "trip.extras.txt" the user's.
bool isRunOutputName(const Task &task, const QString &entry, const SaveFolderRule &rule);

// Removes the files of the task's save folder that its run wrote beside its
// temporary folder (isRunOutputName): those born after the run began
// (Task::runStart), when none of that name was there (the clash check saw
// to it); never a folder, nor anything in one. A track file is the run's
// only as seen: its downloader held it open (Task::tracksHeldOpen), or it
// was born after the run's stop was asked and before its downloader's group
// ended (a downloader merges as it stops); one the user made meanwhile
// stays. Where its live check could not tell, its video is the one of its
// two names (untoldVideoPath) that RunOutcome::runVideo tells, by the rule of
// its end: the other, the user's copy made while it ran, stays and is
// answered, and so do both where it cannot tell. Its temporary folder is not
// among them: only its mark tells whether the run owns it. Those that a download of one of Task::namesBegunBeside or
// of `othersNames` touches stay (downloads of this program that began beside
// the run, or still write there; asked again before each entry goes, as more
// may begin meanwhile), names compared as the folder does (SaveFolderRule),
// and so does everything of a task without a start or on a disk that keeps
// no birth time. Answers the names of the files of those names that stayed,
// but those of other downloads and what is no file.
QStringList removeRunEntries(const Task &task, const std::function<QStringList()> &othersNames);

// Removes the file at `path` when it lies directly inside `folder` and its
// name is safe; every error is ignored.
void removeChildFile(const QString &folder, const QString &path);

} // namespace cadmora
