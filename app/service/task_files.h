#pragma once

#include <QString>
#include <QStringList>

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

// The entries of `folder` that a download named `name` writes or works in:
// the one named `name` and those beginning with `name` and a dot (its video,
// subtitle and audio tracks), names compared as the folder does
// (SaveFolderRule). Read by name only: a save folder of years holds many
// thousands of entries.
QStringList entriesNamedLike(const QString &folder, const QString &name);

// Removes the folder `name` inside `parent` and everything beneath it,
// without following links, only while the folder there is the one of `mark`
// (folderMark); an empty mark matches none. Refuses unsafe names and links.
// True when that folder went.
bool removeMarkedChildFolder(const QString &parent, const QString &name, const QString &mark);

// Removes the file at `path` when it lies directly inside `folder` and its
// name is safe; every error is ignored.
void removeChildFile(const QString &folder, const QString &path);

} // namespace cadmora
