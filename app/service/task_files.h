#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cadmora {

class Task;

// A name that stays one entry below its folder: not empty, not "." or "..",
// and free of path separators.
bool isSafeChildName(const QString &name);

// Whether `path` names an entry directly inside `folder` (both resolved, the
// entry itself not followed when it is a link).
bool isDirectChild(const QString &folder, const QString &path);

// The downloader's temporary folder of a task: the folder named after its
// file name beside its video. Empty when that name would not stay one entry
// below the save folder.
QString taskTemporaryFolder(const Task &task);

// The video a finished task's run made: the one its merge flags predict
// (Task::videoPath) when it is there, else the available one. Neither was
// there when the run began (a clash renames the download), so of two the one
// not predicted came later, as the user's conversion of the video.
QString ownVideoPath(const Task &task);

// What tells the folder at `path` from one made later at the same place: its
// inode with the inode's generation and birth time, where the file system
// keeps them (a freed inode number is handed out again at once). Empty when
// `path` is no folder, is a link or cannot be read, or the file system keeps
// neither: such a folder is never known to be the one a run made.
QString folderMark(const QString &path);

// What is read of an entry off the entry itself, opened without following a link.
struct EntryFacts
{
    bool isFolder = false; // else a regular file
    // As folderMark gives it.
    QString mark;
    // Nanoseconds since the epoch, where the file system keeps it.
    std::optional<qint64> birthNs;
};

// What became of an entry asked to be removed.
enum class Removal { Absent, Removed, Kept };

// Removes the entry `name` directly inside `folder` when `isOwn` takes it:
// a regular file, or a folder with everything beneath it that lies on the
// folder's own mount (a link inside is removed as a link, never followed).
// The facts are read off the entry opened without following a link, and what
// was read is what goes: a folder's entries are removed through its open
// descriptor, and an entry's name is unlinked only while it still names that
// very file or folder. Absent when nothing is there; Kept for a link,
// anything but a file or folder, one `isOwn` refuses, or one not wholly
// removed; Absent for an unsafe name, which names no entry of the folder.
Removal removeChildEntry(const QString &folder, const QString &name,
                         const std::function<bool(const EntryFacts &)> &isOwn);

// The entries of `folder` that a download named `name` writes or works in:
// the one named `name` and those beginning with `name` and a dot (its video,
// subtitle and audio tracks), without regard to case, which some disks
// ignore. Read by name only: a save folder of years holds many thousands of
// entries.
QStringList entriesNamedLike(const QString &folder, const QString &name);

// Removes the folder `name` inside `parent` and everything beneath it, as
// removeChildEntry does, only while the folder there is the one of `mark`
// (folderMark); an empty mark matches none. True when that folder went.
bool removeMarkedChildFolder(const QString &parent, const QString &name, const QString &mark);

// Removes the file at `path` when it lies directly inside `folder` and its
// name is safe; every error is ignored.
void removeChildFile(const QString &folder, const QString &path);

} // namespace cadmora
